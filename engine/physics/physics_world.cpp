// The physics world's lifetime: the Bullet world made and remade per scene, gravity, and the
// actions carried across worlds.
#include "engine/physics/physics_world_shared.hpp"

namespace engine {

using namespace detail;

namespace {

Rigidbody* bodyOf(const btCollisionObject* o) {
  if (!o) return nullptr;
  if (o->getUserIndex() == int(OwnerKind::Body)) return static_cast<BodyState*>(o->getUserPointer())->owner;
  if (o->getUserIndex() == int(OwnerKind::Collider)) return static_cast<ColliderState*>(o->getUserPointer())->body;
  return nullptr;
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

}  // namespace

PhysicsWorld::PhysicsWorld() { createWorld(); }

PhysicsWorld* PhysicsWorld::existing() {
  return Engine::exists() ? Engine::current().findSystem<PhysicsWorld>() : nullptr;
}

PhysicsWorld::~PhysicsWorld() {
  dropWorld();
  // Anything still registered belongs to components that outlive us; cut them loose.
  for (ColliderState* s : colliders_) {
    s->object.reset();
    s->carrier = nullptr;
    s->registered = false;
    s->body = nullptr;
  }
  for (BodyState* s : bodies_) {
    s->inWorld = false;
    s->registered = false;
    s->solids.clear();
    s->triggers.clear();
  }
}

void PhysicsWorld::createWorld() {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<Dispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(toBt(gravity_));
  installFilter();
  // Static colliders get their boxes refreshed when they move; no need to redo thousands per step.
  world_->setForceUpdateAllAabbs(false);
}

void PhysicsWorld::dropWorld() {
  if (!world_) return;
  // Emptied from the end, each pair goes in constant time; Bullet's own teardown then frees one
  // proxy per object with no pairs left to walk.
  btOverlappingPairCache* cache = broadphase_->getOverlappingPairCache();
  btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
  while (pairs.size() > 0) {
    const btBroadphasePair& last = pairs[pairs.size() - 1];
    cache->removeOverlappingPair(last.m_pProxy0, last.m_pProxy1, dispatcher_.get());
  }
  destroyWorld();
  dropped_.clear();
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
  dropWorld();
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

}  // namespace engine
