#include <gtest/gtest.h>

#include "app/autoplay.hpp"
#include "content/build_list.hpp"
#include "engine/store/key_value_store.hpp"
#include "frontend/level_selection.hpp"
#include "frontend/mission_selection.hpp"
#include "state/constants.hpp"
#include "tests/support/test_world.hpp"

namespace {

// Plays a level with the built-in player in the real build list, as --level N --autoplay does.
app::AutoplayResult play(test::TestWorld& world, int level, double maxSeconds = 120) {
  content::registerBuildList(world.engine());
  app::selectLevel(level);
  app::startAutoplay(world.engine());
  world.engine().loadScene("Gameplay");
  world.stepUntil([&] { return app::autoplayResult(world.engine()) != app::AutoplayResult::Playing; }, maxSeconds);
  return app::autoplayResult(world.engine());
}

TEST(AutoplayTest, LevelSelectionIsWhatTheScreensWouldMake) {
  test::TestWorld world;
  app::selectLevel(14);
  EXPECT_EQ(game::MissionSelection::MissionSelect, 3);
  EXPECT_EQ(game::LevelSelection::LevelSelect, 14);
  app::selectLevel(5);
  EXPECT_EQ(game::MissionSelection::MissionSelect, 1);
}

TEST(AutoplayTest, FirstLevelPlaysToTheCompletePanel) {
  test::TestWorld world;
  engine::Prefs::setInt("cash", 30);
  ASSERT_EQ(play(world, 1), app::AutoplayResult::Won);
  EXPECT_TRUE(world.log().contains("All the passengers have been picked up"));
  EXPECT_TRUE(world.log().contains("LevelComplete"));
  EXPECT_EQ(engine::Prefs::getInt("cash"), 80);
  EXPECT_EQ(engine::Prefs::getInt("LevelOpen"), 2);
  EXPECT_EQ(game::Constants::pickupCount, 1);
}

TEST(AutoplayTest, RobotAndHeroLevelsArePlayedThroughTheirControls) {
  struct Case {
    int level;
    std::vector<const char*> lines;  // what playing it must have done on the way
  };
  const Case cases[] = {
      {11, {"Locomotion"}},  // the robot fired, then walked the delivery in
      {12, {"current finish point index: 3", "Every finish zone is filled"}},
      {13, {"current finish point index: 2"}},
      {16, {"rifle picked"}},
      {17, {"Flying bUTTON"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    test::TestWorld world;
    ASSERT_EQ(play(world, c.level, 200), app::AutoplayResult::Won);
    for (const char* line : c.lines) EXPECT_TRUE(world.log().contains(line)) << line;
    EXPECT_EQ(engine::Prefs::getInt("LevelOpen"), c.level + 1);
  }
}

}  // namespace
