#include <gtest/gtest.h>

#include "engine/core/resources.hpp"
#include "state/constants.hpp"
#include "state/level_details.hpp"
#include "tests/support/test_world.hpp"

namespace game {
namespace {

nlohmann::json validRecord() {
  return nlohmann::json::parse(R"({
    "player": {"position": [1, 94, 2], "rotation": [0, 90, 0]},
    "PickupPoint": [{"position": [0, 94, 50]}, {"position": [10, 94, 90]}],
    "FinishPoint": {"position": [0, 94, 300]},
    "civillian": [{"position": [5, 94, 50]}, {"position": [15, 94, 90]}],
    "isEscapelevel": true,
    "mainString": "Pick up two passengers",
    "InitialCameraPos": {"position": [0, 120, -20], "rotation": [30, 0, 0]},
    "FinishCamPos": {"position": [0, 110, 280]},
    "PickupCamPos": {"position": [0, 105, 40]},
    "rivals": 2
  })");
}

TEST(LevelDetailsTest, LoadsARegisteredRecord) {
  test::TestWorld world;
  engine::Resources::registerJson("LevelDetails/lvl14", validRecord());
  auto d = levelDetails::load(levelDetails::resourceName(14));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->player.position, engine::Vec3(1, 94, 2));
  EXPECT_NEAR(engine::eulerAngles(d->player.rotation).y, 90.0f, 1e-3f);
  ASSERT_EQ(d->PickupPoint.size(), 2u);
  EXPECT_EQ(d->PickupPoint[1].position, engine::Vec3(10, 94, 90));
  EXPECT_EQ(d->civillian[0].position, engine::Vec3(5, 94, 50));
  EXPECT_TRUE(d->isEscapelevel);
  EXPECT_EQ(d->mainString, "Pick up two passengers");
  EXPECT_EQ(d->rivals, 2);
}

TEST(LevelDetailsTest, RefusesWhatIsNotARecord) {
  test::TestWorld world;
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> spoil;
    const char* reason;
  };
  const Case cases[] = {
      {"no player pose", [](nlohmann::json& j) { j.erase("player"); }, "missing player"},
      {"short vector", [](nlohmann::json& j) { j["FinishPoint"]["position"] = {1, 2}; }, "FinishPoint"},
      {"text coordinate", [](nlohmann::json& j) { j["player"]["position"][0] = "x"; }, "player"},
      {"bad rotation", [](nlohmann::json& j) { j["PickupCamPos"]["rotation"] = 5; }, "rotation"},
      {"pickups not a list", [](nlohmann::json& j) { j["PickupPoint"] = 3; }, "PickupPoint"},
      {"passenger missing", [](nlohmann::json& j) { j["civillian"].erase(1); }, "passenger"},
      {"flag as text", [](nlohmann::json& j) { j["isEscapelevel"] = "yes"; }, "isEscapelevel"},
      {"negative rivals", [](nlohmann::json& j) { j["rivals"] = -1; }, "rivals"},
      {"unknown hero", [](nlohmann::json& j) { j["hero"] = "dragon"; }, "hero"},
      {"zones for a vehicle", [](nlohmann::json& j) { j["finishZones"] = {{{"position", {0, 40, 9}}}}; }, "robot"},
      {"delivery as text", [](nlohmann::json& j) { j["hero"] = "robot"; j["carriesDelivery"] = "yes"; }, "carriesDelivery"},
      {"enemies not a list", [](nlohmann::json& j) { j["enemies"] = 2; }, "enemies"},
      {"unknown enemy", [](nlohmann::json& j) { j["enemies"] = {{{"kind", "dragon"}, {"position", {0, 0, 0}}}}; }, "kind"},
      {"enemy nowhere", [](nlohmann::json& j) { j["enemies"] = {{{"kind", "tank"}}}; }, "enemies"},
      {"array", [](nlohmann::json& j) { j = nlohmann::json::array(); }, "not an object"},
  };
  for (const auto& c : cases) {
    nlohmann::json j = validRecord();
    c.spoil(j);
    engine::Resources::registerJson("LevelDetails/lvl3", j);
    world.log().clear();
    EXPECT_FALSE(levelDetails::load("LevelDetails/lvl3")) << c.what;
    EXPECT_TRUE(world.log().contains(engine::LogLevel::Error, c.reason)) << c.what;
    EXPECT_TRUE(world.log().contains(engine::LogLevel::Error, "LevelDetails/lvl3")) << c.what;
  }
}

TEST(LevelDetailsTest, OptionalFieldsDefault) {
  test::TestWorld world;
  nlohmann::json j = validRecord();
  for (const char* f : {"PickupPoint", "civillian", "isEscapelevel", "mainString", "rivals"}) j.erase(f);
  engine::Resources::registerJson("LevelDetails/lvl2", j);
  auto d = levelDetails::load("LevelDetails/lvl2");
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->PickupPoint.empty());
  EXPECT_FALSE(d->isEscapelevel);
  EXPECT_EQ(d->rivals, 0);
  EXPECT_TRUE(d->isVehicleLevel());  // levels written before the robot and the hero keep the vehicle
  EXPECT_TRUE(d->finishZones.empty());
  EXPECT_FALSE(d->carriesDelivery);
}

