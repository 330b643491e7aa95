#include "engine/vehicle/helicopter_controller.hpp"

#include "engine/physics/physics.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/vehicle/vehicle_input.hpp"

namespace engine {

namespace {
constexpr float kHoldGain = 2.0f;      // per second: how firmly a hover pulls back to its height
constexpr float kLevelTime = 0.15f;    // seconds to right a knocked body
constexpr float kTeleport = 0.5f;      // metres off the predicted height that mean someone moved it
constexpr float kTailRotorRatio = 2.0f;

// v moved toward target by at most maxStep.
float approach(float v, float target, float maxStep) { return v + clamp(target - v, -maxStep, maxStep); }
}  // namespace

HelicopterController::Inputs HelicopterController::inputs() {
  return {checkedInput(lift, *this, "lift", -1, 1), checkedInput(yaw, *this, "yaw", -1, 1),
          checkedInput(pitch, *this, "pitch", -1, 1), checkedInput(strafe, *this, "strafe", -1, 1)};
}

Rigidbody* HelicopterController::body() {
  auto* rb = getComponent<Rigidbody>();
  if (!rb || !rb->nativeBody()) {
    if (!warned_) logError("HelicopterController on ", name(), " needs an enabled Rigidbody on the same object");
    warned_ = true;
    return nullptr;
  }
  warned_ = false;
  return rb;
}

void HelicopterController::onEnable() {
  // Shown (or made) with its engine on, it is flying: a helicopter that appears in the air stays there.
  rotor_ = engineOn ? 1.0f : 0.0f;
  hold_ = transform().position().y;
  expectedHeight_ = kInfinity;
}

bool HelicopterController::landed(const Rigidbody& rb) const {
  PhysicsWorld* w = Engine::current().findSystem<PhysicsWorld>();
  if (!w) return false;
  const Vec3 from = rb.position() + vec3::up * 0.5f;
  return w->raycast(from, vec3::down, 0.5f + groundCheckDistance, kAllLayers, nullptr, rb.nativeBody());
}

bool HelicopterController::isGrounded() const {
  auto* rb = getComponent<Rigidbody>();
  return rb && rb->nativeBody() && landed(*rb);
}

float HelicopterController::altitude() const { return transform().position().y; }

float HelicopterController::verticalSpeed() const {
  auto* rb = getComponent<Rigidbody>();
  return rb ? rb->velocity().y : 0.0f;
}

float HelicopterController::speed() const {
  auto* rb = getComponent<Rigidbody>();
  return rb ? magnitude(rb->velocity() * Vec3(1, 0, 1)) * 3.6f : 0.0f;
}

float HelicopterController::forwardSpeed() const {
  auto* rb = getComponent<Rigidbody>();
  return rb ? glm::dot(rb->velocity(), transform().forward() * Vec3(1, 0, 1)) * 3.6f : 0.0f;
}

void HelicopterController::fixedUpdate() {
  Rigidbody* rb = body();
  if (!rb || rb->isKinematic) return;
  const float dt = Engine::current().fixedDeltaTime();
  const float spin = dt / std::max(0.01f, rotorSpinUpTime);
  rotor_ = engineOn ? std::min(1.0f, rotor_ + spin) : std::max(0.0f, rotor_ - spin);
  const float k = rotor_;  // the rotor's authority: none when still, all at full speed
  if (k <= 0) return;      // a body like any other

  const Inputs in = inputs();
  const Vec3 p = rb->position();
  const Vec3 v = rb->velocity();
  if (std::fabs(p.y - expectedHeight_) > kTeleport) hold_ = p.y;  // moved by someone: hover there
  if (rb->useGravity) rb->addForce(-Physics::gravity() * k, ForceMode::Acceleration);

  // Vertical: climb or descend at the input's rate; let go, it stops where it can and holds.
  const float a = std::max(0.1f, verticalAcceleration);
  const float l = in.lift;
  if (l != 0) hold_ = p.y + v.y * std::fabs(v.y) / (2 * a);  // where it will have stopped
  hold_ = clamp(hold_, floorHeight, ceilingHeight);
  float wantVy = l > 0 ? l * maxClimbRate
                 : l < 0 ? l * maxDescentRate
                         : clamp((hold_ - p.y) * kHoldGain, -maxDescentRate, maxClimbRate);
  // Slow down in time for the ceiling and the floor rather than bounce off them...
  wantVy = std::min(wantVy, std::sqrt(2 * a * std::max(0.0f, ceilingHeight - p.y)));
  wantVy = std::max(wantVy, -std::sqrt(2 * a * std::max(0.0f, p.y - floorHeight)));
  float vy = approach(v.y, wantVy, a * dt * k);
  // ...and never pass either in this step.
  vy = std::min(vy, std::max((ceilingHeight - p.y) / dt, -maxDescentRate));
  vy = std::max(vy, std::min((floorHeight - p.y) / dt, maxClimbRate));

  // On the ground and not lifting off, it sits: no taxiing, no turning on the spot.
  const bool sitting = wantVy <= 0.1f && landed(*rb);
  Vec3 heading = rb->rotation() * vec3::forward;
  heading.y = 0;
  heading = sqrMagnitude(heading) > 1e-6f ? normalized(heading) : vec3::forward;
  const Vec3 side = glm::cross(vec3::up, heading);
  Vec3 flat(v.x, 0, v.z);
  if (!sitting) {
    const float f = in.pitch;
    const Vec3 want = heading * ((f >= 0 ? f * maxForwardSpeed : f * maxBackwardSpeed) / 3.6f) +
                      side * (in.strafe * maxStrafeSpeed / 3.6f);
    Vec3 dv = want - flat;
    const float most = acceleration * dt * k;
    if (magnitude(dv) > most) dv *= most / magnitude(dv);
    flat += dv;
  }
  rb->setVelocity(Vec3(flat.x, vy, flat.z));
  expectedHeight_ = p.y + vy * dt;

  // Yaw at the input's rate; the other two axes only ever bring the body back level.
  const Vec3 w = rb->angularVelocity();
  const float wantYaw = sitting ? 0.0f : in.yaw * maxYawRate;
  const float wy = approach(w.y, wantYaw, yawAcceleration * dt * k);
  const Vec3 u = rb->rotation() * vec3::up;
  const Vec3 axis = glm::cross(u, vec3::up);
  const float s = magnitude(axis);
  const Vec3 level = s > 1e-5f ? axis / s * (std::atan2(s, glm::dot(u, vec3::up)) * kRad2Deg / kLevelTime) : Vec3(0);
  rb->setAngularVelocity(Vec3(lerp(w.x, level.x, k), wy, lerp(w.z, level.z, k)));
}

void HelicopterController::update() {
  const float dt = Time::deltaTime();
  rotorAngle_ = std::fmod(rotorAngle_ + rotorSpeed() * dt, 360.0f);
  // The nose dips into forward flight and the body banks into a slide or a turn.
  const Inputs in = inputs();
  const bool flying = rotor_ > 0 && !isGrounded();
  const float wantPitch = flying ? in.pitch * maxTilt : 0.0f;
  const float wantRoll = flying ? clamp(in.strafe + 0.5f * in.yaw, -1.0f, 1.0f) * maxTilt : 0.0f;
  const float t = 1.0f - std::exp(-tiltSpeed * dt);
  tiltPitch_ += (wantPitch - tiltPitch_) * t;
  tiltRoll_ += (wantRoll - tiltRoll_) * t;
}

void HelicopterController::lateUpdate() {
  if (GameObject* m = mainRotor.get()) m->transform().setLocalRotation(angleAxis(rotorAngle_, vec3::up));
  if (GameObject* r = tailRotor.get())
    r->transform().setLocalRotation(angleAxis(std::fmod(rotorAngle_ * kTailRotorRatio, 360.0f), vec3::right));
  if (GameObject* b = tiltObject.get())
    b->transform().setLocalRotation(angleAxis(tiltPitch_, vec3::right) * angleAxis(-tiltRoll_, vec3::forward));
}

}  // namespace engine
