/*
 * Plays the robot levels by choosing a form for the distance and height of the current goal. Each
 * frame step() finds the goal, then hands over to walk() while the robot is on its legs, or to
 * fly() or drive() according to the vehicle's mode. walk() changes into a vehicle beyond 40 units,
 * while step() turns a delivery vehicle back within 25; the gap between the two keeps the forms
 * from flipping back and forth. Buttons are held or let go afresh each frame by comparing speed,
 * heading and height with wanted values.
 */
#include "app/autoplay_robot.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/rigidbody.hpp"
#include "engine/vehicle/car_controller.hpp"
#include "engine/vehicle/helicopter_controller.hpp"
#include "level/hudscript.hpp"
#include "level/level_spawner.hpp"
#include "player/robot_play.hpp"
#include "player/robot_transformation.hpp"

namespace app::autoplay {

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr const char* kDrivePads[] = {"GasBtn", "BrakeBtn", "LeftBtn", "RightBtn"};
constexpr const char* kHeliPads[] = {"Up", "Down", "Forward", "Brake", "Left", "Right"};

// What the level asks for now: the finish zone being filled, else the delivery's marker.
GameObject* goal(game::levelSpawner& spawner, bool& zone) {
  // A negative index wraps to a huge value here, so the bounds test below rejects it and the goal
  // is null.
  const auto i = static_cast<size_t>(spawner.currentFinishPointIndex);
  zone = spawner.levelDef && !spawner.levelDef->finishZones.empty();
  if (zone) return i < spawner.finishZones.size() && isShown(spawner.finishZones[i]) ? spawner.finishZones[i].get() : nullptr;
  return isShown(spawner.finishPos) ? spawner.finishPos.get() : nullptr;
}

// One frozen position axis is enough to count as held, and so is having no rigidbody.
bool released(GameObject& robot) {
  auto* body = robot.getComponent<engine::Rigidbody>();
  return body && (body->constraints & engine::RigidbodyConstraints::FreezePosition) == 0;
}

}  // namespace

// Clears the controls of every form, not just the current one, so no pedal stays held across a
// change of form.
void RobotLevelDriver::letGo(game::hudscript& hud) {
  for (auto* set : {hud.bikeControls.get(), hud.carControls.get()})
    for (const char* n : kDrivePads) hold(holdButton(set, n), false);
  for (const char* n : kHeliPads) hold(holdButton(hud.heliControls.get(), n), false);
  if (auto* s = shownStick(hud.robotControls.get(), "LeftJoyStick")) setStick(*s, 0, 0);
}

void RobotLevelDriver::step(game::hudscript& hud) {
  auto* forms = engine::findObjectOfType<game::RobotTransformation>();
  auto* spawner = engine::findObjectOfType<game::levelSpawner>();
  if (!forms || !spawner || !forms->basicRobot || forms->morphing()) return;
  if (!released(*forms->basicRobot)) return;  // the count-down holds it
  bool zone = false;
  GameObject* g = goal(*spawner, zone);
  if (!g) {
    letGo(hud);
    return;
  }
  Vec3 target = g->transform().position();
  if (!game::RobotTransformation::isTransformed) {
    walk(hud, *forms, target, zone);
    return;
  }
  GameObject* vehicle = forms->vehicleRobot.get();
  if (!vehicle) return;
  const std::string& mode = game::RobotTransformation::transformationMode;
  if (mode == "heli") {
    fly(hud.heliControls.get(), *vehicle, target);
    return;
  }
  // Any mode other than "heli" and "bike" uses the car's controls.
  GameObject* set = mode == "bike" ? hud.bikeControls.get() : hud.carControls.get();
  // The delivery is walked in: the vehicle stops short of the marker and turns back.
  const bool deliver = !zone;
  if (deliver && flatDistance(vehicle->transform().position(), target) < 25) {
    auto* wheels = vehicle->getComponent<engine::WheeledVehicle>();
    // Holds the brake and releases the other three in one pass.
    for (const char* n : kDrivePads) hold(holdButton(set, n), std::string(n) == "BrakeBtn");
    // Changes form only once nearly stopped; at 25 units or less walk() then goes the rest of the
    // way on foot.
    if (wheels && wheels->speed() < 1) {
      letGo(hud);
      tap(set, "RobotBtn");
    }
    return;
  }
  drive(set, *vehicle, target, zone);
}

