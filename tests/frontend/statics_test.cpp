#include <gtest/gtest.h>

#include "engine/platform/ad_mediation.hpp"
#include "frontend/level_selection.hpp"
#include "frontend/main_menu.hpp"
#include "frontend/mission_selection.hpp"
#include "frontend/player_selection.hpp"
#include "level/game_play.hpp"
#include "level/game_setup.hpp"
#include "player/robot_transformation.hpp"
#include "services/json_d.hpp"
#include "services/mediata_orvik_utills.hpp"
#include "state/constants.hpp"
#include "tests/support/test_world.hpp"

namespace {

// The screens' selection statics are the run's: what a screen writes, the level reads.
TEST(RunStatics, TheScreensShareTheRunsSelection) {
  test::TestWorld world;
  EXPECT_EQ(&game::LevelSelection::LevelSelect, &game::state::LevelSelection::LevelSelect);
  EXPECT_EQ(&game::MissionSelection::MissionSelect, &game::state::MissionSelection::MissionSelect);
  EXPECT_EQ(&game::PlayerSelection::SelectCount, &game::state::PlayerSelection::SelectCount);
}

// Statics of every layer, left changed by one world, are back at their start values in the next,
// with nobody listing them: each class registered its own.
TEST(RunStatics, ANewWorldResetsTheStaticsOfEveryLayer) {
  {
    test::TestWorld world;
    game::LevelSelection::LevelSelect = 9;
    game::MainMenu::isBackToMainMenu = true;
    game::GameSetup::levelNo = 4;
    game::GameSetup::adShow = true;
    game::GamePlay::targetCount = 3;
    game::RobotTransformation::isTransformed = true;
    game::RobotTransformation::transformationMode = "heli";
    game::JSON_D::JsonContent = "{}";
    game::MediataOrvikUtills::fullClassName = "plugin";
    engine::AdMediation::initialize(true);
  }
  test::TestWorld world;
  EXPECT_EQ(game::LevelSelection::LevelSelect, 0);
  EXPECT_FALSE(game::MainMenu::isBackToMainMenu);
  EXPECT_EQ(game::GameSetup::levelNo, 0);
  EXPECT_FALSE(game::GameSetup::adShow);
  EXPECT_EQ(game::GamePlay::targetCount, 0);
  EXPECT_FALSE(game::RobotTransformation::isTransformed);
  EXPECT_EQ(game::RobotTransformation::transformationMode, "");
  EXPECT_EQ(game::JSON_D::JsonContent, "");
  EXPECT_EQ(game::MediataOrvikUtills::fullClassName, "");
  EXPECT_FALSE(engine::AdMediation::initialized());
}

}  // namespace
