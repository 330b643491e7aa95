// The physics step: colliders and bodies brought up to date with their transforms, the Bullet
// step, simulated bodies written back, then the events.
#include "engine/physics/physics_world_shared.hpp"

#include <algorithm>

namespace engine {

using namespace detail;

void PhysicsWorld::syncBodyFromTransform(BodyState& b, bool force) {
  Transform& t = b.owner->transform();
  const uint64_t stamp = chainStamp(&t, nullptr);
  if (!force && stamp == b.stamp) return;
  b.stamp = stamp;
  if (!finite(t.position()) || !finite(t.rotation())) {
    logError("Rigidbody on ", b.owner->name(), " was moved to a pose that is not a number; the body stays where it was");
    return;
  }
  const btTransform pose = toBt(t.position(), t.rotation());
  if (b.owner->isKinematic) {
    // Bullet derives the kinematic body's velocity from this move, so it pushes what it meets.
    b.motion->setWorldTransform(pose);
  } else {
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.body->activate(true);
  }
  if (b.inWorld) world_->updateSingleAabb(b.body.get());
  // A moved body may carry a new scale for its colliders.
  for (Collider* c : b.solids) {
    if (absScale(c->transform()) != c->state_->scale) {
      c->state_->stamp = ~0ull;
    }
  }
}

void PhysicsWorld::placeCollisionObject(ColliderState& s) {
  if (!s.object) return;
  if (!finite(s.owner->transform().position()) || !finite(s.owner->transform().rotation())) {
    logError("Collider on ", s.owner->name(), " was moved to a pose that is not a number; it stays where it was");
    return;
  }
  s.object->setWorldTransform(colliderPose(*s.owner));
  world_->updateSingleAabb(s.object.get());
}

void PhysicsWorld::syncCollider(ColliderState& s) {
  Collider& c = *s.owner;
  refreshLayer(s);
  listeners(c);  // (kept on the state; synchronize hands it to the carrier)
  if (c.shapeKey() != s.key || c.isTrigger != s.keyTrigger) {
    detachCollider(c);
    attachCollider(c);
    return;
  }
  if (s.body && s.object) {
    // Triggers ride along with their body every step.
    placeCollisionObject(s);
  }
  const uint64_t stamp = chainStamp(&c.transform(), s.body ? &s.body->transform() : nullptr);
  if (stamp == s.stamp) return;
  // Moved: it may have changed carrier or scale, or just its pose.
  if (nearestBody(c) != s.body || absScale(c.transform()) != s.scale) {
    detachCollider(c);
    attachCollider(c);
    return;
  }
  s.stamp = stamp;
  if (!s.body) {
    placeCollisionObject(s);
    return;
  }
  if (s.object) return;
  BodyState& b = *s.body->state_;
  if (!b.compoundShape) {
    rebuildBodyShape(b);
    return;
  }
  const auto it = std::find(b.solids.begin(), b.solids.end(), &c);
  if (it == b.solids.end()) return;
  s.local = poseInBody(c, b.owner->transform());
  b.compound->updateChildTransform(static_cast<int>(it - b.solids.begin()), s.local, true);
}

void PhysicsWorld::synchronize() {
  for (size_t i = 0; i < bodies_.size(); ++i) {
    applyBodyFields(*bodies_[i]);
    syncBodyFromTransform(*bodies_[i], false);
    const btRigidBody& body = *bodies_[i]->body;
    bodies_[i]->preStepVelocity = body.isActive() ? fromBt(body.getLinearVelocity()) : Vec3(0);
    bodies_[i]->body->setUserIndex2(0);  // its solids' listeners are gathered below
  }
  // By index: a collider that changes carrier stays in the list.
  for (size_t i = 0; i < colliders_.size(); ++i) {
    ColliderState& s = *colliders_[i];
    syncCollider(s);
    // Each collision object carries what its colliders listen to, so the event pass can pass over
    // contacts no one hears without reaching for the colliders.
    if (auto* carrier = const_cast<btCollisionObject*>(s.carrier))
      carrier->setUserIndex2((s.object ? 0 : carrier->getUserIndex2()) | s.listenMask);
  }
}

void PhysicsWorld::synchronizeCollider(Collider& c) {
  if (c.state_->registered) syncCollider(*c.state_);
}

void PhysicsWorld::writeBackBodies(float dt) {
  for (BodyState* b : bodies_) {
    Rigidbody& r = *b->owner;
    if (!b->inWorld || r.isKinematic || !b->body->isActive()) continue;
    btRigidBody& body = *b->body;
    if (r.drag > 0) body.setLinearVelocity(body.getLinearVelocity() * (1.0f / (1.0f + r.drag * dt)));
    if (r.angularDrag > 0) body.setAngularVelocity(body.getAngularVelocity() * (1.0f / (1.0f + r.angularDrag * dt)));
    const btTransform& pose = body.getWorldTransform();
    Transform& t = r.transform();
    t.setPositionAndRotation(fromBt(pose.getOrigin()), fromBt(pose.getRotation()));
    b->stamp = chainStamp(&t, nullptr);
  }
}

void PhysicsWorld::fixedStep(float dt) {
  if (dt <= 0) return;
  synchronize();
  world_->stepSimulation(dt, 0, dt);
  writeBackBodies(dt);
  collectEvents();
}

}  // namespace engine