void RobotLevelDriver::walk(game::hudscript& hud, game::RobotTransformation& forms, const Vec3& target, bool zone) {
  GameObject* set = hud.robotControls.get();
  GameObject& robot = *forms.basicRobot;
  // While the tap fails, fired_ stays false and the robot carries on below, trying again next
  // frame.
  if (!fired_ && tap(set, "FireBtn")) {  // the robot's guns, once, as the level opens
    fired_ = true;
    return;
  }
  if (auto* gun = robot.getComponent<game::RobotPlay>(); gun && gun->isShooting) return;  // let the volley go
  const float d = flatDistance(robot.transform().position(), target);
  const bool onRoof = target.y > robot.transform().position().y + 5;
  // A goal more than 5 units higher takes the helicopter at any distance; on the level, one 60
  // units off takes the bike for a zone and the car for a delivery.
  const char* vehicle = onRoof ? "HeliBtn" : (zone ? "BikeBtn" : "CarBtn");
  if (onRoof || d > 40) {
    if (auto* s = shownStick(set, "LeftJoyStick")) s->release();
    tap(set, vehicle);
    return;
  }
  steerStick(shownStick(set, "LeftJoyStick"), robot.transform().position(), target);
}

void RobotLevelDriver::drive(GameObject* set, GameObject& vehicle, const Vec3& target, bool stopThere) {
  auto* wheels = vehicle.getComponent<engine::WheeledVehicle>();
  const float error = headingError(vehicle.transform(), target);
  const float d = flatDistance(vehicle.transform().position(), target);
  const float speed = wheels ? wheels->forwardSpeed() : 0;
  // At 20 units the wanted speed is 40, or 25 if the heading is more than 30 degrees off. The
  // floor of 6 keeps it creeping in until the stop at 2.5.
  const float wanted = stopThere && d < 2.5f ? 0.0f : std::clamp(d * 2.0f, 6.0f, std::fabs(error) > 30 ? 25.0f : 80.0f);
  hold(holdButton(set, "GasBtn"), speed < wanted);
  // The margin of 4 leaves a band where it coasts, so gas and brake do not alternate around the
  // wanted speed.
  hold(holdButton(set, "BrakeBtn"), speed > wanted + 4);
  // No steering this close, where a small movement swings the heading widely.
  hold(holdButton(set, "LeftBtn"), d > 2.5f && error < -3);
  hold(holdButton(set, "RightBtn"), d > 2.5f && error > 3);
}

void RobotLevelDriver::fly(GameObject* set, GameObject& heli, const Vec3& target) {
  auto* h = heli.getComponent<engine::HelicopterController>();
  if (!h) return;
  const Vec3 p = heli.transform().position();
  const float d = flatDistance(p, target);
  const float error = headingError(heli.transform(), target);
  // Across at the top of the band, clear of every roof; over the spot, down into it and
  // hovering there, since the helicopter form is lost on whatever it touches.
  constexpr float kCruise = 81;
  const bool near = d < 6;
  // Being above the spot is not enough: at 1 unit but speed 7 this is false, the wanted speed is
  // 3, and the brake is held.
  const bool over = d < 2.0f && std::fabs(h->forwardSpeed()) < 4;
  // For a target at height 20 it aims for 21.8, holding Up below 21.3 and Down above 22.3.
  const float wantY = near ? target.y + 1.8f : kCruise;
  hold(holdButton(set, "Up"), p.y < wantY - 0.5f);
  hold(holdButton(set, "Down"), (near || over) && p.y > wantY + 0.5f);
  // Below 78 and still far off, the wanted speed is zero, so it gains height before crossing.
  const bool climbing = !near && p.y < kCruise - 3;
  const float wanted = climbing || over ? 0.0f : std::clamp(d * 3.0f, 0.0f, std::fabs(error) > 25 ? 10.0f : 90.0f);
  const float speed = h->forwardSpeed();
  hold(holdButton(set, "Forward"), speed < wanted - 2);
  hold(holdButton(set, "Brake"), speed > wanted + 3);
  hold(holdButton(set, "Left"), d > 2 && error < -4);
  hold(holdButton(set, "Right"), d > 2 && error > 4);
}

}  // namespace app::autoplay
