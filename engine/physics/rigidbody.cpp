/*
 * Velocities and forces go straight to the Bullet body once the state holds one; before that,
 * velocities wait in the pending fields, forces are dropped and the pose is read from the
 * transform. Spin is in degrees for callers and in radians for Bullet, converted here. Moves take
 * the other way round: they write the transform, and the physics step carries it to the body.
 * Enabling registers the component with the physics world and disabling unregisters it.
 */
#include "engine/physics/rigidbody.hpp"

#include "engine/physics/bullet_math.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

namespace detail {
// BodyState is a complete type here, so delete also runs the destructors of the Bullet parts it
// owns.
void BodyStateDeleter::operator()(BodyState* s) const { delete s; }
}  // namespace detail

namespace {

// A velocity or force that is not a number would poison the whole simulation island.
bool accepted(const Rigidbody& r, const char* what, const Vec3& v) {
  // Infinities are refused as well as NaN, and callers then return with the body unchanged.
  if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
  logError("Rigidbody on ", r.name(), ": ", what, " refused, it is not a number");
  return false;
}

// Frozen axes pass nothing; used for forces applied at once, which Bullet does not filter.
Vec3 linearMask(int c) {
  // With only Y frozen the mask is (1, 0, 1), so (3, 4, 5) becomes (3, 0, 5).
  return Vec3(c & RigidbodyConstraints::FreezePositionX ? 0.f : 1.f, c & RigidbodyConstraints::FreezePositionY ? 0.f : 1.f,
              c & RigidbodyConstraints::FreezePositionZ ? 0.f : 1.f);
}
}  // namespace

Rigidbody::Rigidbody() : state_(new detail::BodyState) {
  state_->owner = this;
  ignorePhysicsEvents();
}

Rigidbody::~Rigidbody() {
  // The world's destructor clears registered on states that outlive it, and existing() creates no
  // world during teardown.
  if (state_->registered)
    if (PhysicsWorld* w = PhysicsWorld::existing()) w->unregisterBody(*this);
}

// A body can exist while out of the world; callers get null then, though the methods below still
// act on it.
btRigidBody* Rigidbody::nativeBody() const { return state_->inWorld ? state_->body.get() : nullptr; }

Vec3 Rigidbody::velocity() const {
  return state_->body ? fromBt(state_->body->getLinearVelocity()) : state_->pendingVelocity;
}

void Rigidbody::setVelocity(const Vec3& v) {
  if (!accepted(*this, "velocity", v)) return;
  if (!state_->body) {
    state_->pendingVelocity = v;
    return;
  }
  if (isKinematic) return;
  state_->body->setLinearVelocity(toBt(v * linearMask(constraints)));
  // Setting zero leaves a sleeping body asleep.
  if (sqrMagnitude(v) > 0) state_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
  // Both sources hold radians, so one conversion serves them.
  return (state_->body ? fromBt(state_->body->getAngularVelocity()) : state_->pendingAngular) * kRad2Deg;
}

void Rigidbody::setAngularVelocity(const Vec3& degrees) {
  if (!accepted(*this, "angular velocity", degrees)) return;
  const Vec3 rad = degrees * kDeg2Rad;
  if (!state_->body) {
    state_->pendingAngular = rad;
    return;
  }
  if (isKinematic) return;
  state_->body->setAngularVelocity(toBt(rad) * state_->body->getAngularFactor());
  if (sqrMagnitude(rad) > 0) state_->body->activate(true);
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
  if (!accepted(*this, "force", force)) return;
  btRigidBody* b = state_->body.get();
  if (!b || isKinematic) return;
  // The floor keeps Acceleration from becoming a zero or reversed force when mass is not positive.
  const float m = mass > 0 ? mass : 1e-4f;
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(toBt(force)); break;
    case ForceMode::Acceleration: b->applyCentralForce(toBt(force * m)); break;
    case ForceMode::Impulse: b->applyCentralImpulse(toBt(force)); break;
    case ForceMode::VelocityChange:
      // Writing the velocity directly bypasses Bullet's linear factor, hence the mask.
      b->setLinearVelocity(b->getLinearVelocity() + toBt(force * linearMask(constraints)));
      break;
  }
  // Even a zero force wakes the body, unlike setting a zero velocity.
  b->activate(true);
}

void Rigidbody::addRelativeForce(const Vec3& force, ForceMode mode) { addForce(rotation() * force, mode); }

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
  if (!accepted(*this, "torque", torque)) return;
  btRigidBody* b = state_->body.get();
  if (!b || isKinematic) return;
  const btVector3 t = toBt(torque);
  switch (mode) {
    case ForceMode::Force: b->applyTorque(t); break;
    // Bullet multiplies torque by the inverse inertia when it integrates, which cancels the
    // inertia here: 180 gives about 3.14 rad/s² whatever the shape.
    case ForceMode::Acceleration:
      // Degrees per second squared, scaled by the inertia so every body turns alike.
      b->applyTorque(b->getInvInertiaTensorWorld().inverse() * (t * kDeg2Rad));
      break;
    case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange:
      b->setAngularVelocity(b->getAngularVelocity() + t * kDeg2Rad * b->getAngularFactor());
      break;
  }
  b->activate(true);
}

void Rigidbody::addRelativeTorque(const Vec3& torque, ForceMode mode) { addTorque(rotation() * torque, mode); }

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  if (!accepted(*this, "force", force) || !accepted(*this, "force position", worldPoint)) return;
  btRigidBody* b = state_->body.get();
  if (!b || isKinematic) return;
  // Bullet wants the offset from the centre of mass: centre (0, 1, 0) and point (2, 1, 0) give (2,
  // 0, 0), so a force (0, 3, 0) adds torque (0, 0, 6).
  const btVector3 rel = toBt(worldPoint) - b->getCenterOfMassPosition();
  const float m = mass > 0 ? mass : 1e-4f;
  switch (mode) {
    case ForceMode::Force: b->applyForce(toBt(force), rel); break;
    case ForceMode::Acceleration: b->applyForce(toBt(force * m), rel); break;
    case ForceMode::Impulse: b->applyImpulse(toBt(force), rel); break;
    case ForceMode::VelocityChange: b->applyImpulse(toBt(force * m), rel); break;
  }
  b->activate(true);
}

// After movePosition this still returns the old pose until the body is synchronized.
Vec3 Rigidbody::position() const {
  return state_->body ? fromBt(state_->body->getWorldTransform().getOrigin()) : transform().position();
}

Quat Rigidbody::rotation() const {
  return state_->body ? fromBt(state_->body->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::movePosition(const Vec3& p) {
  // The transform is the body's source of truth between steps; kinematic bodies sweep to it.
  transform().setPosition(p);
}

void Rigidbody::moveRotation(const Quat& q) { transform().setRotation(q); }

bool Rigidbody::isSleeping() const {
  return state_->body && state_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
  if (state_->body) state_->body->activate(true);
}

void Rigidbody::sleep() {
  if (state_->body && !isKinematic) {
    // Cleared first, or the old motion would resume on waking.
    state_->body->setLinearVelocity(btVector3(0, 0, 0));
    state_->body->setAngularVelocity(btVector3(0, 0, 0));
    state_->body->setActivationState(ISLAND_SLEEPING);
  }
}

void Rigidbody::onEnable() { Engine::current().system<PhysicsWorld>().registerBody(*this); }

void Rigidbody::onDisable() {
  if (PhysicsWorld* w = PhysicsWorld::existing()) w->unregisterBody(*this);
}

void Rigidbody::onDestroy() {}

}  // namespace engine
