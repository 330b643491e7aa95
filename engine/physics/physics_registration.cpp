// Colliders and bodies joining and leaving the physics world: their Bullet shapes and objects,
// which body carries which collider, and the body fields applied to Bullet.
#include "engine/physics/physics_world_shared.hpp"

#include <algorithm>
#include <limits>

namespace engine {

using namespace detail;

namespace {

std::unique_ptr<btCollisionShape> makeShape(Collider& c, const Vec3& scale, ColliderState& s) {
  if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
    const Vec3 h = glm::max(glm::abs(box->size) * scale * 0.5f, Vec3(1e-3f));
    return std::make_unique<btBoxShape>(toBt(h));
  }
  if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
    const float r = std::max(1e-3f, std::fabs(sphere->radius) * std::max({scale.x, scale.y, scale.z}));
    return std::make_unique<btSphereShape>(r);
  }
  if (auto* cap = dynamic_cast<CapsuleCollider*>(&c)) {
    const int axis = clamp(cap->direction, 0, 2);
    const float along = scale[axis];
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float r = std::max(1e-3f, std::fabs(cap->radius) * across);
    const float cyl = std::max(0.0f, std::fabs(cap->height) * along - 2 * r);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
    return std::make_unique<btCapsuleShape>(r, cyl);
  }
  if (auto* cc = dynamic_cast<CharacterController*>(&c)) {
    const float r = std::max(1e-3f, std::fabs(cc->radius) * std::max(scale.x, scale.z));
    const float cyl = std::max(0.0f, std::fabs(cc->height) * scale.y - 2 * r);
    return std::make_unique<btCapsuleShape>(r, cyl);
  }
  if (auto* mesh = dynamic_cast<MeshCollider*>(&c)) {
    const auto& v = mesh->vertices;
    const auto& t = mesh->triangles;
    if (t.empty() || t.size() % 3 != 0) {
      logError("MeshCollider on ", c.name(), " has ", t.size(), " triangle indices, not a positive multiple of 3; ignored");
      return nullptr;
    }
    for (int i : t) {
      if (i < 0 || static_cast<size_t>(i) >= v.size()) {
        logError("MeshCollider on ", c.name(), " refers to vertex ", i, " of ", v.size(), "; ignored");
        return nullptr;
      }
    }
    s.meshVertices.clear();
    s.meshVertices.reserve(v.size() * 3);
    for (const Vec3& p : v) {
      const Vec3 q = (p - mesh->center) * scale;  // the centre is applied by the object's pose
      s.meshVertices.insert(s.meshVertices.end(), {q.x, q.y, q.z});
    }
    s.meshIndices = t;
    s.meshArray = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(t.size() / 3), s.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(v.size()), s.meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
    return std::make_unique<btBvhTriangleMeshShape>(s.meshArray.get(), true);
  }
  logError("Unknown collider type on ", c.name(), "; ignored");
  return nullptr;
}

// The radius of a sphere about the shape's centre that stays inside it: the largest for a single
// shape; for a body of several, one about the body's origin within the part that holds it (none
// when the origin lies outside every part).
float innerRadius(const btCollisionShape& shape) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      return std::min({h.x(), h.y(), h.z()});
    }
    case SPHERE_SHAPE_PROXYTYPE: return static_cast<const btSphereShape&>(shape).getRadius();
    case CAPSULE_SHAPE_PROXYTYPE: return static_cast<const btCapsuleShape&>(shape).getRadius();
    case COMPOUND_SHAPE_PROXYTYPE: {
      const auto& compound = static_cast<const btCompoundShape&>(shape);
      float r = 0;
      for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const float off = compound.getChildTransform(i).getOrigin().length();
        r = std::max(r, innerRadius(*compound.getChildShape(i)) - off);
      }
      return r;
    }
    default: return 0;
  }
}

}  // namespace

void PhysicsWorld::registerCollider(Collider& c) {
  ColliderState& s = *c.state_;
  if (s.registered) return;
  s.registered = true;
  s.world = this;
  s.listIndex = colliders_.size();
  colliders_.push_back(&s);
  // A body that wakes later in the same construction will carry it: going in as static first and
  // moving over would take it out of Bullet's world again, which walks every pair Bullet holds.
  if (pendingBody(c)) {
    s.key.fill(std::numeric_limits<float>::quiet_NaN());  // should the body never come, the next step attaches it
    return;
  }
  attachCollider(c);
}

