#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <unordered_set>

#include "engine/physics/bullet_math.hpp"

namespace engine {

using detail::BodyState;
using detail::ColliderState;
using detail::OwnerKind;

namespace {

// Broadphase groups. Static things never pair with static things; queries use the default group,
// which every mask lets through.
constexpr int kStaticGroup = 1 << 6;
constexpr int kStaticTriggerGroup = 1 << 7;
constexpr int kBodyGroup = 1 << 8;
constexpr int kBodyTriggerGroup = 1 << 9;
constexpr int kStaticMask = kBodyGroup | kBodyTriggerGroup | btBroadphaseProxy::DefaultFilter;
constexpr int kAllMask = btBroadphaseProxy::AllFilter;

// Contacts closer than this count as touching.
constexpr float kTouchDistance = 0.01f;
// Rays are finite in Bullet; "no limit" is longer than any world we build.
constexpr float kLongestRay = 1.0e6f;

uint64_t chainStamp(const Transform* t, const Transform* stop) {
  uint64_t sum = 0;
  uint64_t depth = 0;
  for (; t && t != stop; t = t->parent()) {
    sum += t->changeCount();
    ++depth;
  }
  return sum + (depth << 48);
}

Vec3 absScale(const Transform& t) { return glm::abs(t.lossyScale()); }

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const Quat& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// Queries with broken numbers are refused, loudly, rather than handed to Bullet.
bool validQuery(const char* what, const Vec3& origin, const Vec3& direction, float length) {
  if (finite(origin) && finite(direction) && !std::isnan(length)) return true;
  logError("Physics ", what, " refused: its origin, direction or length is not a number");
  return false;
}

Rigidbody* bodyOf(const btCollisionObject* o) {
  if (!o) return nullptr;
  if (o->getUserIndex() == int(OwnerKind::Body)) return static_cast<BodyState*>(o->getUserPointer())->owner;
  if (o->getUserIndex() == int(OwnerKind::Collider)) return static_cast<ColliderState*>(o->getUserPointer())->body;
  return nullptr;
}

GameObject* objectOf(const btCollisionObject* o) {
  if (!o) return nullptr;
  if (o->getUserIndex() == int(OwnerKind::Body)) return &static_cast<BodyState*>(o->getUserPointer())->owner->gameObject();
  if (o->getUserIndex() == int(OwnerKind::Collider))
    return &static_cast<ColliderState*>(o->getUserPointer())->owner->gameObject();
  return nullptr;
}

bool layerPasses(const btCollisionObject* o, int mask) {
  if (mask == kAllLayers) return true;
  GameObject* g = objectOf(o);
  return g && g->layer >= 0 && g->layer < 32 && (mask & (1 << g->layer)) != 0;
}

// Pairs need a Rigidbody on one side; a body never meets its own colliders; two solids meet only
// when one of them is simulated (kinematic against static is nobody's business).
class Dispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if (!a->hasContactResponse() || !b->hasContactResponse()) {
      // Only triggers ride beside a body's own shapes, so only they can meet their own body.
      Rigidbody* ra = bodyOf(a);
      Rigidbody* rb = bodyOf(b);
      if (ra && ra == rb) return false;
      return ra || rb;
    }
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
    return btCollisionDispatcher::needsCollision(a, b);
  }
};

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

// The collider's own pose in the world: its object's pose moved by its centre.
btTransform colliderPose(const Collider& c) {
  const Transform& t = c.transform();
  return toBt(t.transformPoint(c.center), t.rotation());
}

}  // namespace

// ---------------------------------------------------------------- world lifetime

PhysicsWorld::PhysicsWorld() { createWorld(); }

PhysicsWorld::~PhysicsWorld() {
  // Anything still registered belongs to components that outlive us; cut them loose.
  for (ColliderState* s : colliders_) {
    if (s->object) world_->removeCollisionObject(s->object.get());
    s->object.reset();
    s->registered = false;
    s->body = nullptr;
  }
  for (BodyState* s : bodies_) {
    if (s->inWorld) world_->removeRigidBody(s->body.get());
    s->inWorld = false;
    s->registered = false;
    s->solids.clear();
    s->triggers.clear();
  }
  for (Action& a : actions_)
    if (a.inWorld) world_->removeAction(a.action);
  destroyWorld();
}

void PhysicsWorld::createWorld() {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<Dispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(toBt(gravity_));
  // Static colliders get their boxes refreshed when they move; no need to redo thousands per step.
  world_->setForceUpdateAllAabbs(false);
}

