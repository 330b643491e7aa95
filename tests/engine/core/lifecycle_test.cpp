#include <gtest/gtest.h>

#include "tests/engine/core/probes.hpp"
#include "tests/support/test_world.hpp"

using namespace engine;
using test::Recorder;

namespace {
std::vector<std::string> without(const std::vector<std::string>& v, const std::string& hook) {
  std::vector<std::string> out;
  for (const auto& s : v)
    if (s.find(hook) == std::string::npos) out.push_back(s);
  return out;
}
}  // namespace

TEST(Lifecycle, FullOrderFromCreationToRemoval) {
  std::vector<std::string> calls;  // outlives the world, which still reports teardown
  test::TestWorld w;
  w.loadEmptyScene();
  GameObject* g = w.engine().createObject("probe");
  g->addComponent<Recorder>(&calls);
  EXPECT_EQ(calls, (std::vector<std::string>{"awake", "enable"}));  // at once, no frame yet

  w.step();  // with the scene's first frame, 2/60 s: one physics step
  EXPECT_EQ(calls, (std::vector<std::string>{"awake", "enable", "start", "fixed", "update", "late"}));

  calls.clear();
  g->setActive(false);
  g->setActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"disable", "enable"}));  // no second awake or start

  calls.clear();
  w.engine().destroy(g);
  EXPECT_TRUE(calls.empty()) << "removal waits for the end of the frame";
  w.step();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()), (std::vector<std::string>{"disable", "destroy"}));
}

TEST(Lifecycle, ObjectsMadeDuringAFrameStartBeforeTheirFirstUpdateNextFrame) {
  std::vector<std::string> calls;  // outlives the world, which still reports teardown
  test::TestWorld w;
  w.loadEmptyScene();

  // A spawner that builds a probe from inside its own update.
  struct Spawner : Component {
    std::vector<std::string>* calls;
    bool done = false;
    void update() override {
      if (done) return;
      done = true;
      GameObject::create("child")->addComponent<Recorder>(calls, "child");
      calls->push_back("spawned");
    }
  };
  auto* s = w.engine().createObject("spawner")->addComponent<Spawner>();
  s->calls = &calls;
  w.step();
  EXPECT_EQ(calls, (std::vector<std::string>{"child:awake", "child:enable", "spawned"}))
      << "a component made during Update gets neither Start nor Update in that frame";
  w.step();
  EXPECT_EQ(without(calls, "fixed"), (std::vector<std::string>{"child:awake", "child:enable", "spawned",
                                                              "child:start", "child:update", "child:late"}));
}

TEST(Lifecycle, DisabledComponentStartsWhenFirstEnabledAndInactiveObjectsWaitToWake) {
  std::vector<std::string> calls;  // outlives the world, which still reports teardown
  test::TestWorld w;
  w.loadEmptyScene();
  GameObject* g = w.engine().createObject("probe");
  g->setActive(false);
  auto* r = g->addComponent<Recorder>(&calls);
  w.step();
  EXPECT_TRUE(calls.empty()) << "nothing wakes on an inactive object";

  r->setEnabled(false);
  g->setActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"awake"}));
  w.step();
  EXPECT_EQ(calls, (std::vector<std::string>{"awake"})) << "a disabled component neither starts nor updates";
  r->setEnabled(true);
  w.step();
  EXPECT_EQ(without(calls, "fixed"), (std::vector<std::string>{"awake", "enable", "start", "update", "late"}));
}

TEST(Lifecycle, ConstructionScopeWiresTheWholeTreeBeforeAnythingWakes) {
  std::vector<std::string> calls;  // outlives the world, which still reports teardown
  test::TestWorld w;
  w.loadEmptyScene();
  // Looks up a sibling added after it, as scene builders do.
  struct NeedsSibling : Component {
    bool sawSibling = false;
    void awake() override { sawSibling = gameObject().getComponent<Recorder>() != nullptr; }
  };
  NeedsSibling* n = nullptr;
  {
    Engine::Construction scope(w.engine());
    GameObject* g = w.engine().createObject("tree");
    n = g->addComponent<NeedsSibling>();
    g->addComponent<Recorder>(&calls);
    EXPECT_TRUE(calls.empty());
  }
  EXPECT_TRUE(n->sawSibling);
  EXPECT_EQ(calls, (std::vector<std::string>{"awake", "enable"}));
}

TEST(Lifecycle, FixedUpdateRunsOncePerPhysicsStep) {
  std::vector<std::string> calls;  // outlives the world, which still reports teardown
  test::TestWorld w;
  w.loadEmptyScene();
  w.engine().createObject("probe")->addComponent<Recorder>(&calls);
  w.step(60);  // one second at time scale 1
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "fixed"), 50);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "update"), 60);
}