Rigidbody* PhysicsWorld::pendingBody(Collider& c) {
  for (Transform* t = &c.transform(); t; t = t->parent())
    for (Rigidbody* r : t->gameObject().getComponents<Rigidbody>()) {
      if (r->state_->registered) return nullptr;
      if (r->enabled() && t->gameObject().activeInHierarchy() && !t->gameObject().isDestroying()) return r;
    }
  return nullptr;
}

void PhysicsWorld::unregisterCollider(Collider& c, bool destroying) {
  ColliderState& s = *c.state_;
  if (!s.registered) return;
  if (leavingWithScene(c)) dropCollider(s);
  else detachCollider(c);
  s.registered = false;
  ColliderState* last = colliders_.back();
  colliders_[s.listIndex] = last;
  last->listIndex = s.listIndex;
  colliders_.pop_back();
  // A collider about to be freed settles its pairs now, while it can still be read; one merely
  // switched off settles them with the next step's events.
  endPairsOf(c, destroying);
}

void PhysicsWorld::colliderDestroyed(Collider& c) {
  // Exits queued for this collider can no longer wait for the next step.
  std::vector<Event> now;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->a.get() == &c || it->b.get() == &c) {
      now.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  if (!now.empty()) deliver(now);
}

Collider* PhysicsWorld::colliderOf(const btCollisionObject* o, int childIndex) const {
  if (!o) return nullptr;
  if (o->getUserIndex() == int(OwnerKind::Collider)) return static_cast<ColliderState*>(o->getUserPointer())->owner;
  if (o->getUserIndex() == int(OwnerKind::Body)) {
    auto* b = static_cast<BodyState*>(o->getUserPointer());
    if (b->solids.empty()) return nullptr;
    if (!b->compoundShape || childIndex < 0 || static_cast<size_t>(childIndex) >= b->solids.size()) return b->solids[0];
    return b->solids[static_cast<size_t>(childIndex)];
  }
  return nullptr;
}

// The nearest enabled body on the collider's object or above it carries the collider.
Rigidbody* PhysicsWorld::nearestBody(Collider& c) {
  for (Transform* t = &c.transform(); t; t = t->parent())
    for (Rigidbody* r : t->gameObject().getComponents<Rigidbody>())
      if (r->state_->registered) return r;
  return nullptr;
}

void PhysicsWorld::attachCollider(Collider& c) {
  ColliderState& s = *c.state_;
  Rigidbody* body = nearestBody(c);
  s.body = body;
  s.scale = absScale(c.transform());
  s.key = c.shapeKey();
  s.keyTrigger = c.isTrigger;
  s.shape = makeShape(c, s.scale, s);
  s.stamp = chainStamp(&c.transform(), body ? &body->transform() : nullptr);
  refreshLayer(s);  // before Bullet pairs it with anything
  s.maskStale = true;  // its listeners are read again, on its new body's object too
  if (!s.shape) return;
  s.shape->setUserPointer(&s);

  if (body && !c.isTrigger) {
    if (dynamic_cast<MeshCollider*>(&c)) {
      logError("MeshCollider on ", c.name(), " is static only and cannot move with a Rigidbody; ignored");
      s.shape.reset();
      return;
    }
    BodyState& b = *body->state_;
    b.solids.push_back(&c);
    s.carrier = b.body.get();
    rebuildBodyShape(b);
    return;
  }
  s.object = std::make_unique<btCollisionObject>();
  s.carrier = s.object.get();
  s.object->setCollisionShape(s.shape.get());
  s.object->setUserPointer(&s);
  s.object->setUserIndex(int(OwnerKind::Collider));
  int flags = 0;
  if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  flags |= body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  s.object->setCollisionFlags(flags);
  // As Bullet does for static bodies: static things sleep, so resting bodies against them are
  // not tested again until something wakes.
  s.object->setActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  s.object->setWorldTransform(colliderPose(c));
  const int group = body ? kBodyTriggerGroup : (c.isTrigger ? kStaticTriggerGroup : kStaticGroup);
  world_->addCollisionObject(s.object.get(), group, body ? kAllMask : kStaticMask);
  if (body) body->state_->triggers.push_back(&c);
}

void PhysicsWorld::detachCollider(Collider& c) {
  ColliderState& s = *c.state_;
  s.carrier = nullptr;
  if (s.object) {
    world_->removeCollisionObject(s.object.get());
    s.object.reset();
  }
  if (s.body) {
    BodyState& b = *s.body->state_;
    std::erase(b.triggers, &c);
    const size_t before = b.solids.size();
    std::erase(b.solids, &c);
    if (b.solids.size() != before) rebuildBodyShape(b);
  }
  s.body = nullptr;
  s.shape.reset();
  s.meshArray.reset();
}