void PhysicsWorld::destroyWorld() {
  world_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  config_.reset();
}

void PhysicsWorld::sceneUnloading(Scene& scene) {
  if (!Engine::exists() || &scene == &Engine::current().persistentScene()) return;
  // A fresh world for the next scene. What is left belongs to kept objects and moves over.
  for (ColliderState* s : colliders_)
    if (s->object) world_->removeCollisionObject(s->object.get());
  for (BodyState* s : bodies_)
    if (s->inWorld) world_->removeRigidBody(s->body.get());
  for (Action& a : actions_)
    if (a.inWorld) world_->removeAction(a.action);
  destroyWorld();
  createWorld();
  for (BodyState* s : bodies_) {
    s->inWorld = false;
    addBodyToWorld(*s);
  }
  for (ColliderState* s : colliders_) {
    if (!s->object) continue;
    const bool trigger = !s->object->hasContactResponse();
    const int group = s->body ? kBodyTriggerGroup : (trigger ? kStaticTriggerGroup : kStaticGroup);
    world_->addCollisionObject(s->object.get(), group, s->body ? kAllMask : kStaticMask);
  }
  for (Action& a : actions_)
    if (a.inWorld) world_->addAction(a.action);
}

void PhysicsWorld::setGravity(const Vec3& g) {
  gravity_ = g;
  world_->setGravity(toBt(g));
  for (BodyState* s : bodies_) {
    s->gravity = !s->owner->useGravity;  // force a refresh
    applyBodyFields(*s);
  }
}

void PhysicsWorld::addAction(btActionInterface* action, Rigidbody& body) {
  if (!action) return;
  for (const Action& a : actions_)
    if (a.action == action) return;
  const bool live = body.state_->inWorld;
  actions_.push_back({action, &body, live});
  if (live) world_->addAction(action);
}

void PhysicsWorld::removeAction(btActionInterface* action) {
  for (auto it = actions_.begin(); it != actions_.end(); ++it) {
    if (it->action != action) continue;
    if (it->inWorld) world_->removeAction(action);
    actions_.erase(it);
    return;
  }
}

void PhysicsWorld::parkActions(Rigidbody& body, bool inWorld) {
  for (Action& a : actions_) {
    if (a.body.get() != &body || a.inWorld == inWorld) continue;
    a.inWorld = inWorld;
    if (inWorld) world_->addAction(a.action);
    else world_->removeAction(a.action);
  }
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::registerCollider(Collider& c) {
  ColliderState& s = *c.state_;
  if (s.registered) return;
  s.registered = true;
  s.listIndex = colliders_.size();
  colliders_.push_back(&s);
  attachCollider(c);
}

void PhysicsWorld::unregisterCollider(Collider& c, bool destroying) {
  ColliderState& s = *c.state_;
  if (!s.registered) return;
  detachCollider(c);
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

namespace {
// A collider's pose in its body's frame.
btTransform poseInBody(const Collider& c, const Transform& body) {
  const Quat invRot = glm::inverse(body.rotation());
  const btTransform pose = colliderPose(c);
  return toBt(invRot * (fromBt(pose.getOrigin()) - body.position()), invRot * fromBt(pose.getRotation()));
}
}  // namespace

void PhysicsWorld::attachCollider(Collider& c) {
  ColliderState& s = *c.state_;
  Rigidbody* body = nearestBody(c);
  s.body = body;
  s.scale = absScale(c.transform());
  s.key = c.shapeKey();
  s.keyTrigger = c.isTrigger;
  s.shape = makeShape(c, s.scale, s);
  s.stamp = chainStamp(&c.transform(), body ? &body->transform() : nullptr);
  if (!s.shape) return;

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
  applyBodyFields(b);
  addBodyToWorld(b);
  b.body->setLinearVelocity(toBt(b.pendingVelocity));
  b.body->setAngularVelocity(toBt(b.pendingAngular));
  parkActions(r, true);
  // Colliders below that were static (or on a farther body) now ride on this one.
  for (Collider* c : r.gameObject().getComponentsInChildren<Collider>(true)) {
    if (!c->state_->registered) continue;
    detachCollider(*c);
    attachCollider(*c);
  }
}

void PhysicsWorld::unregisterBody(Rigidbody& r) {
  BodyState& b = *r.state_;
  if (!b.registered) return;
  b.pendingVelocity = fromBt(b.body->getLinearVelocity());
  b.pendingAngular = fromBt(b.body->getAngularVelocity());
  parkActions(r, false);
  removeBodyFromWorld(b);
  b.registered = false;
  BodyState* last = bodies_.back();
  bodies_[b.listIndex] = last;
  last->listIndex = b.listIndex;
  bodies_.pop_back();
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
    btVector3 centre;
    btScalar radius = 0;
    if (r.continuousCollision && !b.solids.empty()) body.getCollisionShape()->getBoundingSphere(centre, radius);
    // Sweep once a step moves the body more than half its size.
    body.setCcdMotionThreshold(radius > 0 ? radius * 0.5f : 0);
    body.setCcdSweptSphereRadius(radius > 0 ? radius * 0.4f : 0);
  }
  if (readd) addBodyToWorld(b);
}

// ---------------------------------------------------------------- the step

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
  }
  // By index: a collider that changes carrier stays in the list.
  for (size_t i = 0; i < colliders_.size(); ++i) syncCollider(*colliders_[i]);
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

