/*
 * Covers the life of scenes and of the objects in them: loading, searching, removal and building
 * from templates. The fixture registers two scenes as builder functions, and a test requests a
 * load and then steps the world, because loads and removals take effect during a frame and not at
 * the call. Refs are used to watch objects that may vanish, since they turn empty when their
 * object is gone, while a raw pointer would dangle.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/probes.hpp"
#include "tests/support/test_world.hpp"

using namespace engine;

namespace {
struct Marker : Component {};
// Lets the searches show that asking for Marker also finds its subclasses.
struct SpecialMarker : Marker {};

struct ScenesFixture : ::testing::Test {
  std::vector<std::string> calls;  // outlives the world, which still reports teardown
  test::TestWorld w;
  void SetUp() override {
    // Registration only stores the builder; the objects are made when the scene loads. The order
    // of registration gives the index, so Menu is 0 and Level is 1.
    w.engine().addScene("Menu", [](Scene& s) { s.createObject("menu root")->addComponent<Marker>(); });
    w.engine().addScene("Level", [](Scene& s) {
      GameObject* root = s.createObject("level root");
      root->setTag("Finish");
      GameObject* child = s.createObject("child");
      child->transform().setParent(&root->transform());
      s.createObject("grandchild")->transform().setParent(&child->transform());
      child->addComponent<SpecialMarker>();
    });
  }
};
}  // namespace

TEST_F(ScenesFixture, LoadTakesEffectAtTheNextFrameAndUnknownScenesAreRefused) {
  EXPECT_TRUE(w.engine().loadScene("Menu"));
  // The request is accepted, but the nameless starting scene stays active until the next step.
  EXPECT_EQ(w.engine().activeScene().name(), "");
  w.step();
  EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
  EXPECT_EQ(SceneManager::activeSceneIndex(), 0);

  EXPECT_FALSE(w.engine().loadScene("Nowhere"));
  EXPECT_FALSE(w.engine().loadScene(7));
  // A refused asynchronous load still returns an operation, marked as failed, so the caller can
  // query it without a null check.
  EXPECT_TRUE(w.engine().loadSceneAsync("Nowhere")->failed());
  w.step();
  EXPECT_EQ(SceneManager::activeSceneName(), "Menu") << "a refused load changes nothing";
  EXPECT_TRUE(w.log().contains(LogLevel::Error, "\"Nowhere\": not in the build list"));
  EXPECT_TRUE(w.log().contains(LogLevel::Error, "#7"));
}

TEST_F(ScenesFixture, AsyncLoadActivatesAfterAWholeFrame) {
  w.engine().loadScene(0);
  w.step();
  auto op = w.engine().loadSceneAsync(1);
  EXPECT_FALSE(op->isDone());
  w.step();
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
  // Progress waits at 0.9 when the scene is ready but not yet active, and reaches 1 only with
  // activation.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  // Set before the step that would have activated the scene; the three steps that follow show that
  // the hold lasts.
  op->allowSceneActivation = false;
  w.step(3);
  EXPECT_FALSE(op->isDone()) << "held while activation is not allowed";
  op->allowSceneActivation = true;
  w.step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(SceneManager::activeSceneName(), "Level");
}

TEST_F(ScenesFixture, KeptObjectsSurviveLoadsAndOthersAreRemoved) {
  w.engine().loadScene(0);
  w.step();
  GameObject* kept = w.engine().createObject("music");
  // The recorder writes to the fixture's list, because this object outlives the test body and
  // reports its destruction only when the world goes.
  kept->addComponent<test::Recorder>(&calls);
  w.engine().dontDestroyOnLoad(kept);
  Ref<GameObject> menuRoot = w.engine().find("menu root");
  ASSERT_TRUE(menuRoot);

  w.engine().loadScene("Level");
  w.step();
  EXPECT_FALSE(menuRoot) << "the old scene's objects are gone";
  EXPECT_EQ(w.engine().find("music"), kept);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "destroy"), 0);
  EXPECT_NE(findObjectOfType<test::Recorder>(), nullptr) << "searches include kept objects";
}

TEST_F(ScenesFixture, SearchesByTypeTagNameAndPath) {
  w.engine().loadScene("Level");
  w.step();
  EXPECT_NE(findObjectOfType<Marker>(), nullptr) << "a search for a base class finds subclasses";
  EXPECT_NE(findObjectOfType<SpecialMarker>(), nullptr);
  // The single SpecialMarker on child is counted once, as a Marker.
  EXPECT_EQ(findObjectsOfType<Marker>().size(), 1u);
  GameObject* root = GameObject::findWithTag("Finish");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "level root");
  EXPECT_EQ(GameObject::find("level root/child/grandchild")->name(), "grandchild");
  // A path searched from a transform starts at its children and leaves out its own name, unlike
  // the scene-wide path above.
  EXPECT_EQ(root->transform().find("child/grandchild")->gameObject().name(), "grandchild");
  // Indexes go down one level at a time: the first child of root, then the first child of that.
  EXPECT_EQ(root->transform().findByIndexPath({0, 0})->gameObject().name(), "grandchild");
  EXPECT_EQ(root->transform().findByIndexPath({0, 3}), nullptr);
  EXPECT_EQ(root->transform().getChild(5), nullptr);
  EXPECT_TRUE(w.log().contains(LogLevel::Error, "out of range"));

  // Inactive objects drop out of scene-wide searches but not out of child searches.
  GameObject* child = &root->transform().find("child")->gameObject();
  child->setActive(false);
  EXPECT_EQ(findObjectOfType<Marker>(), nullptr);
  EXPECT_NE(findObjectOfType<Marker>(true), nullptr);
  // The grandchild's own flag is still set, but its inactive parent is enough to hide it from the
  // search.
  EXPECT_EQ(GameObject::find("grandchild"), nullptr);
  EXPECT_NE(root->transform().find("child/grandchild"), nullptr);

  // Renames and retags move objects between index entries.
  root->setTag("Untagged");
  // The old name must stop matching as well, which the last check of this test covers.
  root->setName("renamed");
  EXPECT_EQ(GameObject::findWithTag("Finish"), nullptr);
  EXPECT_EQ(GameObject::find("renamed"), root);
  EXPECT_EQ(GameObject::find("level root"), nullptr);
}

TEST_F(ScenesFixture, RemovalAtTheEndOfTheFrameEmptiesReferences) {
  w.engine().loadScene("Level");
  w.step();
  GameObject* root = GameObject::find("level root");
  Ref<GameObject> rootRef = root;
  Ref<SpecialMarker> marker = findObjectOfType<SpecialMarker>();
  ASSERT_TRUE(marker);
  // Only marks the object; it and its children are removed at the end of the frame.
  w.engine().destroy(root);
  EXPECT_TRUE(rootRef) << "still readable until the end of the frame";
  EXPECT_EQ(rootRef->name(), "level root");
  w.step();
  EXPECT_FALSE(rootRef);
  EXPECT_FALSE(marker) << "children go with their parent";
  setShown(rootRef, true);  // a wired object that is gone is skipped
  EXPECT_FALSE(isShown(rootRef));
  EXPECT_EQ(findObjectOfType<Marker>(true), nullptr);

  // Delayed removal and removal of a single component.
  GameObject* later = w.engine().createObject("later");
  Ref<GameObject> laterRef = later;
  auto* m = later->addComponent<Marker>();
  Ref<Marker> mRef = m;
  w.engine().destroy(m);
  // The delay of 1 s is 60 steps: the one below, after which the object still exists, and the 59
  // after it.
  w.engine().destroy(later, 1.0f);
  w.step();
  EXPECT_FALSE(mRef);
  EXPECT_TRUE(laterRef);
  w.step(59);
  EXPECT_FALSE(laterRef);
}

TEST_F(ScenesFixture, InstantiateAtAPoseUnderAParent) {
  w.engine().loadScene("Level");
  w.step();
  // A template is a function that builds a new tree and returns its root, so nothing exists until
  // it is called.
  Template tmpl = [] {
    GameObject* r = GameObject::create("crate");
    GameObject::create("lid")->transform().setParent(&r->transform());
    r->addComponent<Marker>();
    return r;
  };
  Transform* parent = &GameObject::find("level root")->transform();
  parent->setPosition({10, 0, 0});
  // Position and rotation are taken in world space: the parent stands at x = 10, yet the crate
  // ends up at (1, 2, 3) and not at (11, 2, 3).
  GameObject* a = instantiate(tmpl, Vec3(1, 2, 3), euler(0, 90, 0), parent);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->transform().parent(), parent);
  EXPECT_NEAR(distance(a->transform().position(), Vec3(1, 2, 3)), 0, 1e-4);
  EXPECT_NEAR(distance(a->transform().forward(), Vec3(1, 0, 0)), 0, 1e-4);
  EXPECT_EQ(a->transform().childCount(), 1);
  GameObject* b = instantiate(tmpl);
  EXPECT_NE(a, b) << "each instance is a fresh tree";
  // One SpecialMarker from the Level scene plus one Marker on each of the two crates.
  EXPECT_EQ(findObjectsOfType<Marker>().size(), 3u);
  EXPECT_EQ(instantiate(Template{}), nullptr);
  EXPECT_TRUE(w.log().contains(LogLevel::Error, "empty template"));
}

namespace {
// Notes, as it goes, whether its scene was being torn down as a whole.
struct UnloadWitness : Component {
  explicit UnloadWitness(std::vector<bool>* out) : out_(out) {}
  // Reads the scene through the object while it is being destroyed, so the object must still
  // belong to its scene when this hook runs.
  void onDestroy() override { out_->push_back(gameObject().scene().isUnloading()); }
  std::vector<bool>* out_;
};
}  // namespace

TEST_F(ScenesFixture, ASceneReportsUnloadingOnlyWhileItIsTornDownAsAWhole) {
  // A local that the fixture's world outlives, so both witnesses must be destroyed before the test
  // returns; one still alive at teardown would write to a dead vector.
  std::vector<bool> seen;
  w.engine().loadScene("Menu");
  w.step();
  GameObject* single = GameObject::create("single");
  single->addComponent<UnloadWitness>(&seen);
  GameObject::create("rest")->addComponent<UnloadWitness>(&seen);
  destroy(single);
  w.step();
  // Only single was removed and its scene lives on, so it notes false.
  EXPECT_EQ(seen, (std::vector<bool>{false}));
  w.engine().loadScene("Level");
  w.step();
  // Loading Level tears down the whole of Menu, and rest adds true. There are still just two
  // entries, so single was not destroyed a second time.
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  // The flag belongs to the scene that went away; the new active scene starts without it.
  EXPECT_FALSE(w.engine().activeScene().isUnloading());
}
