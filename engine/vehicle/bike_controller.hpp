#pragma once
// A two-wheeled bike on Bullet's raycast vehicle: the car's pedals and steering on a front and a
// rear wheel in the object's centre line. Two wheels in a line give no roll support, so a roll
// stabiliser keeps the chassis upright, at rest and in turns; the lean into a turn is a
// visual angle (leanAngle), applied to an optional child and to the wheel models, so the body
// that collides stays upright and predictable.
#include "engine/vehicle/car_controller.hpp"

namespace engine {

class BikeController : public WheeledVehicle {
 public:
  BikeController();

  // Connection points in the object's space, read once with the wheel set-up.
  Vec3 frontWheelPosition{0, 0.35f, 0.72f};
  Vec3 rearWheelPosition{0, 0.35f, -0.72f};
  // Optional wheel models, placed (and leaned) at the wheels every frame.
  Ref<GameObject> frontWheelObject, rearWheelObject;

  // The roll stabiliser: how quickly a tipped chassis rights itself (natural frequency, radians
  // per second) and how much of the swing is damped (1: back upright without overshoot).
  float uprightStiffness = 8;
  float uprightDamping = 1;

  // The lean into turns: the angle a rider would take for the turn's speed and rate, up to
  // maxLeanAngle, followed at leanSpeed (per second).
  float maxLeanAngle = 35;
  float leanSpeed = 6;
  // A child (the frame and rider) that the bike tilts by the lean about its own origin, which
  // should sit on the ground line; its local rotation is the bike's to set.
  Ref<GameObject> leanObject;

  // Degrees, positive leaning right (into a right turn).
  float leanAngle() const { return lean_; }
  // How far the chassis itself is tipped, degrees, positive to the right; near 0 while the
  // stabiliser holds it.
  float rollAngle() const;

  // The pedals (the base), then the stabiliser and the lean.
  void engineUpdate() override;
  void lateUpdate() override;

 protected:
  std::vector<WheelMount> wheelMounts() const override;
  bool driven(int wheel) const override { return wheel == 1; }  // the rear wheel
  GameObject* wheelModel(int wheel) const override;
  void adjustWheelPose(Vec3& position, Quat& rotation) const override;

 private:
  Vec3 leanPivot() const;
  float lean_ = 0;
};

}  // namespace engine