// ---------------------------------------------------------------- events

namespace {
constexpr uint8_t kAllHooks = 63;
}  // namespace

bool PhysicsWorld::isActive(const Collider& c) {
  const btCollisionObject* o = c.state_->carrier;
  return o && o->isActive();
}

uint8_t PhysicsWorld::listeners(Collider& c) {
  ColliderState& s = *c.state_;
  GameObject* objects[2] = {&c.gameObject(), s.body && &s.body->gameObject() != &c.gameObject() ? &s.body->gameObject() : nullptr};
  const size_t counts[2] = {objects[0]->components().size(), objects[1] ? objects[1]->components().size() : 0};
  if (s.maskEpoch == hookEpoch_ && counts[0] == s.maskCounts[0] && counts[1] == s.maskCounts[1]) return s.listenMask;
  uint8_t mask = 0;
  for (GameObject* g : objects) {
    if (!g || !g->activeInHierarchy() || g->isDestroying()) continue;
    for (const auto& comp : g->components())
      for (uint8_t h = 1; h <= 32; h <<= 1)
        if (comp->wantsPhysicsHook(static_cast<Component::PhysicsHook>(h))) mask |= h;
  }
  s.listenMask = mask & kAllHooks;
  s.maskEpoch = hookEpoch_;
  s.maskCounts[0] = counts[0];
  s.maskCounts[1] = counts[1];
  return s.listenMask;
}

void PhysicsWorld::fillContacts(Pair& p, std::vector<ContactPoint>& out) const {
  if (p.perPoint || !p.manifold) {
    out = p.contacts;
    return;
  }
  out.clear();
  for (int i = 0; i < p.manifold->getNumContacts(); ++i) {
    const btManifoldPoint& pt = p.manifold->getContactPoint(i);
    if (pt.getDistance() > kTouchDistance) continue;
    // Bullet's normal points from the manifold's second object toward its first.
    const Vec3 n0 = fromBt(pt.m_normalWorldOnB);
    ContactPoint cp;
    cp.point = fromBt(pt.getPositionWorldOnB());
    cp.separation = pt.getDistance();
    cp.normal = p.swap ? -n0 : n0;
    cp.thisCollider = p.a;
    cp.otherCollider = p.b;
    out.push_back(cp);
  }
}

