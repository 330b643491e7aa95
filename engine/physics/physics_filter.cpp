// Who may touch whom: the layer collision matrix and pairs of colliders that never meet (a shot
// and its shooter). The broadphase turns such pairs away before Bullet builds them; the children
// of a body made of several shapes are filtered child by child as Bullet meets them.
#include "engine/physics/physics_world_shared.hpp"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

namespace engine {

using namespace detail;

namespace {

// Every collider's shape names its collider; compound and probe shapes name none.
const ColliderState* ownerOf(const btCollisionShape* shape) {
  return shape ? static_cast<const ColliderState*>(shape->getUserPointer()) : nullptr;
}

bool shapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
  const ColliderState* ca = ownerOf(a);
  const ColliderState* cb = ownerOf(b);
  return !ca || !cb || !ca->world || ca->world->meets(*ca, *cb);
}

class Filter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    // A body of several shapes passes here; its children are sorted out one by one.
    return shapesMeet(static_cast<const btCollisionObject*>(p0->m_clientObject)->getCollisionShape(),
                      static_cast<const btCollisionObject*>(p1->m_clientObject)->getCollisionShape());
  }
};

bool validLayer(int layer) {
  if (layer >= 0 && layer < 32) return true;
  logError("Physics: layer ", layer, " refused; layers are 0 to 31");
  return false;
}


}  // namespace

void PhysicsWorld::installFilter() {
  if (!filter_) {
    filter_ = std::make_unique<Filter>();
    for (uint32_t& m : layerMasks_) m = ~0u;
  }
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  gCompoundChildShapePairCallback = shapesMeet;
  gCompoundCompoundChildShapePairCallback = shapesMeet;
}

bool PhysicsWorld::meets(const ColliderState& a, const ColliderState& b) const {
  if (!layersMeet(a.layer, b.layer)) return false;
  const auto& shorter = a.ignores.size() <= b.ignores.size() ? a.ignores : b.ignores;
  const ColliderState* other = &shorter == &a.ignores ? &b : &a;
  return std::find(shorter.begin(), shorter.end(), other) == shorter.end();
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
  if (!validLayer(a) || !validLayer(b)) return;
  if (layersMeet(a, b) == !ignore) return;
  const uint32_t bitA = 1u << a, bitB = 1u << b;
  if (ignore) {
    layerMasks_[a] &= ~bitB;
    layerMasks_[b] &= ~bitA;
  } else {
    layerMasks_[a] |= bitB;
    layerMasks_[b] |= bitA;
  }
  refilterAll();
}

bool PhysicsWorld::ignoresCollision(const Collider& a, const Collider& b) const {
  const auto& list = a.state_->ignores;
  return std::find(list.begin(), list.end(), b.state_.get()) != list.end();
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b || ignoresCollision(a, b) == ignore) return;
  ColliderState& sa = *a.state_;
  ColliderState& sb = *b.state_;
  if (ignore) {
    sa.ignores.push_back(&sb);
    sb.ignores.push_back(&sa);
    // A pair Bullet already holds goes now, contacts and all; it is turned away when found again.
    btBroadphaseProxy* pa = sa.carrier ? const_cast<btBroadphaseProxy*>(sa.carrier->getBroadphaseHandle()) : nullptr;
    btBroadphaseProxy* pb = sb.carrier ? const_cast<btBroadphaseProxy*>(sb.carrier->getBroadphaseHandle()) : nullptr;
    if (pa && pb) broadphase_->getOverlappingPairCache()->removeOverlappingPair(pa, pb, dispatcher_.get());
    // Whatever rested on the other must notice it is gone.
    for (const btCollisionObject* o : {sa.carrier, sb.carrier})
      if (o && !o->isStaticObject()) const_cast<btCollisionObject*>(o)->activate(true);
  } else {
    std::erase(sa.ignores, &sb);
    std::erase(sb.ignores, &sa);
    // Resting things are not paired again by themselves.
    refilter(sa.carrier);
    refilter(sb.carrier);
  }
}

void PhysicsWorld::refreshLayer(ColliderState& s) {
  int layer = s.owner->gameObject().layer;
  if (layer < 0 || layer > 31) {
    if (!s.badLayer) logError("Collider on ", s.owner->name(), " is on layer ", layer, ", not 0 to 31; it collides as layer 0");
    s.badLayer = true;
    layer = 0;
  } else {
    s.badLayer = false;
  }
  if (layer == s.layer) return;
  s.layer = layer;
  refilter(s.carrier);
}

void PhysicsWorld::refilter(const btCollisionObject* carrier) {
  if (!carrier || !carrier->getBroadphaseHandle()) return;
  auto* o = const_cast<btCollisionObject*>(carrier);
  world_->refreshBroadphaseProxy(o);
  // It and what rests on it must look again.
  struct Wake : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* p) override {
      auto* other = static_cast<btCollisionObject*>(p->m_clientObject);
      if (!other->isStaticObject()) other->activate(true);
      return true;
    }
  } wake;
  btVector3 lo, hi;
  o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
  broadphase_->aabbTest(lo, hi, wake);
}

void PhysicsWorld::refilterAll() {
  // Every proxy made again: a cost for each pair Bullet holds, so set the matrix up before a scene
  // fills.
  btCollisionObjectArray& objects = world_->getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    world_->refreshBroadphaseProxy(objects[i]);
    if (!objects[i]->isStaticObject()) objects[i]->activate(true);
  }
}

}  // namespace engine
