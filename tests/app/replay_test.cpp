// What a recording names a control by: a path that finds that one object again, also among
// siblings (or roots) of the same name and for names that hold the separator's mark.
#include <gtest/gtest.h>

#include "app/replay.hpp"
#include "tests/support/test_world.hpp"

namespace {

TEST(ReplayControlPath, NamesEachObjectAloneAndFindsItAgain) {
  test::TestWorld world;
  engine::Engine& eng = world.engine();
  const auto child = [&](engine::GameObject* parent, const char* name) {
    engine::GameObject* g = eng.createObject(name);
    g->transform().setParent(&parent->transform());
    return g;
  };
  // Two HUDs of one name, each with two "Fire" buttons, and an object whose name has a '#'.
  engine::GameObject* hudA = eng.createObject("HUD");
  engine::GameObject* hudB = eng.createObject("HUD");
  engine::GameObject* fireA0 = child(hudA, "Fire");
  engine::GameObject* fireA1 = child(hudA, "Fire");
  child(hudA, "Other");
  engine::GameObject* fireB1 = (child(hudB, "Fire"), child(hudB, "Fire"));
  engine::GameObject* hashed = child(hudB, "Pad#2");
  engine::GameObject* kept = eng.createObject("HUD");
  eng.dontDestroyOnLoad(kept);

  const struct {
    engine::GameObject* object;
    const char* path;
  } cases[] = {
      {fireA0, "HUD/Fire"}, {fireA1, "HUD/Fire#1"}, {fireB1, "HUD#1/Fire#1"}, {hashed, "HUD#1/Pad#2#0"}, {kept, "HUD#2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(app::controlPath(*c.object), c.path);
    EXPECT_EQ(app::findByControlPath(c.path), c.object) << c.path;
  }
  // A place past the last of its name, or a name that is not there, finds nothing.
  for (const char* missing : {"HUD/Fire#2", "HUD#3", "HUD/Gone", "HUD#1/Pad#2"})
    EXPECT_EQ(app::findByControlPath(missing), nullptr) << missing;
}

}  // namespace