void PhysicsWorld::collectEvents() {
  ++stepCount_;
  std::vector<Event> events = std::move(pending_);
  pending_.clear();

  const int manifolds = dispatcher_->getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* man = dispatcher_->getManifoldByIndexInternal(m);
    const int n = man->getNumContacts();
    if (n == 0) continue;
    const btCollisionObject* oa = man->getBody0();
    const btCollisionObject* ob = man->getBody1();
    // Nothing moved between two resting things: their pair carries over below untouched.
    if (!oa->isActive() && !ob->isActive()) continue;
    const bool trigger = !oa->hasContactResponse() || !ob->hasContactResponse();
    const float limit = trigger ? 0.0f : kTouchDistance;
    // Only bodies made of several shapes need each point's child index.
    const bool perPoint = (oa->getUserIndex() == int(OwnerKind::Body) && static_cast<BodyState*>(oa->getUserPointer())->compoundShape) ||
                          (ob->getUserIndex() == int(OwnerKind::Body) && static_cast<BodyState*>(ob->getUserPointer())->compoundShape);
    Pair* last = nullptr;
    for (int i = 0; i < n; ++i) {
      const btManifoldPoint& pt = man->getContactPoint(i);
      if (pt.getDistance() > limit) continue;
      Collider* ca = colliderOf(oa, perPoint ? pt.m_index0 : -1);
      Collider* cb = colliderOf(ob, perPoint ? pt.m_index1 : -1);
      if (!ca || !cb || ca == cb) continue;
      const bool swap = ca->instanceId() > cb->instanceId();
      Collider* first = swap ? cb : ca;
      Collider* second = swap ? ca : cb;
      Pair* pair = last;
      if (pair && (pair->a != first || pair->b != second)) pair = nullptr;
      // Most colliders touch one thing at a time: try the pair each side met last.
      if (!pair) {
        Pair* cached = static_cast<Pair*>(second->state_->lastPair);
        if (cached && cached->a == first && cached->b == second) pair = cached;
        else if ((cached = static_cast<Pair*>(first->state_->lastPair)) && cached->a == first && cached->b == second) pair = cached;
      }
      if (!pair) {
        auto [it, inserted] = pairs_.try_emplace(PairKey{first->instanceId(), second->instanceId()});
        pair = &it->second;
        first->state_->lastPair = pair;
        second->state_->lastPair = pair;
        if (inserted) {
          pair->a = first;
          pair->b = second;
          pair->trigger = trigger;
          ++first->state_->pairCount;
          ++second->state_->pairCount;
        }
      }
      if (pair != last) {
        if (pair->step != stepCount_) {
          pair->step = stepCount_;
          pair->manifold = man;
          pair->swap = swap;
          pair->perPoint = perPoint;
          pair->contacts.clear();
          pair->relativeVelocity = Vec3(0);
          if (!trigger) {
            Rigidbody* ra = first->state_->body;
            Rigidbody* rb = second->state_->body;
            pair->relativeVelocity = (rb ? rb->state_->preStepVelocity : Vec3(0)) - (ra ? ra->state_->preStepVelocity : Vec3(0));
          }
        }
        last = pair;
      }
      if (!perPoint) break;  // one pair per manifold; its contacts are read when reported
      if (!trigger) {
        const Vec3 n0 = fromBt(pt.m_normalWorldOnB);
        ContactPoint cp;
        cp.point = fromBt(pt.getPositionWorldOnB());
        cp.separation = pt.getDistance();
        cp.normal = swap ? -n0 : n0;
        cp.thisCollider = first;
        cp.otherCollider = second;
        pair->contacts.push_back(cp);
      }
    }
  }

  for (auto it = pairs_.begin(); it != pairs_.end();) {
    Pair& p = it->second;
    if (p.step != stepCount_ && !isActive(*p.a) && !isActive(*p.b)) {
      // Both at rest: the pair goes on. Resting contacts report no stay (as sleeping bodies do
      // elsewhere); a trigger's stay keeps coming every step.
      p.step = stepCount_;
      if (!p.trigger && p.entered) {
        ++it;
        continue;
      }
    }
    const uint8_t wanted = listeners(*p.a) | listeners(*p.b);
    if (p.step != stepCount_) {
      const auto hook = p.trigger ? Component::TriggerExitHook : Component::CollisionExitHook;
      if (p.entered && (wanted & hook)) events.push_back({p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, p.a, p.b, {}, {}});
      forgetPair(p);
      it = pairs_.erase(it);
      continue;
    }
    const EventKind kind = p.trigger ? (p.entered ? EventKind::TriggerStay : EventKind::TriggerEnter)
                                     : (p.entered ? EventKind::CollisionStay : EventKind::CollisionEnter);
    Component::PhysicsHook hook;
    switch (kind) {
      case EventKind::TriggerEnter: hook = Component::TriggerEnterHook; break;
      case EventKind::TriggerStay: hook = Component::TriggerStayHook; break;
      case EventKind::CollisionEnter: hook = Component::CollisionEnterHook; break;
      default: hook = Component::CollisionStayHook; break;
    }
    p.entered = true;
    if (wanted & hook) {
      Event e{kind, p.a, p.b, {}, p.relativeVelocity};
      if (!p.trigger) fillContacts(p, e.contacts);
      events.push_back(std::move(e));
    }
    ++it;
  }
  deliver(events);
}

void PhysicsWorld::forgetPair(Pair& p) {
  for (Collider* c : {p.a, p.b}) {
    --c->state_->pairCount;
    if (c->state_->lastPair == &p) c->state_->lastPair = nullptr;
  }
}

