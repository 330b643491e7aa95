#pragma once
// The car-physics package: wheeled vehicles on Bullet's raycast vehicle (the four-wheeled car
// here, the two-wheeled bike in bike_controller.hpp), a rival driver that follows a chain of
// waypoints, and a camera that follows a car.
//
// A wheeled vehicle needs a Rigidbody on its own object (the chassis, with its colliders and a
// vehicle-like mass). Its wheels are rays from connection points in the object's space.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/engine.hpp"

class btRaycastVehicle;
class btVehicleRaycaster;

namespace engine {

class Rigidbody;

// What the car and the bike share: the pedals (throttle, brake, reverse), steering, the wheels'
// suspension and grip, and the vehicle's lifetime in the physics world. The defaults are a
// car's; a subclass sets its own in its constructor.
class WheeledVehicle : public Component {
 public:
  WheeledVehicle();
  ~WheeledVehicle() override;

  // --- inputs, set by the driving canvas, the AI or the keys ---
  float throttle = 0;  // -1 (reverse) .. 1 (full ahead)
  float brake = 0;     // 0 .. 1
  float steering = 0;  // -1 (full left) .. 1 (full right)

  // --- tuning ---
  float maxMotorForce = 2500;   // newtons per driven wheel at full throttle
  float maxBrakeForce = 3000;   // newtons per wheel at full brake
  float engineBraking = 150;    // newtons per wheel when coasting
  float maxSteerAngle = 30;     // degrees at the steered wheels
  float maxSpeed = 160;         // km/h; no drive beyond it
  float maxReverseSpeed = 30;   // km/h
  // The wheel set-up below is read once, when the vehicle's first physics step builds its wheels.
  float wheelRadius = 0.4f;
  float suspensionRestLength = 0.3f;
  float suspensionStiffness = 40;
  float suspensionCompression = 2.3f;
  float suspensionDamping = 4.4f;
  float maxSuspensionTravelCm = 30;
  float frictionSlip = 2.5f;
  float rollInfluence = 0.1f;   // below 1 keeps the vehicle from rolling over in turns

  // km/h along the vehicle's forward axis (negative in reverse).
  float forwardSpeed() const;
  // km/h, whichever way.
  float speed() const { return std::fabs(forwardSpeed()); }
  bool isGrounded() const;  // some wheel touches the ground

  // Turns the inputs into wheel forces; runs once per physics step while enabled. Subclasses
  // extend it (odometers, fuel, the bike's balance) and call this base version.
  virtual void engineUpdate();

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void fixedUpdate() override;
  void lateUpdate() override;

 protected:
  struct WheelMount {
    Vec3 position;  // connection point in the object's space
    bool steered;
  };
  // The wheels, read once when the vehicle is built.
  virtual std::vector<WheelMount> wheelMounts() const = 0;
  // Whether the engine drives wheel i; read every step.
  virtual bool driven(int wheel) const = 0;
  // The brake force on wheel i this step, given the pedal's (a car's handbrake adds to its rear).
  virtual float wheelBrake(int, float pedalBrake) const { return pedalBrake; }
  // An optional model placed at wheel i every frame.
  virtual GameObject* wheelModel(int) const { return nullptr; }
  // Lets a subclass change a wheel model's world pose before it is set (the bike leans them).
  virtual void adjustWheelPose(Vec3&, Quat&) const {}

  // The Bullet vehicle and chassis, null until the first physics step builds them.
  btRaycastVehicle* vehicle() const { return vehicle_.get(); }
  Rigidbody* chassis() const;

 private:
  bool ensureVehicle();
  void release();
  std::unique_ptr<btVehicleRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  void* chassis_ = nullptr;  // the body the vehicle was built on
  bool warned_ = false;
};

// The four-wheeled car.
class CarController : public WheeledVehicle {
 public:
  bool handbrake = false;         // locks the rear wheels
  bool frontWheelDrive = false;   // rear-wheel drive otherwise
  // Connection points in the object's space: front left, front right, rear left, rear right.
  // Read once, with the wheel set-up above.
  std::array<Vec3, 4> wheelPositions{Vec3(-0.85f, 0.35f, 1.35f), Vec3(0.85f, 0.35f, 1.35f), Vec3(-0.85f, 0.35f, -1.3f),
                                     Vec3(0.85f, 0.35f, -1.3f)};
  // Optional wheel models, placed at the wheels every frame, in the same order.
  std::array<Ref<GameObject>, 4> wheelObjects;

 protected:
  std::vector<WheelMount> wheelMounts() const override;
  bool driven(int wheel) const override { return (wheel < 2) == frontWheelDrive; }
  float wheelBrake(int wheel, float pedalBrake) const override;
  GameObject* wheelModel(int wheel) const override;
};

// Drives its car along a chain of waypoints: steers at the next point, slows for the turn after
// it, and loops. With its driving switched off it brakes to a stop and holds.
class CarAIController : public Component {
 public:
  bool drivingEnabled = true;
  // The course: these objects in order, or the children of waypointContainer when this is empty.
  std::vector<Ref<GameObject>> waypoints;
  Ref<GameObject> waypointContainer;
  bool loop = true;
  float cruiseSpeed = 60;      // km/h on the straights
  float cornerSpeed = 25;      // km/h through a right-angle turn
  float reachDistance = 6;     // a waypoint this close counts as passed
  float brakingDistance = 30;  // how far before a turn the car slows for it

  int currentWaypoint = 0;     // index of the point it heads for
  int lapsCompleted = 0;

  void start() override;
  void fixedUpdate() override;

 private:
  std::vector<Vec3> course() const;
};

// Follows its target car from behind and above, smoothed, looking at it.
class CarCamera : public Component {
 public:
  Ref<GameObject> target;
  float distance = 6.5f;
  float height = 2.5f;
  float lookAtHeight = 1.0f;
  float followSpeed = 6.0f;  // how fast it closes on its place behind the car, per second

  void setTarget(GameObject* car) { target = car; }
  // Puts the camera at its place behind the target at once (after a teleport or a new target).
  void snap();
  void lateUpdate() override;

 private:
  Vec3 desiredPosition(const Transform& t) const;
};

}  // namespace engine
