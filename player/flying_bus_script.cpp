/*
 * Flies the vehicle in physics steps, from flags set by the press and release operations and from
 * the lift lever's value. Each step clamps the height, then moves, steers and lifts in that order,
 * unless the lever is in its neutral band, which ends the step after the clamp. Moving and
 * steering share FlyTowardsPoint: steering shifts it sideways, and the next step's move heads for
 * the shifted point.
 */
#include "player/flying_bus_script.hpp"

#include "engine/physics/rigidbody.hpp"
#include "engine/ui/slider.hpp"
#include "player/race_handler.hpp"

namespace game {

using engine::Vec3;

void FlyingBusScript::start() {
  busBody = getComponent<engine::Rigidbody>();
  // Starts inside the neutral band, so no lift is applied until the lever moves.
  if (liftControls) liftControls->setValue(0.5f);
}

// The lift fades with height and is weaker than the world's gravity everywhere in the band, so
// the wings carry the vehicle: gravity is off while flying and back on for driving.
void FlyingBusScript::onEnable() {
  if (auto* body = getComponent<engine::Rigidbody>()) {
    // The body's own setting is kept, so onDisable restores that value instead of forcing gravity
    // on.
    gravityBeforeFlight_ = body->useGravity;
    body->useGravity = false;
  }
}

void FlyingBusScript::onDisable() {
  if (auto* body = getComponent<engine::Rigidbody>()) body->useGravity = gravityBeforeFlight_;
}

bool FlyingBusScript::gameFinished() const {
  const RaceHandler* race = getComponent<RaceHandler>();
  // Without a RaceHandler on the same object, the game counts as unfinished.
  return race && race->gameFinished;
}

void FlyingBusScript::fixedUpdate() {
  if (!liftControls || !busBody || !FlyTowardsPoint) {
    // Logged once, not on every physics step; the references are still checked each time, so
    // flight begins if they are filled in later.
    if (!warned_) engine::logError("FlyingBusScript on \"", name(), "\": lift lever, body or steering point not wired");
    warned_ = true;
    return;
  }
  const float dt = engine::Time::fixedDeltaTime();
  engine::Transform& self = transform();

  Vec3 p = self.position();
  p.y = engine::clamp(p.y, kFloor, kCeiling);
  self.setPosition(p);

  const float v = liftControls->value();
  if (v > 0.45f && v < 0.55f) return;  // neutral band: nothing at all

  MoveProcess(dt);
  myTiltProcess(dt);

  const float lever = liftControls->value();
  // The neutral band has already returned, so this branch really sees 0.55 and above; 0.40 goes to
  // the middle branch and 0.20 to the descent.
  if (lever > 0.49f) {
    isUp = true;
    isDown = false;
    _engineForce = 50;
    LiftProcess();
  } else if (lever > 0.35f) {
    // Keeps climbing or descending as last asked.
    _engineForce = 50;
    if (isUp || isDown || IsOnGround) LiftProcess();
  } else {
    isUp = false;
    isDown = true;
    _engineForce = 50;
    LiftProcess();
  }
}

void FlyingBusScript::MoveProcess(float dt) {
  engine::Transform& self = transform();
  const bool airborne = !IsOnGround;
  const Vec3 target = FlyTowardsPoint->transform().position();
  if (myIsFwd && airborne) {
    // The step length grows by 0.1 per second, so going from the cruise value of 0.1 to 0.5 takes
    // about four seconds. It is used below without dt, which ties the flying speed to the physics
    // rate.
    if (fwdSpd < 0.5f) fwdSpd += 0.1f * dt;
    if (!myIsBwd && !gameFinished()) self.setPosition(engine::moveTowards(self.position(), target, fwdSpd));
  } else if (!myIsFwd && airborne && !myIsBwd) {
    // Cruise: an airborne vehicle with nothing held keeps moving slowly.
    if (!gameFinished()) {
      self.setPosition(engine::moveTowards(self.position(), target, 0.1f));
      fwdSpd = 0.1f;
    }
  }
  // Brake alone hovers: nothing moves.

  const bool showTrails = _engineForce > 10 && myIsFwd;
  // Acts only when the state changes. The force tested is the one left by the previous step, since
  // fixedUpdate sets it after this call.
  if (showTrails && !trailCreated) TrailHandler(true);
  else if (!showTrails && trailCreated) TrailHandler(false);
}

void FlyingBusScript::myTiltProcess(float dt) {
  engine::Transform& point = FlyTowardsPoint->transform();
  Vec3 local = point.localPosition();
  if (myLeft || myRight) {
    // The point rides with the vehicle, so it stays off to the side as the nose swings toward it,
    // and the turn goes on for as long as the control is held.
    local.x = myLeft ? -1.5f : 1.5f;  // left wins when both are held
    point.setLocalPosition(local);
    engine::Transform& self = transform();
    const Vec3 dir = point.position() - self.position();
    if (engine::sqrMagnitude(dir) > 0)
      self.setRotation(engine::slerp(self.rotation(), engine::lookRotation(dir), 2 * dt));
  } else {
    local.x = 0;
    point.setLocalPosition(local);
  }
}

void FlyingBusScript::LiftProcess() {
  const float h = busBody->transform().position().y;
  // At the floor, 93.55 / 130 leaves t at about 0.28, so a force of 50 gives a lift of roughly 7
  // times the mass; from 130 up it is zero. Scaling by mass makes heavy and light vehicles
  // accelerate alike.
  const float t = 1 - engine::clamp01(h / EffectiveHeight);
  const float lift = engine::lerp(0.0f, _engineForce, t) * busBody->mass / 2;
  // The push follows the body's own up axis, not the world's. With both flags set, the two pushes
  // cancel inside the band.
  if (isUp && h < kCeiling) busBody->addRelativeForce(engine::vec3::up * lift);
  if (isDown && h > kFloor) busBody->addRelativeForce(engine::vec3::down * lift);
}

void FlyingBusScript::OnLiftValueChange(engine::GameObject* pSlider) {
  engine::Slider* s = pSlider ? pSlider->getComponent<engine::Slider>() : nullptr;
  if (!s) {
    engine::logError("FlyingBusScript: OnLiftValueChange needs an object with a slider");
    return;
  }
  // Set without notifying, so copying the value raises no change event on the lever.
  if (liftControls) liftControls->setValueWithoutNotify(s->value());
}

void FlyingBusScript::TrailHandler(bool temp) {
  if (trails) trails->setActive(temp);
  // Recorded even when no trails object is set, or MoveProcess would call this again on every
  // step.
  trailCreated = temp;
}

const engine::Operations& FlyingBusScript::operations() const {
  // Built once, on the first call, on top of the base class's entries; the strings are the names
  // that callers look up.
  static const engine::Operations t = engine::Operations(engine::Component::operations())
                                          .add("upPressed", &FlyingBusScript::upPressed)
                                          .add("upReleased", &FlyingBusScript::upReleased)
                                          .add("dwnPressed", &FlyingBusScript::dwnPressed)
                                          .add("dwnReleased", &FlyingBusScript::dwnReleased)
                                          .add("fwdPressed", &FlyingBusScript::fwdPressed)
                                          .add("fwdReleased", &FlyingBusScript::fwdReleased)
                                          .add("bwdPressed", &FlyingBusScript::bwdPressed)
                                          .add("bwdReleased", &FlyingBusScript::bwdReleased)
                                          .add("lftPressed", &FlyingBusScript::lftPressed)
                                          .add("lftReleased", &FlyingBusScript::lftReleased)
                                          .add("rightPressed", &FlyingBusScript::rightPressed)
                                          .add("rightReleased", &FlyingBusScript::rightReleased)
                                          .add("OnLiftValueChange", &FlyingBusScript::OnLiftValueChange)
                                          .add("TrailHandler", &FlyingBusScript::TrailHandler);
  return t;
}

}  // namespace game