void PhysicsWorld::endPairsOf(Collider& c, bool deliverNow) {
  if (c.state_->pairCount <= 0) return;
  std::vector<Event> events;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    Pair& p = it->second;
    if (p.a != &c && p.b != &c) {
      ++it;
      continue;
    }
    forgetPair(p);
    // Only pairs that were reported as entered are reported as left.
    if (p.entered) events.push_back({p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, p.a, p.b, {}, {}});
    it = pairs_.erase(it);
  }
  if (deliverNow) deliver(events);
  else pending_.insert(pending_.end(), std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
}

void PhysicsWorld::deliver(std::vector<Event>& events) {
  if (events.empty()) return;
  for (const Event& e : events) deliverOne(e);
  ++hookEpoch_;
}

void PhysicsWorld::deliverOne(const Event& e) {
  Collider* a = e.a.get();
  Collider* b = e.b.get();
  if (!a || !b) return;
  // The receivers on one side: the collider's object, and its body's object when that differs.
  auto sides = [](Collider* c, GameObject* out[2]) {
    out[0] = &c->gameObject();
    Rigidbody* r = c->attachedRigidbody();
    out[1] = r && &r->gameObject() != out[0] ? &r->gameObject() : nullptr;
  };
  auto each = [](GameObject* objects[2], auto&& fn) {
    for (int k = 0; k < 2; ++k) {
      GameObject* g = objects[k];
      if (!g || !g->activeInHierarchy() || g->isDestroying() || g->scene().isUnloading()) continue;
      Ref<GameObject> keep(g);
      // By index and by reference: a handler may add components or remove objects.
      for (size_t i = 0; keep && i < g->components().size(); ++i) fn(*g->components()[i]);
    }
  };
  GameObject* sideA[2];
  GameObject* sideB[2];
  sides(a, sideA);
  sides(b, sideB);
  Ref<Collider> ra(a), rb(b);
  switch (e.kind) {
    case EventKind::TriggerEnter:
      each(sideA, [&](Component& c) { if (rb) c.onTriggerEnter(*rb); });
      each(sideB, [&](Component& c) { if (ra) c.onTriggerEnter(*ra); });
      return;
    case EventKind::TriggerStay:
      each(sideA, [&](Component& c) { if (rb) c.onTriggerStay(*rb); });
      each(sideB, [&](Component& c) { if (ra) c.onTriggerStay(*ra); });
      return;
    case EventKind::TriggerExit:
      each(sideA, [&](Component& c) { if (rb) c.onTriggerExit(*rb); });
      each(sideB, [&](Component& c) { if (ra) c.onTriggerExit(*ra); });
      return;
    default: break;
  }
  auto collisionFor = [&](Collider* self, Collider* other, bool flip) {
    Collision col;
    col.collider = other;
    col.rigidbody = other->attachedRigidbody();
    col.gameObject = &other->gameObject();
    col.relativeVelocity = flip ? -e.relativeVelocity : e.relativeVelocity;
    col.contacts = e.contacts;
    for (ContactPoint& cp : col.contacts) {
      if (flip) cp.normal = -cp.normal;
      cp.thisCollider = self;
      cp.otherCollider = other;
    }
    return col;
  };
  // a's contacts were taken from a's side; b sees them mirrored.
  const Collision forA = collisionFor(a, b, false);
  const Collision forB = collisionFor(b, a, true);
  switch (e.kind) {
    case EventKind::CollisionEnter:
      each(sideA, [&](Component& c) { if (rb) c.onCollisionEnter(forA); });
      each(sideB, [&](Component& c) { if (ra) c.onCollisionEnter(forB); });
      break;
    case EventKind::CollisionStay:
      each(sideA, [&](Component& c) { if (rb) c.onCollisionStay(forA); });
      each(sideB, [&](Component& c) { if (ra) c.onCollisionStay(forB); });
      break;
    case EventKind::CollisionExit:
      each(sideA, [&](Component& c) { if (rb) c.onCollisionExit(forA); });
      each(sideB, [&](Component& c) { if (ra) c.onCollisionExit(forB); });
      break;
    default: break;
  }
}

// ---------------------------------------------------------------- queries

namespace {
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, int mask, const btCollisionObject* ignore)
      : ClosestRayResultCallback(from, to), mask_(mask), ignore_(ignore) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == ignore_ || !o->hasContactResponse() || !layerPasses(o, mask_)) return false;
    return ClosestRayResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  int mask_;
  const btCollisionObject* ignore_;
  int child = -1;
};

