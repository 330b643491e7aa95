/*
 * Checks how level records in JSON become levelDetails objects, and how the player's choices are
 * kept in static state. The loading tests register a record under a resource name, or use a
 * shipped one, and pass that name to levelDetails::load(), which gives a false result and logs an
 * error when it refuses. One test then compares all twenty shipped levels with each other. The
 * selection tests write through state::select() and read both static copies of each choice. Those
 * statics outlive a single world, so the last test checks that a new world puts them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "engine/core/resources.hpp"
#include "state/constants.hpp"
#include "state/level_details.hpp"
#include "tests/support/test_world.hpp"

namespace game {
namespace {

// Returns a fresh, complete record on each call, so a test may change its copy freely. Its parts
// depend on each other: two pickup points go with two passengers, and two rivals need the route.
// It leaves out hero, finishZones, enemies, carriesDelivery and cargo, which the tests add when
// they need them.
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
    "rivals": 2,
    "rivalSpeed": 84,
    "raceRoute": [[0, 94, 100], [20, 94, 180], [0, 94, 300]],
    "timeLimit": 95
  })");
}

TEST(LevelDetailsTest, LoadsARegisteredRecord) {
  test::TestWorld world;
  engine::Resources::registerJson("LevelDetails/lvl14", validRecord());
  auto d = levelDetails::load(levelDetails::resourceName(14));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->player.position, engine::Vec3(1, 94, 2));
  // The record gives angles in degrees and the pose holds a rotation that is converted back here,
  // so the comparison allows a small rounding error.
  EXPECT_NEAR(engine::eulerAngles(d->player.rotation).y, 90.0f, 1e-3f);
  // The size is asserted rather than expected, because a failure has to end the test before an
  // element is indexed.
  ASSERT_EQ(d->PickupPoint.size(), 2u);
  EXPECT_EQ(d->PickupPoint[1].position, engine::Vec3(10, 94, 90));
  EXPECT_EQ(d->civillian[0].position, engine::Vec3(5, 94, 50));
  EXPECT_TRUE(d->isEscapelevel);
  EXPECT_EQ(d->mainString, "Pick up two passengers");
  EXPECT_EQ(d->rivals, 2);
  EXPECT_FLOAT_EQ(d->rivalSpeed, 84);
  ASSERT_EQ(d->raceRoute.size(), 3u);
  EXPECT_EQ(d->raceRoute[1], engine::Vec3(20, 94, 180));
  EXPECT_FLOAT_EQ(d->timeLimit, 95);
  EXPECT_FALSE(d->cargo);
}

TEST(LevelDetailsTest, RefusesWhatIsNotARecord) {
  test::TestWorld world;
  // A row damages a valid record in one respect, and reason is a piece of text that the logged
  // error must contain.
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> spoil;
    const char* reason;
  };
  // Several rows break a relation rather than a type. Erasing one passenger leaves two pickups for
  // one passenger, and erasing raceRoute matters because the record still has two rivals. The
  // finish zones are refused because a record without a hero is a vehicle level, so the delivery
  // row sets the robot first to leave the text flag as the fault.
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
      {"negative clock", [](nlohmann::json& j) { j["timeLimit"] = -5; }, "timeLimit"},
      {"clock as text", [](nlohmann::json& j) { j["timeLimit"] = "90"; }, "timeLimit"},
      {"rivals standing still", [](nlohmann::json& j) { j["rivalSpeed"] = 0; }, "rivalSpeed"},
      {"race without a course", [](nlohmann::json& j) { j.erase("raceRoute"); }, "raceRoute"},
      {"course of one point", [](nlohmann::json& j) { j["raceRoute"] = {{0, 94, 10}}; }, "raceRoute"},
      {"course point short", [](nlohmann::json& j) { j["raceRoute"][1] = {20, 94}; }, "raceRoute[1]"},
      {"cargo nowhere to load", [](nlohmann::json& j) { j["cargo"] = true; j["PickupPoint"] = nlohmann::json::array(); }, "cargo"},
  };
  for (const auto& c : cases) {
    nlohmann::json j = validRecord();
    c.spoil(j);
    // Registering the same name again replaces the record, so each load sees the row's own damage.
    engine::Resources::registerJson("LevelDetails/lvl3", j);
    // Without this, an error left by an earlier row could satisfy the checks below.
    world.log().clear();
    EXPECT_FALSE(levelDetails::load("LevelDetails/lvl3")) << c.what;
    EXPECT_TRUE(world.log().contains(engine::LogLevel::Error, c.reason)) << c.what;
    // The error must name the resource as well as the reason, so that the bad record can be found
    // from the log.
    EXPECT_TRUE(world.log().contains(engine::LogLevel::Error, "LevelDetails/lvl3")) << c.what;
  }
}

TEST(LevelDetailsTest, OptionalFieldsDefault) {
  test::TestWorld world;
  nlohmann::json j = validRecord();
  // The fields go in matching groups: passengers leave with the pickup points and rivals with the
  // route. With rivals kept, the missing route would make the record invalid instead of giving
  // defaults.
  for (const char* f : {"PickupPoint", "civillian", "isEscapelevel", "mainString", "rivals", "rivalSpeed", "raceRoute",
                        "timeLimit"})
    j.erase(f);
  engine::Resources::registerJson("LevelDetails/lvl2", j);
  auto d = levelDetails::load("LevelDetails/lvl2");
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->PickupPoint.empty());
  EXPECT_FALSE(d->isEscapelevel);
  EXPECT_EQ(d->rivals, 0);
  EXPECT_TRUE(d->isVehicleLevel());  // levels written before the robot and the hero keep the vehicle
  EXPECT_TRUE(d->finishZones.empty());
  EXPECT_FALSE(d->carriesDelivery);
  EXPECT_EQ(d->timeLimit, 0) << "no clock";
  EXPECT_FALSE(d->cargo);
}

TEST(LevelDetailsTest, ReadsTheHeroAndTheRobotsFinishZones) {
  test::TestWorld world;
  nlohmann::json j = validRecord();
  j["hero"] = "robot";
  // Finish zones load here because the hero is a robot; the same field on a vehicle record is
  // refused.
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
  // The first load above proved that missing enemies give an empty list. The extended record now
  // takes over the same name and is loaded again.
  engine::Resources::registerJson("LevelDetails/lvl12", j);
  d = levelDetails::load("LevelDetails/lvl12");
  ASSERT_EQ(d->enemies.size(), 2u);
  EXPECT_EQ(d->enemies[0].kind, "copter");
  EXPECT_EQ(d->enemies[0].pose.position, engine::Vec3(5, 110, 40));
  // The template name is the kind with "Enemy/" in front of it.
  EXPECT_EQ(levelDetails::enemyTemplate(d->enemies[1].kind), "Enemy/halfRobot");
  // The record still carries its finish zones, delivery flag and enemies, so this also shows that
  // they are accepted with the hulk, who counts as being on foot.
  j["hero"] = "hulk";
  engine::Resources::registerJson("LevelDetails/lvl17", j);
  EXPECT_TRUE(levelDetails::load("LevelDetails/lvl17")->isOnFootLevel());
}

TEST(LevelDetailsTest, MissingLevelIsAnErrorNotACrash) {
  test::TestWorld world;
  // Level 21 is one past the last shipped level, so its name is well formed but has no record
  // behind it.
  EXPECT_FALSE(levelDetails::load(levelDetails::resourceName(21)));
  EXPECT_TRUE(world.log().contains(engine::LogLevel::Error, "LevelDetails/lvl21"));
}

TEST(LevelDetailsTest, EveryShippedLevelIsARecord) {
  test::TestWorld world;
  // No record is registered here, so these loads read the game's own resources.
  for (int level = 1; level <= 20; ++level) {
    auto d = levelDetails::load(levelDetails::resourceName(level));
    ASSERT_TRUE(d) << "level " << level;
    EXPECT_FALSE(d->mainString.empty()) << "level " << level;
  }
}

// The twenty shipped levels as a designer lays them out: no two alike, each mission in its own
// part of the city, and within a mission each level at least as hard as the one before wherever
// hardness is a number in the record.
TEST(LevelDetailsTest, ShippedLevelsAreDistinctPlacedAndHarderWithinAMission) {
  test::TestWorld world;
  // The raw JSON is kept for comparing whole records, the parsed form for the checks that follow.
  // Both are filled in level order, so level n is at index n - 1.
  std::vector<nlohmann::json> raw;
  std::vector<levelDetails> levels;
  for (int level = 1; level <= 20; ++level) {
    auto j = engine::Resources::loadJson(levelDetails::resourceName(level));
    auto d = levelDetails::load(levelDetails::resourceName(level));
    ASSERT_TRUE(j && d) << "level " << level;
    // Each new record is compared with all earlier ones, which covers every pair once: 20 * 19 / 2
    // = 190 comparisons.
    for (size_t k = 0; k < raw.size(); ++k) EXPECT_NE(raw[k], *j) << "levels " << k + 1 << " and " << level << " are the same";
    raw.push_back(*j);
    levels.push_back(*d);
  }

  // Where each mission is played: the start and the finish inside the mission's district.
  struct District {
    int mission;
    const char* name;
    float xMin, xMax, zMin, zMax;
  };
  // The bounds are inclusive, so z = 755 belongs to both downtown and the sea port. Missions 3 and
  // 4 share one district.
  const District districts[] = {
      {1, "downtown", -120, 120, -100, 755},
      {2, "the sea port", -120, 120, 755, 1000},
      {3, "the robot district", 850, 1150, -100, 700},
      {4, "the robot district", 850, 1150, -100, 700},
  };
  // Five levels belong to a mission: mission 3 runs from 3 * 5 - 4 = 11 to 15. Only x and z are
  // checked, for the start and the finish.
  for (const District& d : districts)
    for (int level = d.mission * 5 - 4; level <= d.mission * 5; ++level)
      for (const Pose* p : {&levels[level - 1].player, &levels[level - 1].FinishPoint}) {
        const engine::Vec3 at = p->position;
        EXPECT_TRUE(at.x >= d.xMin && at.x <= d.xMax && at.z >= d.zMin && at.z <= d.zMax)
            << "level " << level << " at " << at.x << ", " << at.z << " is outside " << d.name;
      }

  // Every kind of level the game has is played at least twice.
  auto fights = [](const levelDetails& d, std::initializer_list<const char*> kinds) {
    // Enemies in an escape level do not make it a fight, so it is not counted among the levels
    // where they are to be destroyed or smashed.
    if (d.isEscapelevel) return false;
    for (const EnemySpawn& e : d.enemies)
      for (const char* k : kinds)
        if (e.kind == k) return true;
    return false;
  };
  struct Kind {
    const char* what;
    std::function<bool(const levelDetails&)> is;
  };
  // The kinds are not exclusive, and one level may count towards several: a robot level with
  // finish zones and a delivery counts for both. Cargo uses pickup points too, so it is taken out
  // of the passenger kind and counted as a delivery.
  const Kind kinds[] = {
      {"passenger pickups", [](const levelDetails& d) { return !d.PickupPoint.empty() && !d.cargo; }},
      {"deliveries", [](const levelDetails& d) { return d.cargo || (d.carriesDelivery && !d.isEscapelevel && d.enemies.empty()); }},
      {"races", [](const levelDetails& d) { return d.rivals > 0; }},
      {"finish zones", [](const levelDetails& d) { return !d.finishZones.empty(); }},
      {"enemy robots to destroy", [&](const levelDetails& d) { return fights(d, {"robot", "halfRobot"}); }},
      {"helicopters and tanks to smash",
       [&](const levelDetails& d) { return d.hero == "hulk" && fights(d, {"copter", "tank"}); }},
      {"escapes", [](const levelDetails& d) { return d.isEscapelevel; }},
  };
  for (const Kind& k : kinds)
    EXPECT_GE(std::count_if(levels.begin(), levels.end(), k.is), 2) << k.what;

  // A measure rises (or, for a clock, falls) from level to level of a mission, among the levels
  // it applies to.
  struct Measure {
    // An empty result from of means that the measure does not apply to the level, which is
    // different from a value of 0.
    const char* what;
    std::function<std::optional<float>(const levelDetails&)> of;
    bool fallsAsItHardens;
  };
  auto when = [](bool applies, float value) { return applies ? std::optional<float>(value) : std::nullopt; };
  // Each measure decides from the record itself whether it applies. A timeLimit of 0 means no
  // clock, so it is left out instead of being taken for the hardest time. Pickups include cargo
  // levels here, unlike in the kinds above.
  const Measure measures[] = {
      {"pickups", [&](const levelDetails& d) { return when(!d.PickupPoint.empty(), float(d.PickupPoint.size())); }, false},
      {"rivals", [&](const levelDetails& d) { return when(d.rivals > 0, float(d.rivals)); }, false},
      {"rival speed", [&](const levelDetails& d) { return when(d.rivals > 0, d.rivalSpeed); }, false},
      {"finish zones", [&](const levelDetails& d) { return when(!d.finishZones.empty(), float(d.finishZones.size())); }, false},
      {"enemies", [&](const levelDetails& d) { return when(!d.enemies.empty(), float(d.enemies.size())); }, false},
      {"seconds on the clock", [&](const levelDetails& d) { return when(d.timeLimit > 0, d.timeLimit); }, true},
  };
  for (int mission = 1; mission <= 4; ++mission)
    for (const Measure& m : measures) {
      // Declared inside both loops, so the comparison starts afresh for each measure in each
      // mission and the first level of a mission is not held against the last one of the mission
      // before.
      std::optional<float> before;
      int beforeLevel = 0;
      for (int level = mission * 5 - 4; level <= mission * 5; ++level) {
        const auto v = m.of(levels[level - 1]);
        // A level without the measure is passed over and leaves before as it was. If only levels
        // 11 and 13 have rivals, 13 is compared with 11.
        if (!v) continue;
        if (before) {
          // Equal values pass, so a measure may stay level while another one rises.
          EXPECT_TRUE(m.fallsAsItHardens ? *v <= *before : *v >= *before)
              << m.what << ": level " << level << " has " << *v << ", level " << beforeLevel << " before it " << *before;
        }
        before = v;
        beforeLevel = level;
      }
    }
}

TEST(SelectionStateTest, ProcessStartValuesAndTheStartHook) {
  test::TestWorld world;
  // The two copies of a choice do not start alike: selectedLevel begins at 1, LevelSelect at 0.
  // They agree once select() has written them.
  EXPECT_EQ(Constants::selectedCharacter, 1);
  EXPECT_EQ(Constants::selectedLevel, 1);
  EXPECT_TRUE(Constants::levelComplete);
  EXPECT_EQ(state::LevelSelection::LevelSelect, 0);
  EXPECT_EQ(state::MissionSelection::MissionSelect, 0);
  EXPECT_EQ(state::PlayerSelection::SelectCount, 0);
  // Missions have five levels each, so level 4 of mission 3 is 2 * 5 + 4 = 14.
  EXPECT_EQ(globalLevel(3, 4), 14);
  EXPECT_EQ(globalLevel(2, 3), 8);

  world.loadEmptyScene();
  Constants::pickupCount = 3;
  Constants::enemiesKilled = 2;
  // The counts are set before the component exists, and the step lets its start hook run. The hook
  // clears pickupCount and leaves enemiesKilled.
  engine::GameObject::create("Constants")->addComponent<Constants>();
  world.step();
  EXPECT_EQ(Constants::pickupCount, 0);
  EXPECT_EQ(Constants::enemiesKilled, 2);  // only the pickups are the hook's business
}

// Every writer of a choice goes through select(): each part reaches both of its copies, and what
// a choice leaves out is kept.
TEST(SelectionStateTest, SelectWritesEveryCopyOfTheParts) {
  test::TestWorld world;
  // The vehicle is not named here, and selectedCharacter must therefore keep its starting value of
  // 1.
  state::select({.mission = 3, .level = 14});
  EXPECT_EQ(state::MissionSelection::MissionSelect, 3);
  EXPECT_EQ(Constants::selectedMission, 3);
  EXPECT_EQ(state::LevelSelection::LevelSelect, 14);
  EXPECT_EQ(Constants::selectedLevel, 14);
  EXPECT_EQ(Constants::selectedCharacter, 1) << "no vehicle was chosen";

  // Now the reverse case: a vehicle alone must leave the mission and the level from the call
  // before in place.
  state::select({.vehicle = 2});
  EXPECT_EQ(Constants::selectedCharacter, 2);
  EXPECT_EQ(state::LevelSelection::LevelSelect, 14);
  EXPECT_EQ(Constants::selectedMission, 3);

  state::select({.level = 15});
  EXPECT_EQ(Constants::selectedLevel, 15);
  EXPECT_EQ(state::MissionSelection::MissionSelect, 3) << "a level alone leaves the mission as it was";
  // Levels 15 and 16 are the two sides of a mission boundary, since each mission ends at a
  // multiple of 5.
  EXPECT_EQ(missionOf(15), 3);
  EXPECT_EQ(missionOf(16), 4);
}

// A new test world (and a new run) starts from the process-start values, whatever the last one left.
TEST(SelectionStateTest, ANewWorldStartsFromTheProcessStartValues) {
  {
    // The inner block destroys this world before the next one is built. Every value written here
    // differs from its starting value, so one that is not reset shows up below.
    test::TestWorld world;
    state::select({.mission = 4, .level = 20, .vehicle = 3});
    state::PlayerSelection::SelectCount = 3;
    Constants::enemiesKilled = Constants::pickupCount = 5;
    Constants::isEscapeLevel = true;
    Constants::levelComplete = false;
  }
  // No scene is loaded and no frame is stepped after this, so the reset cannot depend on the start
  // hook, which clears just the pickups.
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
