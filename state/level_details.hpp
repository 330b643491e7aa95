#pragma once
// One authored record per global level: where the vehicle starts, where the pickups, passengers
// and finish are, which cameras show what, and the instruction text. Stored as the JSON resource
// "LevelDetails/lvl" + number (content/LevelDetails/lvlN.json); read, never changed.
//
// A pose is {"position": [x, y, z], "rotation": [x, y, z]} with Euler degrees; rotation may be
// left out. Example:
//   {"player": {"position": [0, 94, 0]}, "PickupPoint": [{"position": [0, 94, 60]}],
//    "FinishPoint": {"position": [0, 94, 400]}, "civillian": [{"position": [6, 94, 60]}],
//    "isEscapelevel": false, "mainString": "Pick up the passenger",
//    "InitialCameraPos": {...}, "FinishCamPos": {...}, "PickupCamPos": {...}, "rivals": 0,
//    "hero": "vehicle", "finishZones": [], "carriesDelivery": false,
//    "enemies": [{"kind": "tank", "position": [0, 94, 120], "rotation": [0, 180, 0]}],
//    "timeLimit": 90, "rivalSpeed": 80, "raceRoute": [[0, 94, 100], [20, 94, 180]], "cargo": true}
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/math.hpp"

namespace game {

struct Pose {
  engine::Vec3 position{0, 0, 0};
  engine::Quat rotation{1, 0, 0, 0};
};

// An enemy the level brings: its kind ("robot", "halfRobot", "copter", "tank") and where it stands.
struct EnemySpawn {
  std::string kind;
  Pose pose;
};

struct levelDetails {
  Pose player;
  std::vector<Pose> PickupPoint;
  Pose FinishPoint;
  std::vector<Pose> civillian;
  bool isEscapelevel = false;
  std::string mainString;
  Pose InitialCameraPos;
  Pose FinishCamPos;
  Pose PickupCamPos;
  // How many of the scene's rival cars race in this level (0: none, the finish always wins).
  int rivals = 0;
  // Who the player is: the vehicle chosen in the carousel ("vehicle"), the transforming robot
  // ("robot"), or the on-foot hero ("hero", or "hulk" for the hero who smashes the ground).
  std::string hero = "vehicle";
  // Parking-style finish zones, filled one after the other; the last one completes the level.
  std::vector<Pose> finishZones;
  // The robot or the hero carries the delivery to FinishPoint, which completes the level.
  bool carriesDelivery = false;
  // The enemies the level brings into the city; killing them all wins a level that is not an
  // escape level.
  std::vector<EnemySpawn> enemies;
  // Seconds on the level's clock from "GO!"; 0: no clock.
  float timeLimit = 0;
  // Cruising speed of the fastest rival, km/h; the others follow a little slower.
  float rivalSpeed = 60;
  // The race's course, start to finish: where the rivals drive and the rank points stand.
  std::vector<engine::Vec3> raceRoute;
  // What is picked up is cargo: crates wait at each stop and a porter loads them.
  bool cargo = false;

  // The resource template of an enemy kind.
  static std::string enemyTemplate(const std::string& kind) { return "Enemy/" + kind; }

  bool isVehicleLevel() const { return hero == "vehicle"; }
  bool isRobotLevel() const { return hero == "robot"; }
  bool isOnFootLevel() const { return hero == "hero" || hero == "hulk"; }

  // The resource name of a global level.
  static std::string resourceName(int level) { return "LevelDetails/lvl" + std::to_string(level); }
  // Loads and checks a record; a missing or malformed one is an error line and no record.
  static std::optional<levelDetails> load(const std::string& name);
  // false and a reason when the JSON is not a level details record.
  static bool fromJson(const nlohmann::json& j, levelDetails& out, std::string& error);
};

}  // namespace game