struct AllRayCallback : btCollisionWorld::AllHitsRayResultCallback {
  AllRayCallback(const btVector3& from, const btVector3& to, int mask) : AllHitsRayResultCallback(from, to), mask_(mask) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!o->hasContactResponse() || !layerPasses(o, mask_)) return false;
    return AllHitsRayResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    children.push_back(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    return AllHitsRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  int mask_;
  std::vector<int> children;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const btCollisionObject* probe, int mask) : probe_(probe), mask_(mask) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == probe_ || !o->hasContactResponse() || !layerPasses(o, mask_)) return false;
    return ContactResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > 0) return 0;
    const bool firstIsProbe = w0->getCollisionObject() == probe_;
    hits.push_back({firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject(), firstIsProbe ? index1 : index0});
    return 0;
  }
  const btCollisionObject* probe_;
  int mask_;
  std::vector<std::pair<const btCollisionObject*, int>> hits;
};
}  // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, RaycastHit* hit,
                           const btCollisionObject* ignore) {
  if (!validQuery("ray cast", origin, direction, maxDistance)) return false;
  const Vec3 dir = normalized(direction);
  if (sqrMagnitude(dir) == 0 || !(maxDistance > 0)) return false;
  const float len = std::min(maxDistance, kLongestRay);
  const btVector3 from = toBt(origin);
  const btVector3 to = toBt(origin + dir * len);
  RayCallback cb(from, to, layerMask, ignore);
  world_->rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  Collider* c = colliderOf(cb.m_collisionObject, cb.child);
  if (!c) return false;
  if (hit) {
    hit->collider = c;
    hit->rigidbody = c->attachedRigidbody();
    hit->point = fromBt(cb.m_hitPointWorld);
    hit->normal = normalized(fromBt(cb.m_hitNormalWorld));
    hit->distance = cb.m_closestHitFraction * len;
  }
  return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 int layerMask) {
  std::vector<RaycastHit> out;
  if (!validQuery("ray cast", origin, direction, maxDistance)) return out;
  const Vec3 dir = normalized(direction);
  if (sqrMagnitude(dir) == 0 || !(maxDistance > 0)) return out;
  const float len = std::min(maxDistance, kLongestRay);
  const btVector3 from = toBt(origin);
  const btVector3 to = toBt(origin + dir * len);
  AllRayCallback cb(from, to, layerMask);
  world_->rayTest(from, to, cb);
  for (int i = 0; i < cb.m_collisionObjects.size(); ++i) {
    Collider* c = colliderOf(cb.m_collisionObjects[i], cb.children[static_cast<size_t>(i)]);
    if (!c) continue;
    RaycastHit h;
    h.collider = c;
    h.rigidbody = c->attachedRigidbody();
    h.point = fromBt(cb.m_hitPointWorld[i]);
    h.normal = normalized(fromBt(cb.m_hitNormalWorld[i]));
    h.distance = cb.m_hitFractions[i] * len;
    out.push_back(h);
  }
  std::sort(out.begin(), out.end(), [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
  return out;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& center, float radius, int layerMask) {
  std::vector<Collider*> out;
  if (!validQuery("sphere overlap", center, Vec3(0), radius)) return out;
  if (!(radius >= 0)) return out;
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(toBt(center, identity()));
  OverlapCallback cb(&probe, layerMask);
  world_->contactTest(&probe, cb);
  std::unordered_set<Collider*> seen;
  for (auto& [obj, index] : cb.hits) {
    Collider* c = colliderOf(obj, index);
    if (c && seen.insert(c).second) out.push_back(c);
  }
  return out;
}

// ---------------------------------------------------------------- facade

namespace {
PhysicsWorld& current() { return Engine::current().system<PhysicsWorld>(); }
}  // namespace

bool Physics::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask) {
  return current().raycast(origin, direction, maxDistance, layerMask, &hit);
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask) {
  return current().raycast(origin, direction, maxDistance, layerMask, nullptr);
}

std::vector<RaycastHit> Physics::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask) {
  return current().raycastAll(origin, direction, maxDistance, layerMask);
}

std::vector<Collider*> Physics::overlapSphere(const Vec3& center, float radius, int layerMask) {
  return current().overlapSphere(center, radius, layerMask);
}

Vec3 Physics::gravity() { return current().gravity(); }
void Physics::setGravity(const Vec3& g) { current().setGravity(g); }

}  // namespace engine