void PhysicsWorld::dropCollider(ColliderState& s) {
  if (s.body) {
    // The body's shape keeps pointing at this one's; both are dropped with the world.
    BodyState& b = *s.body->state_;
    std::erase(b.triggers, s.owner);
    std::erase(b.solids, s.owner);
  }
  Dropped& d = dropped_.emplace_back();
  d.object = std::move(s.object);
  d.shape = std::move(s.shape);
  d.meshVertices = std::move(s.meshVertices);
  d.meshIndices = std::move(s.meshIndices);
  d.meshArray = std::move(s.meshArray);
  s.carrier = nullptr;
  s.body = nullptr;
}

void PhysicsWorld::dropBody(BodyState& b) {
  for (auto* riders : {&b.solids, &b.triggers}) {
    std::vector<Collider*> list = *riders;
    for (Collider* c : list) dropCollider(*c->state_);
  }
  b.inWorld = false;
  Dropped& d = dropped_.emplace_back();
  // Its own empty shape goes with the component; the dropped body gets one that stays.
  d.empty = std::make_unique<btEmptyShape>();
  b.body->setCollisionShape(d.empty.get());
  d.body = std::move(b.body);
  d.motion = std::move(b.motion);
  d.compound = std::move(b.compound);
  b.solids.clear();
  b.triggers.clear();
}

void PhysicsWorld::rebuildBodyShape(BodyState& b) {
  const bool wasIn = b.inWorld;
  if (wasIn) removeBodyFromWorld(b);
  const Transform& bt = b.owner->transform();
  b.compound.reset();
  btCollisionShape* shape = &b.empty;
  b.compoundShape = false;
  if (b.solids.size() == 1) {
    ColliderState& cs = *b.solids[0]->state_;
    cs.local = poseInBody(*b.solids[0], bt);
    const bool identityPose = cs.local.getOrigin().length2() < 1e-10f && std::fabs(cs.local.getRotation().w()) > 1 - 1e-6f;
    if (identityPose) shape = cs.shape.get();
  }
  if (shape == &b.empty && !b.solids.empty()) {
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    for (Collider* c : b.solids) {
      ColliderState& cs = *c->state_;
      cs.local = poseInBody(*c, bt);
      b.compound->addChildShape(cs.local, cs.shape.get());
    }
    shape = b.compound.get();
    b.compoundShape = true;
  }
  b.body->setCollisionShape(shape);
  b.mass = -1;  // inertia follows the new shape
  b.ccd = -1;   // so does the sweep size
  applyBodyFields(b);
  if (wasIn) addBodyToWorld(b);
}

void PhysicsWorld::registerBody(Rigidbody& r) {
  BodyState& b = *r.state_;
  if (b.registered) return;
  b.registered = true;
  b.listIndex = bodies_.size();
  bodies_.push_back(&b);
  const btTransform pose = toBt(r.transform().position(), r.transform().rotation());
  if (!b.body) {
    // Made once and kept for the component's life, so modules holding it (vehicles) stay valid
    // while the body is switched off and on.
    b.motion = std::make_unique<btDefaultMotionState>(pose);
    btRigidBody::btRigidBodyConstructionInfo info(1, b.motion.get(), &b.empty);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(int(OwnerKind::Body));
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.body->setDamping(0, 0);
  }
  b.motion->setWorldTransform(pose);
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  // Only kinematic bodies read a motion state (their transform drives them); simulated ones are
  // written back by us, so Bullet need not keep one up to date for them.
  b.body->setMotionState(r.isKinematic ? b.motion.get() : nullptr);
  b.mass = -1;
  b.constraints = -1;
  b.ccd = -1;
  b.kinematic = r.isKinematic;
  b.stamp = chainStamp(&r.transform(), nullptr);
  // Colliders below that were static, on a farther body or waiting for this one ride on it, all
  // gathered before it enters Bullet's world rather than taking it out and back for each.
  for (Collider* c : r.gameObject().getComponentsInChildren<Collider>(true)) {
    if (!c->state_->registered) continue;
    detachCollider(*c);
    attachCollider(*c);
  }
  applyBodyFields(b);
  addBodyToWorld(b);
  b.body->setLinearVelocity(toBt(b.pendingVelocity));
  b.body->setAngularVelocity(toBt(b.pendingAngular));
  parkActions(r, true);
}

