#pragma once
// A body simulated by the physics world. Its colliders are those on its object and on descendants
// that have no Rigidbody of their own. The fields below are read at every physics step.
#include <memory>

#include "engine/core/engine.hpp"

class btRigidBody;

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodyState;
struct BodyStateDeleter {
  void operator()(BodyState* s) const;
};
}  // namespace detail

enum class ForceMode {
  Force,           // newtons, over the next step
  Acceleration,    // metres per second squared, over the next step, whatever the mass
  Impulse,         // newton seconds, at once
  VelocityChange,  // metres per second, at once, whatever the mass
};

// Axes held still, as bit flags.
struct RigidbodyConstraints {
  enum : int {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
  };
};

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass = 1.0f;
  bool isKinematic = false;  // moved only by its transform; pushes others, is never pushed
  bool useGravity = true;
  float drag = 0.0f;          // linear damping per second
  float angularDrag = 0.05f;  // angular damping per second
  int constraints = RigidbodyConstraints::None;
  // In a step that would carry the body further than its own inner size (a shot, a thrown prop),
  // it is swept from where it was and stops at what it meets, so it cannot pass through a thin
  // wall. On by default: slower steps cost nothing, and no one should have to remember it for
  // each small, fast thing. Off, the body moves in jumps and may tunnel.
  bool continuousCollision = true;

  // World units per second.
  Vec3 velocity() const;
  void setVelocity(const Vec3& v);
  // Degrees per second about each world axis.
  Vec3 angularVelocity() const;
  void setAngularVelocity(const Vec3& degreesPerSecond);

  void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  // The force given in the body's own axes.
  void addRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  // Force and Impulse take newton metres (seconds); Acceleration and VelocityChange take degrees
  // per second (squared), like angularVelocity.
  void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void addRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);

  // The body's pose in the simulation (the transform follows it after each step).
  Vec3 position() const;
  Quat rotation() const;
  // Kinematic moves: the body sweeps there during the next step, pushing what is in the way.
  void movePosition(const Vec3& p);
  void moveRotation(const Quat& q);

  bool isSleeping() const;
  void wakeUp();
  void sleep();

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // For engine modules built on Bullet (vehicles); null until the body is in the world.
  btRigidBody* nativeBody() const;

 private:
  friend class PhysicsWorld;
  friend struct detail::BodyState;
  std::unique_ptr<detail::BodyState, detail::BodyStateDeleter> state_;
};

}  // namespace engine
