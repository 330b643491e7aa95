#include <gtest/gtest.h>

#include "app/autoplay.hpp"
#include "combat/health_manager.hpp"
#include "content/build_list.hpp"
#include "engine/store/key_value_store.hpp"
#include "frontend/level_selection.hpp"
#include "frontend/mission_selection.hpp"
#include "level/game_play.hpp"
#include "player/hero_character.hpp"
#include "player/robot_transformation.hpp"
#include "state/constants.hpp"
#include "tests/support/test_world.hpp"

namespace {

// Plays a level with the built-in player in the real build list, as --level N --autoplay does.
app::AutoplayResult play(test::TestWorld& world, int level, double maxSeconds = 120, const char* scene = "Gameplay") {
  content::registerBuildList(world.engine());
  app::selectLevel(level);
  app::startAutoplay(world.engine());
  world.engine().loadScene(scene);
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
      {12, {"current finish point index: 2", "Every finish zone is filled"}},
      {13, {"current finish point index: 3"}},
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

// The health of the player's form shown now.
float playerHealth() {
  engine::GameObject* p = engine::GameObject::findWithTag("Player");
  auto* h = p ? p->getComponent<game::HealthManager>() : nullptr;
  return h ? h->currentHealth : -1000;
}

TEST(AutoplayTest, RobotFightsAreWonWithTheRobotsFormsAndWithHealthToSpare) {
  // The "levels" layout at its fullest (five robots) and the city's robot fight: the robot turns
  // into its car with the transform button and fights with the car's guns and pedals.
  struct Case {
    int level;
    const char* scene;
  };
  for (const Case c : {Case{5, "levels"}, Case{14, "Gameplay"}}) {
    SCOPED_TRACE(c.level);
    test::TestWorld world;
    ASSERT_EQ(play(world, c.level, 150, c.scene), app::AutoplayResult::Won);
    EXPECT_TRUE(game::RobotTransformation::isTransformed);
    EXPECT_EQ(game::RobotTransformation::transformationMode, "car");
    EXPECT_GT(playerHealth(), 50) << "a fair fight leaves the robot more than half its health";
    EXPECT_EQ(engine::Prefs::getInt("LevelOpen"), c.level + 1);
    if (std::string(c.scene) == "levels") {
      // Every robot fell, halves included; the slow walker was still on its way.
      EXPECT_EQ(game::GamePlay::targetCount, game::GamePlay::maxTarget);
      EXPECT_EQ(game::GamePlay::maxTarget, 10);
      EXPECT_FALSE(world.log().contains("Reached"));
    }
  }
}


TEST(AutoplayTest, TheHeroBringsHelicoptersDownByFlyingUpIntoThem) {
  // Out of a fist's reach, 14 up: after the ground is cleared he takes off with the fly button,
  // steers under each helicopter with the flight stick and climbs into it.
  for (int level : {18, 20}) {
    SCOPED_TRACE(level);
    test::TestWorld world;
    ASSERT_EQ(play(world, level, 150), app::AutoplayResult::Won);
    EXPECT_GE(game::Constants::totalEnemyCopters, 1);
    EXPECT_EQ(game::Constants::enemyCoptersKilled, game::Constants::totalEnemyCopters);
    EXPECT_EQ(game::Constants::enemyTanksKilled, game::Constants::totalEnemyTanks);
    EXPECT_TRUE(world.log().contains("Flying bUTTON"));  // he flew (each flight ends on foot)
    EXPECT_GT(playerHealth(), 0);
    EXPECT_EQ(engine::Prefs::getInt("LevelOpen"), level + 1);
  }
}

}  // namespace