void PhysicsWorld::unregisterBody(Rigidbody& r) {
  BodyState& b = *r.state_;
  if (!b.registered) return;
  b.pendingVelocity = fromBt(b.body->getLinearVelocity());
  b.pendingAngular = fromBt(b.body->getAngularVelocity());
  parkActions(r, false);
  b.registered = false;
  BodyState* last = bodies_.back();
  bodies_[b.listIndex] = last;
  last->listIndex = b.listIndex;
  bodies_.pop_back();
  if (leavingWithScene(r)) {
    dropBody(b);
    return;
  }
  removeBodyFromWorld(b);
  std::vector<Collider*> riders = b.solids;
  riders.insert(riders.end(), b.triggers.begin(), b.triggers.end());
  for (Collider* c : riders) {
    detachCollider(*c);
    // Colliders going away with this object are switched off next; the rest find a new carrier.
    if (c->gameObject().activeInHierarchy() && !c->gameObject().isDestroying()) attachCollider(*c);
  }
  b.solids.clear();
  b.triggers.clear();
  b.body->setCollisionShape(&b.empty);
  b.compound.reset();
}

void PhysicsWorld::addBodyToWorld(BodyState& b) {
  if (b.inWorld) return;
  world_->addRigidBody(b.body.get(), kBodyGroup, kAllMask);
  b.inWorld = true;
  b.gravity = !b.owner->useGravity;  // re-apply after adding
  applyBodyFields(b);
}

void PhysicsWorld::removeBodyFromWorld(BodyState& b) {
  if (!b.inWorld) return;
  world_->removeRigidBody(b.body.get());
  b.inWorld = false;
}

void PhysicsWorld::applyBodyFields(BodyState& b) {
  Rigidbody& r = *b.owner;
  btRigidBody& body = *b.body;
  bool readd = false;
  if (r.isKinematic != b.kinematic) {
    // Bullet wants a body out of the world while it changes between simulated and kinematic,
    // and back in only with its new mass (a body added massless is filed as static for good).
    readd = b.inWorld;
    if (readd) removeBodyFromWorld(b);
    b.kinematic = r.isKinematic;
    b.mass = -1;
    b.motion->setWorldTransform(toBt(r.transform().position(), r.transform().rotation()));
    body.setMotionState(r.isKinematic ? b.motion.get() : nullptr);
    if (!r.isKinematic) {
      body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      body.forceActivationState(ACTIVE_TAG);
      body.setDeactivationTime(0);
      b.stamp = chainStamp(&r.transform(), nullptr) + 1;  // pick up the pose it was moved to
    }
  }
  if (b.mass != r.mass) {
    b.mass = r.mass;
    if (r.isKinematic) {
      body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setMassProps(0, btVector3(0, 0, 0));
      body.setActivationState(DISABLE_DEACTIVATION);
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
      const float m = r.mass > 0 ? r.mass : 1e-4f;
      btVector3 inertia(0, 0, 0);
      if (!b.solids.empty()) body.getCollisionShape()->calculateLocalInertia(m, inertia);
      body.setMassProps(m, inertia);
    }
    body.updateInertiaTensor();
    b.constraints = -1;  // factors scale the inverse mass Bullet just reset
  }
  if (b.gravity != r.useGravity) {
    b.gravity = r.useGravity;
    body.setGravity(r.useGravity ? toBt(gravity_) : btVector3(0, 0, 0));
  }
  if (b.constraints != r.constraints) {
    const int c = r.constraints;
    b.constraints = c;
    const btVector3 lin(c & RigidbodyConstraints::FreezePositionX ? 0 : 1, c & RigidbodyConstraints::FreezePositionY ? 0 : 1,
                        c & RigidbodyConstraints::FreezePositionZ ? 0 : 1);
    const btVector3 ang(c & RigidbodyConstraints::FreezeRotationX ? 0 : 1, c & RigidbodyConstraints::FreezeRotationY ? 0 : 1,
                        c & RigidbodyConstraints::FreezeRotationZ ? 0 : 1);
    body.setLinearFactor(lin);
    body.setAngularFactor(ang);
    body.setLinearVelocity(body.getLinearVelocity() * lin);
    body.setAngularVelocity(body.getAngularVelocity() * ang);
    body.activate(true);
  }
  if (b.ccd != int(r.continuousCollision)) {
    b.ccd = r.continuousCollision;
    // A body can pass a thin wall only in a step that moves it further than its own inner size:
    // those steps (and only those) sweep a sphere that fits inside it from where it was.
    const float inner = r.continuousCollision ? innerRadius(*body.getCollisionShape()) : 0;
    body.setCcdMotionThreshold(inner);
    body.setCcdSweptSphereRadius(inner);
  }
  if (readd) addBodyToWorld(b);
}

}  // namespace engine
