#include "engine/vehicle/bike_controller.hpp"

#include "engine/physics/physics.hpp"

namespace engine {

namespace {
// Tipped to the right, in degrees, for a body of this orientation: 0 while its right axis is level.
float tippedRight(const Quat& q) {
  const Vec3 r = q * vec3::right;
  const Vec3 u = q * vec3::up;
  return std::atan2(-r.y, u.y) * kRad2Deg;
}
}  // namespace

BikeController::BikeController() {
  maxMotorForce = 1400;
  maxBrakeForce = 1600;
  engineBraking = 60;
  maxSteerAngle = 35;
  maxSpeed = 130;
  maxReverseSpeed = 10;
  wheelRadius = 0.33f;
  suspensionRestLength = 0.25f;
  frictionSlip = 3;
  // Side grip acts at the chassis's centre, so cornering puts no roll on it to fight.
  rollInfluence = 0;
}

std::vector<WheeledVehicle::WheelMount> BikeController::wheelMounts() const {
  return {{frontWheelPosition, true}, {rearWheelPosition, false}};
}

GameObject* BikeController::wheelModel(int wheel) const {
  return wheel == 0 ? frontWheelObject.get() : wheel == 1 ? rearWheelObject.get() : nullptr;
}

float BikeController::rollAngle() const {
  Rigidbody* rb = chassis();
  return tippedRight(rb ? rb->rotation() : transform().rotation());
}

void BikeController::engineUpdate() {
  WheeledVehicle::engineUpdate();
  Rigidbody* rb = chassis();
  if (!vehicle() || !rb) return;
  const float dt = Engine::current().fixedDeltaTime();
  const Quat q = rb->rotation();
  const Vec3 fwd = q * vec3::forward;
  const Vec3 spin = rb->angularVelocity() * kDeg2Rad;

  // A spring and damper about the forward axis toward upright (a positive turn about forward
  // tips the bike to the left).
  const float tipped = tippedRight(q) * kDeg2Rad;
  const float rate = glm::dot(spin, fwd);
  const float w0 = uprightStiffness;
  const float accel = w0 * w0 * tipped - 2 * uprightDamping * w0 * rate;
  rb->addTorque(fwd * (accel * kRad2Deg), ForceMode::Acceleration);

  // The lean that balances the turn: tan(lean) = v * yaw rate / g.
  const float g = std::max(0.1f, magnitude(Physics::gravity()));
  const float v = forwardSpeed() / 3.6f;
  const float yawRate = glm::dot(spin, vec3::up);
  const float wanted = clamp(std::atan2(v * yawRate, g) * kRad2Deg, -maxLeanAngle, maxLeanAngle);
  lean_ += (wanted - lean_) * (1.0f - std::exp(-leanSpeed * dt));
}

Vec3 BikeController::leanPivot() const {
  GameObject* l = leanObject.get();
  return l ? l->transform().position() : transform().position();
}

void BikeController::adjustWheelPose(Vec3& position, Quat& rotation) const {
  const Quat tilt = angleAxis(-lean_, transform().forward());
  const Vec3 pivot = leanPivot();
  position = pivot + tilt * (position - pivot);
  rotation = tilt * rotation;
}

void BikeController::lateUpdate() {
  if (GameObject* l = leanObject.get()) l->transform().setLocalRotation(angleAxis(-lean_, vec3::forward));
  WheeledVehicle::lateUpdate();
}

}  // namespace engine
