/*
 * Ties collider components to the physics world and moves the character controller through it.
 * Enabling a collider registers it, while disabling or destroying it reports that only to a world
 * that still exists. Each shape type packs its dimensions into eight floats, so that a changed
 * shape shows as a changed key. The link to the world is held in state_, which bounds(),
 * attachedRigidbody() and the controller's sweep all read.
 */
#include "engine/physics/collider.hpp"

#include "engine/physics/bullet_math.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

namespace detail {
// The ignore lists are mutual, so s is erased from each partner's list before it is freed;
// otherwise those lists would keep a dangling pointer.
void ColliderStateDeleter::operator()(ColliderState* s) const {
  // The colliders it was never to meet forget it.
  for (ColliderState* other : s->ignores) std::erase(other->ignores, s);
  delete s;
}
}  // namespace detail

Collider::Collider() : state_(new detail::ColliderState) {
  state_->owner = this;
  ignorePhysicsEvents();
}

Collider::~Collider() {
  // A collider never enabled, or one whose world is already gone, has nothing to leave.
  if (state_->registered)
    if (PhysicsWorld* w = PhysicsWorld::existing()) w->unregisterCollider(*this, true);
}

Rigidbody* Collider::attachedRigidbody() const { return state_->registered ? state_->body : nullptr; }

// Falls back in two stages. With a collision object the box follows the object's own transform,
// which may differ from the component's. With only a shape it is placed from the component's
// transform, and with neither, min and max both stay at the position, a box of no size.
void Collider::bounds(Vec3& min, Vec3& max) const {
  min = max = transform().position();
  btVector3 lo, hi;
  if (state_->object && state_->shape) {
    state_->shape->getAabb(state_->object->getWorldTransform(), lo, hi);
  } else if (state_->shape) {
    state_->shape->getAabb(toBt(transform().transformPoint(center), transform().rotation()), lo, hi);
  } else {
    return;
  }
  min = fromBt(lo);
  max = fromBt(hi);
}

void Collider::onEnable() { Engine::current().system<PhysicsWorld>().registerCollider(*this); }

void Collider::onDisable() {
  if (PhysicsWorld* w = PhysicsWorld::existing()) w->unregisterCollider(*this, gameObject().isDestroying());
}

void Collider::onDestroy() {
  if (PhysicsWorld* w = PhysicsWorld::existing()) w->colliderDestroyed(*this);
}

Collider::ShapeKey BoxCollider::shapeKey() const {
  return {center.x, center.y, center.z, size.x, size.y, size.z, 0, 0};
}

Collider::ShapeKey SphereCollider::shapeKey() const { return {center.x, center.y, center.z, radius, 0, 0, 0, 0}; }

Collider::ShapeKey CapsuleCollider::shapeKey() const {
  return {center.x, center.y, center.z, radius, height, static_cast<float>(direction), 0, 0};
}

Collider::ShapeKey CharacterController::shapeKey() const {
  return {center.x, center.y, center.z, radius, height, 0, 0, 0};
}

// Only the counts and the version enter the key, so moving a vertex in place leaves it unchanged
// until meshChanged() is called.
Collider::ShapeKey MeshCollider::shapeKey() const {
  return {center.x,
          center.y,
          center.z,
          static_cast<float>(vertices.size()),
          static_cast<float>(triangles.size()),
          static_cast<float>(meshVersion_),
          0,
          0};
}

// ---------------------------------------------------------------- character controller

namespace {
// The nearest solid hit of a sweep, seeing through triggers, the mover itself and surfaces it is
// already leaving (so a capsule resting on the ground can still walk off it).
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self)
      : ClosestConvexResultCallback(from, to), self_(self), dir_((to - from).normalized()) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (obj == self_ || !obj->hasContactResponse()) return false;
    return ClosestConvexResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Returning without the base call leaves the closest hit as it was. Level motion over a floor
    // with normal (0, 1, 0) gives a dot product of 0 and is skipped; straight down gives -1 and is
    // kept.
    if (n.dot(dir_) > -1e-4f) return 1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  const btCollisionObject* self_;
  btVector3 dir_;
};
}  // namespace

int CharacterController::move(const Vec3& motion) {
  PhysicsWorld& w = Engine::current().system<PhysicsWorld>();
  const Vec3 start = transform().transformPoint(center);
  Vec3 pos = start;
  Vec3 remaining = motion;
  int flags = None;
  // The swept capsule is thinner than the real one by the skin: the defaults give radius 0.42 and
  // a cylinder of 1. A height under twice the radius leaves a cylinder of 0, which is a sphere.
  const float r = std::max(0.01f, radius - skinWidth);
  const float cylinder = std::max(0.0f, height - 2 * radius);
  btCapsuleShape capsule(r, cylinder);
  const float groundCos = std::cos(slopeLimit * kDeg2Rad);
  const btCollisionObject* self = state_->object.get();
  for (int i = 0; i < 4 && sqrMagnitude(remaining) > 1e-10f; ++i) {
    const btTransform from = toBt(pos, identity());
    const btTransform to = toBt(pos + remaining, identity());
    SweepCallback cb(from.getOrigin(), to.getOrigin(), self);
    // Without a sweep the callback has no hit, so an unregistered or inactive controller moves the
    // full distance unhindered.
    if (state_->registered && isActiveAndEnabled()) w.world().convexSweepTest(&capsule, from, to, cb, 0);
    if (!cb.hasHit()) {
      pos += remaining;
      break;
    }
    const float len = magnitude(remaining);
    const Vec3 dir = remaining / len;
    // Stops half a skin before the surface: a length of 1, a hit at 0.5 and a skin of 0.08 give
    // 0.46. The clamp keeps a very near hit from moving it backwards.
    const float travel = std::max(0.0f, cb.m_closestHitFraction * len - skinWidth * 0.5f);
    pos += dir * travel;
    const Vec3 n = normalized(fromBt(cb.m_hitNormalWorld));
    if (n.y >= groundCos) flags |= Below;
    else if (n.y <= -0.7f) flags |= Above;
    else flags |= Sides;
    remaining = dir * (len - travel);
    // Takes out the part that runs into the surface, and the next pass sweeps what is left. On a
    // flat floor (1, -1, 0) becomes (1, 0, 0).
    remaining -= n * glm::dot(remaining, n);
  }
  // Grounded describes this call alone. Since level motion skips a flat floor, the motion needs a
  // downward part to find it.
  grounded_ = (flags & Below) != 0;
  const Vec3 delta = pos - start;
  // Adds the difference because pos is the capsule's centre, which center may offset from the
  // object's position.
  transform().setPosition(transform().position() + delta);
  const float dt = Engine::current().deltaTime();
  velocity_ = dt > 0 ? delta / dt : Vec3(0);
  if (state_->registered) w.synchronizeCollider(*this);
  return flags;
}

}  // namespace engine
