/*
 * Turns a level's JSON into a checked record. load fetches the resource and hands it to fromJson,
 * which reads field by field through the small readers below and stops at the first failure with a
 * reason in error. The five single poses are required; the other fields may be left out and then
 * keep the struct's defaults. Rules that compare fields run only after those fields have been
 * read. The record is built in a local and moved out at the very end, so a refused one leaves the
 * caller's object untouched.
 */
#include "state/level_details.hpp"

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"

namespace game {
namespace {

// Components are stored as they pass, so [1, 2, "x"] returns false with the first two already
// written. Callers must drop the target on failure, as the ones here do.
bool readVec3(const nlohmann::json& j, engine::Vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!j[i].is_number()) return false;
    const float v = j[i].get<float>();
    // Catches a number such as 1e300, which is valid JSON but has no finite float.
    if (!std::isfinite(v)) return false;
    out[i] = v;
  }
  return true;
}

// The position is required and the rotation optional. The field argument serves only to name the
// pose in the error text.
bool readPose(const nlohmann::json& j, Pose& out, const std::string& field, std::string& error) {
  if (!j.is_object() || !j.contains("position") || !readVec3(j["position"], out.position)) {
    error = field + ": a pose needs \"position\": [x, y, z]";
    return false;
  }
  // Zero degrees on each axis stands in for a rotation that is left out.
  engine::Vec3 e{0, 0, 0};
  if (j.contains("rotation") && !readVec3(j["rotation"], e)) {
    error = field + ": \"rotation\" must be [x, y, z] in degrees";
    return false;
  }
  out.rotation = engine::euler(e);
  return true;
}

bool readPoses(const nlohmann::json& j, const char* field, std::vector<Pose>& out, std::string& error) {
  out.clear();
  if (!j.contains(field)) return true;  // a level without pickups has no spots
  if (!j[field].is_array()) {
    error = std::string(field) + " must be a list of poses";
    return false;
  }
  for (size_t i = 0; i < j[field].size(); ++i) {
    Pose p;
    // The index goes into the name, so a bad third pickup is reported as PickupPoint[2].
    if (!readPose(j[field][i], p, std::string(field) + "[" + std::to_string(i) + "]", error)) return false;
    out.push_back(p);
  }
  return true;
}

// An optional true or false; left out, the field keeps its default.
bool readFlag(const nlohmann::json& j, const char* field, bool& out, std::string& error) {
  if (!j.contains(field)) return true;
  if (!j[field].is_boolean()) {
    error = std::string(field) + " must be true or false";
    return false;
  }
  out = j[field].get<bool>();
  return true;
}

// An optional number of at least `least`; left out, the field keeps its default.
bool readNumber(const nlohmann::json& j, const char* field, float& out, float least, std::string& error) {
  if (!j.contains(field)) return true;
  const auto& v = j[field];
  // The type test has to come first: get<float>() throws on a string or a list. The limit itself
  // is allowed, so with a least of 1, 1 passes and 0.5 is refused.
  if (!v.is_number() || !std::isfinite(v.get<float>()) || v.get<float>() < least) {
    error = std::string(field) + " must be a number, at least " + std::to_string(static_cast<int>(least));
    return false;
  }
  out = v.get<float>();
  return true;
}

}  // namespace

