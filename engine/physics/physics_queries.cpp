// Ray casts and sphere overlaps against the physics world.
#include "engine/physics/physics_world_shared.hpp"

#include <algorithm>
#include <unordered_set>

namespace engine {

using namespace detail;

namespace {

// Rays are finite in Bullet; "no limit" is longer than any world we build.
constexpr float kLongestRay = 1.0e6f;

// Queries with broken numbers are refused, loudly, rather than handed to Bullet.
bool validQuery(const char* what, const Vec3& origin, const Vec3& direction, float length) {
  if (finite(origin) && finite(direction) && !std::isnan(length)) return true;
  logError("Physics ", what, " refused: its origin, direction or length is not a number");
  return false;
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

}  // namespace engine
