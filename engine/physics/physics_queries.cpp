// Ray casts, sweeps and overlaps against the physics world.
//
// Rays walk the broadphase themselves: boxes and spheres (the city, the cars' chassis, props) get
// an exact slab or quadratic test instead of Bullet's general convex cast, which iterates towards
// the surface; every other shape goes through Bullet's own test.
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

bool onLayer(int mask, int layer) { return mask == kAllLayers || ((mask >> layer) & 1) != 0; }

// The collider a collision object carries alone, or null for a body of several shapes.
const ColliderState* soleCollider(const btCollisionObject* o) {
  return static_cast<const ColliderState*>(o->getCollisionShape()->getUserPointer());
}

// Whether a query with this mask may see the object at all: solid, not the one to look through,
// and on a layer of the mask (a body of several shapes is sorted out child by child).
bool maySee(const btCollisionObject* o, int mask, const btCollisionObject* ignore) {
  if (o == ignore || !o->hasContactResponse()) return false;
  const ColliderState* s = soleCollider(o);
  return !s || onLayer(mask, s->layer);
}

int childOf(const btCollisionWorld::LocalRayResult& r) { return r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1; }

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const PhysicsWorld& w, const btVector3& from, const btVector3& to, int mask, const btCollisionObject* ignore)
      : ClosestRayResultCallback(from, to), world_(w), mask_(mask), ignore_(ignore) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return maySee(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_, ignore_);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    if (!world_.layerSeen(r.m_collisionObject, childOf(r), mask_)) return m_closestHitFraction;
    child = childOf(r);
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  const PhysicsWorld& world_;
  int mask_;
  const btCollisionObject* ignore_;
  int child = -1;
};

struct AllRayCallback : btCollisionWorld::AllHitsRayResultCallback {
  AllRayCallback(const PhysicsWorld& w, const btVector3& from, const btVector3& to, int mask)
      : AllHitsRayResultCallback(from, to), world_(w), mask_(mask) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return maySee(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_, nullptr);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    if (!world_.layerSeen(r.m_collisionObject, childOf(r), mask_)) return m_closestHitFraction;
    children.push_back(childOf(r));
    return AllHitsRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  const PhysicsWorld& world_;
  int mask_;
  std::vector<int> children;
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const PhysicsWorld& w, const btVector3& from, const btVector3& to, int mask)
      : ClosestConvexResultCallback(from, to), world_(w), mask_(mask) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return maySee(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_, nullptr);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const int c = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    if (!world_.layerSeen(r.m_hitCollisionObject, c, mask_)) return m_closestHitFraction;
    child = c;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  const PhysicsWorld& world_;
  int mask_;
  int child = -1;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const PhysicsWorld& w, const btCollisionObject* probe, int mask) : world_(w), probe_(probe), mask_(mask) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return maySee(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_, probe_);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > 0) return 0;
    const bool firstIsProbe = w0->getCollisionObject() == probe_;
    const btCollisionObject* o = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
    const int child = firstIsProbe ? index1 : index0;
    if (world_.layerSeen(o, child, mask_)) hits.push_back({o, child});
    return 0;
  }
  const PhysicsWorld& world_;
  const btCollisionObject* probe_;
  int mask_;
  std::vector<std::pair<const btCollisionObject*, int>> hits;
};

// The exact entry of the segment from + t (to - from), t in [0, 1], into a box centred on the
// origin of its own frame. Returns the fraction, or a negative number for a miss (a segment that
// starts inside does not hit, as with Bullet's own test).
float rayBox(const btVector3& from, const btVector3& to, const btVector3& half, btVector3& normal) {
  const btVector3 d = to - from;
  float enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (from[i] < -half[i] || from[i] > half[i]) return -1;
      continue;
    }
    const float inv = 1.0f / d[i];
    float t0 = (-half[i] - from[i]) * inv;
    float t1 = (half[i] - from[i]) * inv;
    float s = -1;  // going up the axis, the ray enters through the low face
    if (t0 > t1) {
      std::swap(t0, t1);
      s = 1;
    }
    if (t0 > enter) {
      enter = t0;
      axis = i;
      sign = s;
    }
    leave = std::min(leave, t1);
  }
  if (axis < 0 || enter > leave || enter <= 0 || enter > 1) return -1;  // from inside or on the surface: no hit
  normal = btVector3(0, 0, 0);
  normal[axis] = sign;
  return enter;
}

// The same for a sphere of radius r centred on the origin.
float raySphere(const btVector3& from, const btVector3& to, float r, btVector3& normal) {
  const btVector3 d = to - from;
  const float a = d.length2();
  const float b = from.dot(d);
  const float c = from.length2() - r * r;
  if (a <= 0 || c <= 0) return -1;  // no length, or starting inside
  const float disc = b * b - a * c;
  if (disc < 0) return -1;
  const float t = (-b - std::sqrt(disc)) / a;
  if (t < 0 || t > 1) return -1;
  normal = (from + d * t) / r;
  return t;
}