bool levelDetails::fromJson(const nlohmann::json& j, levelDetails& out, std::string& error) {
  if (!j.is_object()) {
    error = "not an object";
    return false;
  }
  levelDetails d;
  // Pairs each required name with the member it fills, so one loop checks them all. When several
  // are missing, the first in this order is reported.
  for (auto [field, pose] : {std::pair{"player", &d.player}, std::pair{"FinishPoint", &d.FinishPoint},
                             std::pair{"InitialCameraPos", &d.InitialCameraPos},
                             std::pair{"FinishCamPos", &d.FinishCamPos}, std::pair{"PickupCamPos", &d.PickupCamPos}}) {
    if (!j.contains(field)) {
      error = std::string("missing ") + field;
      return false;
    }
    if (!readPose(j[field], *pose, field, error)) return false;
  }
  if (!readPoses(j, "PickupPoint", d.PickupPoint, error) || !readPoses(j, "civillian", d.civillian, error) ||
      !readPoses(j, "finishZones", d.finishZones, error))
    return false;
  // Spare passengers are accepted: 2 pickups pass with 3 civillian poses and fail with 1. A list
  // that is left out counts as empty.
  if (d.civillian.size() < d.PickupPoint.size()) {
    error = "every pickup needs its passenger: " + std::to_string(d.PickupPoint.size()) + " pickups, " +
            std::to_string(d.civillian.size()) + " civillian poses";
    return false;
  }
  if (!readFlag(j, "isEscapelevel", d.isEscapelevel, error)) return false;
  if (j.contains("mainString")) {
    if (!j["mainString"].is_string()) {
      error = "mainString must be text";
      return false;
    }
    d.mainString = j["mainString"].get<std::string>();
  }
  if (j.contains("rivals")) {
    // A value written as 2.0 is refused too, because the JSON library stores it as a
    // floating-point number.
    if (!j["rivals"].is_number_integer() || j["rivals"].get<int>() < 0) {
      error = "rivals must be a whole number, 0 or more";
      return false;
    }
    d.rivals = j["rivals"].get<int>();
  }
  if (j.contains("hero")) {
    const auto& h = j["hero"];
    // The is...Level() questions compare against exactly these four words; any other would make
    // all three answer false.
    if (!h.is_string() || (h != "vehicle" && h != "robot" && h != "hero" && h != "hulk")) {
      error = "hero must be \"vehicle\", \"robot\", \"hero\" or \"hulk\"";
      return false;
    }
    d.hero = h.get<std::string>();
  }
  if (!readFlag(j, "carriesDelivery", d.carriesDelivery, error)) return false;
  if (j.contains("enemies")) {
    const auto& list = j["enemies"];
    if (!list.is_array()) {
      error = "enemies must be a list";
      return false;
    }
    for (const auto& e : list) {
      EnemySpawn spawn;
      // The order matters: each test makes the next lookup valid, since reading an absent key of a
      // const object is undefined.
      const bool known = e.is_object() && e.contains("kind") && e["kind"].is_string() &&
                         (e["kind"] == "robot" || e["kind"] == "halfRobot" || e["kind"] == "copter" || e["kind"] == "tank");
      if (!known) {
        error = "an enemy needs a kind: \"robot\", \"halfRobot\", \"copter\" or \"tank\"";
        return false;
      }
      spawn.kind = e["kind"].get<std::string>();
      // Position and rotation sit beside "kind" in the same object, so the whole entry is read as
      // the pose.
      if (!readPose(e, spawn.pose, "enemies", error)) return false;
      d.enemies.push_back(std::move(spawn));
    }
  }
  if (!readNumber(j, "timeLimit", d.timeLimit, 0, error) || !readNumber(j, "rivalSpeed", d.rivalSpeed, 1, error))
    return false;
  if (j.contains("raceRoute")) {
    const auto& route = j["raceRoute"];
    if (!route.is_array()) {
      error = "raceRoute must be a list of points [x, y, z]";
      return false;
    }
    for (size_t i = 0; i < route.size(); ++i) {
      engine::Vec3 p{0, 0, 0};
      if (!readVec3(route[i], p)) {
        error = "raceRoute[" + std::to_string(i) + "] must be a point [x, y, z]";
        return false;
      }
      d.raceRoute.push_back(p);
    }
  }
  // Two points make the shortest stretch that can be driven. Without rivals the route may be empty
  // or a single point.
  if (d.rivals > 0 && d.raceRoute.size() < 2) {
    error = "a race needs a raceRoute of two points or more for its rivals";
    return false;
  }
  if (!readFlag(j, "cargo", d.cargo, error)) return false;
  if (d.cargo && d.PickupPoint.empty()) {
    error = "cargo needs pickups to load it at";
    return false;
  }
  // A record that names no hero counts as "vehicle" here, so it may not have finish zones or a
  // delivery either.
  if (d.isVehicleLevel() && (!d.finishZones.empty() || d.carriesDelivery)) {
    error = "finish zones and a carried delivery need the robot or the on-foot hero";
    return false;
  }
  out = std::move(d);
  return true;
}

std::optional<levelDetails> levelDetails::load(const std::string& name) {
  auto j = engine::Resources::loadJson(name);
  if (!j) return std::nullopt;  // the resource layer has logged the missing name
  levelDetails d;
  std::string error;
  // error tells only which field failed, so the log line adds the resource name. The partly filled
  // record is dropped.
  if (!fromJson(*j, d, error)) {
    engine::logError("Level details \"", name, "\" is not a level details record: ", error);
    return std::nullopt;
  }
  return d;
}

}  // namespace game