TEST(LevelDetailsTest, ReadsTheHeroAndTheRobotsFinishZones) {
  test::TestWorld world;
  nlohmann::json j = validRecord();
  j["hero"] = "robot";
  j["finishZones"] = {{{"position", {10, 40, 80}}}, {{"position", {20, 40, 160}}}};
  j["carriesDelivery"] = true;
  engine::Resources::registerJson("LevelDetails/lvl12", j);
  auto d = levelDetails::load("LevelDetails/lvl12");
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->isRobotLevel());
  ASSERT_EQ(d->finishZones.size(), 2u);
  EXPECT_EQ(d->finishZones[1].position, engine::Vec3(20, 40, 160));
  EXPECT_TRUE(d->carriesDelivery);
  EXPECT_TRUE(d->enemies.empty());
  j["enemies"] = {{{"kind", "copter"}, {"position", {5, 110, 40}}, {"rotation", {0, 180, 0}}},
                  {{"kind", "halfRobot"}, {"position", {1, 94, 2}}}};
  engine::Resources::registerJson("LevelDetails/lvl12", j);
  d = levelDetails::load("LevelDetails/lvl12");
  ASSERT_EQ(d->enemies.size(), 2u);
  EXPECT_EQ(d->enemies[0].kind, "copter");
  EXPECT_EQ(d->enemies[0].pose.position, engine::Vec3(5, 110, 40));
  EXPECT_EQ(levelDetails::enemyTemplate(d->enemies[1].kind), "Enemy/halfRobot");
  j["hero"] = "hulk";
  engine::Resources::registerJson("LevelDetails/lvl17", j);
  EXPECT_TRUE(levelDetails::load("LevelDetails/lvl17")->isOnFootLevel());
}

TEST(LevelDetailsTest, MissingLevelIsAnErrorNotACrash) {
  test::TestWorld world;
  EXPECT_FALSE(levelDetails::load(levelDetails::resourceName(21)));
  EXPECT_TRUE(world.log().contains(engine::LogLevel::Error, "LevelDetails/lvl21"));
}

TEST(LevelDetailsTest, EveryShippedLevelIsARecord) {
  test::TestWorld world;
  for (int level = 1; level <= 20; ++level) {
    auto d = levelDetails::load(levelDetails::resourceName(level));
    ASSERT_TRUE(d) << "level " << level;
    EXPECT_FALSE(d->mainString.empty()) << "level " << level;
  }
}

TEST(SelectionStateTest, ProcessStartValuesAndTheStartHook) {
  test::TestWorld world;
  EXPECT_EQ(Constants::selectedCharacter, 1);
  EXPECT_EQ(Constants::selectedLevel, 1);
  EXPECT_TRUE(Constants::levelComplete);
  EXPECT_EQ(state::LevelSelection::LevelSelect, 0);
  EXPECT_EQ(state::MissionSelection::MissionSelect, 0);
  EXPECT_EQ(state::PlayerSelection::SelectCount, 0);
  EXPECT_EQ(globalLevel(3, 4), 14);
  EXPECT_EQ(globalLevel(2, 3), 8);

  world.loadEmptyScene();
  Constants::pickupCount = 3;
  Constants::enemiesKilled = 2;
  engine::GameObject::create("Constants")->addComponent<Constants>();
  world.step();
  EXPECT_EQ(Constants::pickupCount, 0);
  EXPECT_EQ(Constants::enemiesKilled, 2);  // only the pickups are the hook's business
}

// Every writer of a choice goes through select(): each part reaches both of its copies, and what
// a choice leaves out is kept.
TEST(SelectionStateTest, SelectWritesEveryCopyOfTheParts) {
  test::TestWorld world;
  state::select({.mission = 3, .level = 14});
  EXPECT_EQ(state::MissionSelection::MissionSelect, 3);
  EXPECT_EQ(Constants::selectedMission, 3);
  EXPECT_EQ(state::LevelSelection::LevelSelect, 14);
  EXPECT_EQ(Constants::selectedLevel, 14);
  EXPECT_EQ(Constants::selectedCharacter, 1) << "no vehicle was chosen";

  state::select({.vehicle = 2});
  EXPECT_EQ(Constants::selectedCharacter, 2);
  EXPECT_EQ(state::LevelSelection::LevelSelect, 14);
  EXPECT_EQ(Constants::selectedMission, 3);

  state::select({.level = 15});
  EXPECT_EQ(Constants::selectedLevel, 15);
  EXPECT_EQ(state::MissionSelection::MissionSelect, 3) << "a level alone leaves the mission as it was";
  EXPECT_EQ(missionOf(15), 3);
  EXPECT_EQ(missionOf(16), 4);
}

// A new test world (and a new run) starts from the process-start values, whatever the last one left.
TEST(SelectionStateTest, ANewWorldStartsFromTheProcessStartValues) {
  {
    test::TestWorld world;
    state::select({.mission = 4, .level = 20, .vehicle = 3});
    state::PlayerSelection::SelectCount = 3;
    Constants::enemiesKilled = Constants::pickupCount = 5;
    Constants::isEscapeLevel = true;
    Constants::levelComplete = false;
  }
  test::TestWorld world;
  EXPECT_EQ(state::MissionSelection::MissionSelect, 0);
  EXPECT_EQ(state::LevelSelection::LevelSelect, 0);
  EXPECT_EQ(state::PlayerSelection::SelectCount, 0);
  EXPECT_EQ(Constants::selectedMission, 1);
  EXPECT_EQ(Constants::selectedLevel, 1);
  EXPECT_EQ(Constants::selectedCharacter, 1);
  EXPECT_EQ(Constants::enemiesKilled, 0);
  EXPECT_EQ(Constants::pickupCount, 0);
  EXPECT_FALSE(Constants::isEscapeLevel);
  EXPECT_TRUE(Constants::levelComplete);
}

}  // namespace
}  // namespace game
