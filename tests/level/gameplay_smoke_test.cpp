/*
 * Plays level 1 through its opening and count-down and fails on a logged warning or error, both
 * after the load frame and once the count-down text has emptied.
 */
#include <gtest/gtest.h>

#include "engine/ui/text.hpp"
#include "tests/level/gameplay_fixture.hpp"

namespace game::testing {
namespace {

TEST(GameplaySmoke, LoadsAndCountsDown) {
  GameplayLevel g;
  g.load(1);
  ASSERT_TRUE(g.hud);
  ASSERT_TRUE(g.car);
  for (auto& l : g.world.log().lines()) if (l.level >= engine::LogLevel::Warning) ADD_FAILURE() << l.text;
  g.seconds(11);
  EXPECT_EQ(g.hud->countdown->text, "");
  for (auto& l : g.world.log().lines()) if (l.level >= engine::LogLevel::Warning) ADD_FAILURE() << l.text;
}

}  // namespace
}  // namespace game::testing