// The broadphase walk of a ray, as Bullet's own, with the exact tests where the shape allows.
struct RayWalk : btBroadphaseRayCallback {
  RayWalk(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
      : from_(from), to_(to), result_(result) {
    fromTrans_.setIdentity();
    fromTrans_.setOrigin(from);
    toTrans_.setIdentity();
    toTrans_.setOrigin(to);
    const btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    if (result_.m_closestHitFraction == 0) return false;
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result_.needsCollision(o->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = o->getCollisionShape();
    const int type = shape->getShapeType();
    if (type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE) {
      const btTransform inv = o->getWorldTransform().inverse();
      const btVector3 a = inv * from_;
      const btVector3 b = inv * to_;
      btVector3 n;
      const float t = type == BOX_SHAPE_PROXYTYPE
                          ? rayBox(a, b, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), n)
                          : raySphere(a, b, static_cast<const btSphereShape*>(shape)->getRadius(), n);
      if (t >= 0 && t < result_.m_closestHitFraction) {
        btCollisionWorld::LocalRayResult r(o, nullptr, o->getWorldTransform().getBasis() * n, t);
        result_.addSingleResult(r, true);
      }
      return true;
    }
    btCollisionWorld::rayTestSingle(fromTrans_, toTrans_, o, shape, o->getWorldTransform(), result_);
    return true;
  }
  btVector3 from_, to_;
  btTransform fromTrans_, toTrans_;
  btCollisionWorld::RayResultCallback& result_;
};

}  // namespace

bool PhysicsWorld::layerSeen(const btCollisionObject* o, int child, int mask) const {
  if (mask == kAllLayers) return true;
  const Collider* c = colliderOf(o, child);
  return c && onLayer(mask, c->state_->layer);
}

void PhysicsWorld::castRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result,
                           bool exact) const {
  if (!exact) {
    world_->rayTest(from, to, result);
    return;
  }
  RayWalk walk(from, to, result);
  broadphase_->rayTest(from, to, walk);
}

namespace {

// A query's segment: refused for broken numbers, empty for no direction or no length.
struct Segment {
  Vec3 origin, end;
  float length = 0;
  bool make(const char* what, const Vec3& o, const Vec3& direction, float maxDistance) {
    if (!validQuery(what, o, direction, maxDistance)) return false;
    const Vec3 dir = normalized(direction);
    if (sqrMagnitude(dir) == 0 || !(maxDistance > 0)) return false;
    length = std::min(maxDistance, kLongestRay);
    origin = o;
    end = o + dir * length;
    return true;
  }
};

RaycastHit hitOn(Collider& c, const btVector3& point, const btVector3& normal, float distance) {
  RaycastHit h;
  h.collider = &c;
  h.rigidbody = c.attachedRigidbody();
  h.point = fromBt(point);
  h.normal = normalized(fromBt(normal));
  h.distance = distance;
  return h;
}

}  // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, RaycastHit* hit,
                           const btCollisionObject* ignore) {
  Segment seg;
  if (!seg.make("ray cast", origin, direction, maxDistance)) return false;
  RayCallback cb(*this, toBt(seg.origin), toBt(seg.end), layerMask, ignore);
  castRay(toBt(seg.origin), toBt(seg.end), cb, exactRays_);
  Collider* c = cb.hasHit() ? colliderOf(cb.m_collisionObject, cb.child) : nullptr;
  if (c && hit) *hit = hitOn(*c, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * seg.length);
  return c != nullptr;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 int layerMask) {
  std::vector<RaycastHit> out;
  Segment seg;
  if (!seg.make("ray cast", origin, direction, maxDistance)) return out;
  AllRayCallback cb(*this, toBt(seg.origin), toBt(seg.end), layerMask);
  castRay(toBt(seg.origin), toBt(seg.end), cb, exactRays_);
  for (int i = 0; i < cb.m_collisionObjects.size(); ++i)
    if (Collider* c = colliderOf(cb.m_collisionObjects[i], cb.children[static_cast<size_t>(i)]))
      out.push_back(hitOn(*c, cb.m_hitPointWorld[i], cb.m_hitNormalWorld[i], cb.m_hitFractions[i] * seg.length));
  std::sort(out.begin(), out.end(), [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
  return out;
}

bool PhysicsWorld::sweep(const btConvexShape& shape, const Vec3& origin, const Quat& rotation, const Vec3& direction,
                         float maxDistance, int layerMask, RaycastHit* hit) {
  Segment seg;
  if (!seg.make("sweep", origin, direction, maxDistance) || !finite(rotation)) return false;
  SweepCallback cb(*this, toBt(seg.origin), toBt(seg.end), layerMask);
  world_->convexSweepTest(&shape, toBt(seg.origin, rotation), toBt(seg.end, rotation), cb, 0);
  Collider* c = cb.hasHit() ? colliderOf(cb.m_hitCollisionObject, cb.child) : nullptr;
  if (c && hit) *hit = hitOn(*c, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * seg.length);
  return c != nullptr;
}

std::vector<Collider*> PhysicsWorld::overlap(const btCollisionShape& shape, const Vec3& center, const Quat& rotation,
                                             int layerMask) {
  std::vector<Collider*> out;
  if (!validQuery("overlap", center, Vec3(0), 0) || !finite(rotation)) return out;
  btCollisionObject probe;
  probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
  probe.setWorldTransform(toBt(center, rotation));
  OverlapCallback cb(*this, &probe, layerMask);
  world_->contactTest(&probe, cb);
  std::unordered_set<Collider*> seen;
  for (auto& [obj, index] : cb.hits) {
    Collider* c = colliderOf(obj, index);
    if (c && seen.insert(c).second) out.push_back(c);
  }
  return out;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& center, float radius, int layerMask) {
  if (!validQuery("sphere overlap", center, Vec3(0), radius) || !(radius >= 0)) return {};
  btSphereShape sphere(std::max(radius, 1e-4f));
  return overlap(sphere, center, identity(), layerMask);
}

}  // namespace engine
