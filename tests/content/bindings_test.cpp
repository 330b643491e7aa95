// Every call wired in every scene of the build list names an operation its target lists, and
// every key of the desktop map reaches an operation or a control that some scene builds.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/keyboard.hpp"
#include "content/build_list.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "frontend/level_selection.hpp"
#include "frontend/mission_selection.hpp"
#include "tests/support/test_world.hpp"

namespace {

// Visits the parent before its children, depth first. The root must not be null, since it is used
// without a check. The same fn is passed down by reference, so state it captures builds up over
// the whole tree.
void forEachObject(engine::GameObject* g, const std::function<void(engine::GameObject*)>& fn) {
  fn(g);
  for (engine::Transform* child : g->transform().children()) forEachObject(&child->gameObject(), fn);
}

// Works by elimination: the key table fills three sets, each scene visited strikes out the names
// it provides, and whatever is left after the last scene has no counterpart anywhere.
TEST(Bindings, EveryWiredCallAndEveryKeyReachesWhatTheScenesBuild) {
  test::TestWorld world;
  content::registerBuildList(world.engine());
  // The level scenes read the selection a menu would have made.
  game::MissionSelection::MissionSelect = 1;
  game::LevelSelection::LevelSelect = 1;

  // Sets, so a name shared by several keys is held once and a single erase settles it.
  std::set<std::string> keyOperations, holdControls, tapButtons;
  for (const app::KeyAction& a : app::keyActions()) {
    keyOperations.insert(a.operations.begin(), a.operations.end());
    holdControls.insert(a.holdControls.begin(), a.holdControls.end());
    tapButtons.insert(a.tapButtons.begin(), a.tapButtons.end());
  }
  // Calls of all event kinds add up under the scene's name. A scene without any has no entry, and
  // the lookup at the end then reads 0, which fails.
  std::map<std::string, int> callsPerScene;
  for (int i = 0; i < world.engine().sceneCount(); ++i) {
    const std::string scene = world.engine().sceneName(i);
    ASSERT_TRUE(world.engine().loadScene(i));
    world.step();
    // Compared after a frame has run, so a scene that gave way to another during it ends the test
    // instead of having the other's calls counted as its own.
    ASSERT_EQ(world.engine().activeScene().name(), scene);
    for (engine::GameObject* root : world.engine().activeScene().rootObjects())
      forEachObject(root, [&](engine::GameObject* g) {
        auto check = [&](const engine::Event& event, const char* which) {
          event.forEachCall([&](engine::Component* target, const std::string& operation) {
            ++callsPerScene[scene];
            // A failed assertion leaves only this lambda: the null target is not dereferenced
            // below, and the remaining calls are still checked.
            ASSERT_NE(target, nullptr) << scene << ": " << g->name() << " " << which << " " << operation;
            EXPECT_TRUE(target->operations().has(operation))
                << scene << ": " << g->name() << " " << which << " calls \"" << operation << "\", which "
                << target->name() << " does not list";
          });
        };
        for (const auto& c : g->components()) {
          if (auto* b = dynamic_cast<engine::Button*>(c.get())) {
            tapButtons.erase(g->name());
            check(b->onClick, "onClick");
            check(b->onDown, "onDown");
            check(b->onUp, "onUp");
          }
          if (auto* s = dynamic_cast<engine::Slider*>(c.get())) check(s->onValueChanged, "onValueChanged");
          std::erase_if(keyOperations, [&](const std::string& op) { return c->operations().has(op); });
          // The name alone is not enough: a widget that ignores the pointer leaves the control in
          // the set.
          if (auto* w = dynamic_cast<engine::Widget*>(c.get()); w && w->handlesPointer()) holdControls.erase(g->name());
        }
      });
  }
  // The message is evaluated only on failure, so begin() is never dereferenced on an empty set.
  EXPECT_TRUE(keyOperations.empty()) << "a key action no component of any scene has: " << *keyOperations.begin();
  EXPECT_TRUE(holdControls.empty()) << "a held control no scene builds: " << *holdControls.begin();
  EXPECT_TRUE(tapButtons.empty()) << "a tap button no scene builds: " << *tapButtons.begin();
  // The scenes whose buttons are all wired by code, not only by listeners.
  for (const char* scene : {"MainMenu", "PlayerSelection", "MissionSelection", "LevelSelection", "Gameplay", "levels",
                            "levelSelection"})
    EXPECT_GT(callsPerScene[scene], 3) << scene;
  EXPECT_FALSE(world.log().contains(engine::LogLevel::Error, "is refused")) << "a binding the table does not list";
}

}  // namespace
