// Touching pairs found after each step and the trigger and collision events delivered for them.
#include "engine/physics/physics_world_shared.hpp"

#include <algorithm>

namespace engine {

using namespace detail;

namespace {

// Contacts closer than this count as touching.
constexpr float kTouchDistance = 0.01f;
// The sum of the six hook bits 1, 2, 4, 8, 16 and 32, the same bits that listeners() tries one by
// one.
constexpr uint8_t kAllHooks = 63;

}  // namespace

// A collider without a carrier counts as inactive, which lets collectEvents() treat it as resting.
bool PhysicsWorld::isActive(const Collider& c) {
  const btCollisionObject* o = c.state_->carrier;
  return o && o->isActive();
}

// Caches which hooks the collider's object and its body's object want. The mask is rebuilt when it
// is marked stale or a component count differs, so a change that leaves both counts the same shows
// only through maskStale.
uint8_t PhysicsWorld::listeners(Collider& c) {
  ColliderState& s = *c.state_;
  // The second slot stays null when the body sits on the collider's own object, so its components
  // are not gone through twice.
  GameObject* objects[2] = {&c.gameObject(), s.body && &s.body->gameObject() != &c.gameObject() ? &s.body->gameObject() : nullptr};
  const size_t counts[2] = {objects[0]->components().size(), objects[1] ? objects[1]->components().size() : 0};
  if (!s.maskStale && counts[0] == s.maskCounts[0] && counts[1] == s.maskCounts[1]) return s.listenMask;
  uint8_t mask = 0;
  for (GameObject* g : objects) {
    if (!g || !g->activeInHierarchy() || g->isDestroying()) continue;
    for (const auto& comp : g->components())
      for (uint8_t h = 1; h <= 32; h <<= 1)
        if (comp->wantsPhysicsHook(static_cast<Component::PhysicsHook>(h))) mask |= h;
  }
  s.listenMask = mask & kAllHooks;
  s.maskStale = false;
  s.maskCounts[0] = counts[0];
  s.maskCounts[1] = counts[1];
  return s.listenMask;
}

void PhysicsWorld::fillContacts(Pair& p, std::vector<ContactPoint>& out) const {
  // Per-point pairs gathered their contacts during collection, since one manifold can hold points
  // of several pairs. Other pairs read the manifold only now, which saves the copying when nobody
  // wants the event.
  if (p.perPoint || !p.manifold) {
    out = p.contacts;
    return;
  }
  out.clear();
  for (int i = 0; i < p.manifold->getNumContacts(); ++i) {
    const btManifoldPoint& pt = p.manifold->getContactPoint(i);
    // A manifold can hold points that are near but not touching: a distance of 0.02 is dropped,
    // while -0.005 is a penetration and is kept.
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

PhysicsWorld::Pair& PhysicsWorld::pairOf(Collider* first, Collider* second, bool trigger) {
  // Looking for second in b is enough, because collectEvents() puts the collider with the lower
  // instance id first. A new pair is listed with both colliders, so either one can end it later.
  for (uint32_t i : first->state_->pairs)
    if (pairs_[i].b == second) return pairs_[i];
  const auto index = static_cast<uint32_t>(pairs_.size());
  Pair& p = pairs_.emplace_back();
  p.a = first;
  p.b = second;
  p.trigger = trigger;
  first->state_->pairs.push_back(index);
  second->state_->pairs.push_back(index);
  return p;
}

// Removes in constant time by moving the last pair into the gap. With five pairs, removing 1 puts
// pair 4 there, and both its colliders then list 1 instead of 4. Indices kept elsewhere can go out
// of date.
void PhysicsWorld::removePair(uint32_t index) {
  // Must come before the move, which overwrites the two colliders this slot names.
  for (Collider* c : {pairs_[index].a, pairs_[index].b}) std::erase(c->state_->pairs, index);
  const auto last = static_cast<uint32_t>(pairs_.size() - 1);
  if (index != last) {
    pairs_[index] = std::move(pairs_[last]);
    for (Collider* c : {pairs_[index].a, pairs_[index].b}) std::replace(c->state_->pairs.begin(), c->state_->pairs.end(), last, index);
  }
  pairs_.pop_back();
}

// Works in two passes. The first goes through the manifolds and stamps each touching pair with the
// current step; the second compares stamps to tell enter, stay and exit. Handlers run only after
// both, so what they change cannot disturb the loops.
void PhysicsWorld::collectEvents() {
  ++stepCount_;
  // Exits held back by endPairsOf() go first, ahead of the events of this step.
  std::vector<Event> events = std::move(pending_);
  pending_.clear();

  const int manifolds = dispatcher_->getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* man = dispatcher_->getManifoldByIndexInternal(m);
    const int n = man->getNumContacts();
    if (n == 0) continue;
    const btCollisionObject* oa = man->getBody0();
    const btCollisionObject* ob = man->getBody1();
    // Nothing moved between two resting things: their pair carries over below untouched. And
    // contacts no one on either side listens to are not followed at all.
    if ((!oa->isActive() && !ob->isActive()) || (oa->getUserIndex2() | ob->getUserIndex2()) == 0) continue;
    const bool trigger = !oa->hasContactResponse() || !ob->hasContactResponse();
    // A trigger needs real contact, a distance of 0 or less, while solids touch up to a gap of
    // 0.01.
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
      // Pairs no one on either side listens to are not kept at all.
      if (!ca->state_->listenMask && !cb->state_->listenMask) {
        // Without child indices each point of the manifold names the same two colliders, so the
        // remaining points cannot give another answer.
        if (!perPoint) break;
        continue;
      }
      // Ordering by instance id gives two colliders a single pair whichever way round Bullet lists
      // them; swap remembers the reversal so that normals can be turned to match.
      const bool swap = ca->instanceId() > cb->instanceId();
      Collider* first = swap ? cb : ca;
      Collider* second = swap ? ca : cb;
      Pair* pair = last && last->a == first && last->b == second ? last : &pairOf(first, second, trigger);
      if (pair != last) {
        // Only the first touch in a step resets the pair. Later manifolds of the same two
        // colliders keep its manifold and velocity, and per-point contacts add to the list.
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
            // Second minus first, with a missing body counted as still. If first falls at (0, -5,
            // 0) onto a static second, the result is (0, 5, 0).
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

  // The index moves on only when a pair is kept, because removePair() puts a different pair into
  // slot i.
  for (uint32_t i = 0; i < pairs_.size();) {
    Pair& p = pairs_[i];
    if (p.step != stepCount_ && !isActive(*p.a) && !isActive(*p.b)) {
      // Both at rest: the pair goes on. Resting contacts report no stay (as sleeping bodies do
      // elsewhere); a trigger's stay keeps coming every step.
      p.step = stepCount_;
      if (!p.trigger && p.entered) {
        ++i;
        continue;
      }
    }
    // Either side's interest is enough to create the event; deliverOne() later picks out the
    // components that want it.
    const uint8_t wanted = p.a->state_->listenMask | p.b->state_->listenMask;
    if (p.step != stepCount_) {
      const auto hook = p.trigger ? Component::TriggerExitHook : Component::CollisionExitHook;
      // An exit carries no contacts and no velocity, as the touch is already over.
      if (p.entered && (wanted & hook)) events.push_back({p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, p.a, p.b, {}, {}});
      removePair(i);
      continue;
    }
    const EventKind kind = p.trigger ? (p.entered ? EventKind::TriggerStay : EventKind::TriggerEnter)
                                     : (p.entered ? EventKind::CollisionStay : EventKind::CollisionEnter);
    // Set even when nobody wants the enter event, so the next step counts as a stay and the pair's
    // end as an exit.
    p.entered = true;
    if (wanted & hookOf(kind)) {
      Event e{kind, p.a, p.b, {}, p.relativeVelocity};
      // A solid pair gets here only with this step's stamp from the first pass, so the manifold it
      // points to is current.
      if (!p.trigger) fillContacts(p, e.contacts);
      events.push_back(std::move(e));
    }
    ++i;
  }
  deliver(events);
}

void PhysicsWorld::endPairsOf(Collider& c, bool deliverNow) {
  if (c.state_->pairs.empty()) return;
  std::vector<Event> events;
  // Highest place first: removing one moves the last pair into its place, never one of these.
  std::vector<uint32_t> mine = c.state_->pairs;
  // Sorts a copy, because removePair() erases from the collider's own list while this loop runs.
  std::sort(mine.rbegin(), mine.rend());
  for (uint32_t i : mine) {
    const Pair& p = pairs_[i];
    // Only pairs that were reported as entered are reported as left.
    if (p.entered) events.push_back({p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, p.a, p.b, {}, {}});
    removePair(i);
  }
  // Events that are not delivered now wait in pending_ for the next collectEvents().
  if (deliverNow) deliver(events);
  else pending_.insert(pending_.end(), std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
}

void PhysicsWorld::deliver(std::vector<Event>& events) {
  for (const Event& e : events) deliverOne(e);
}

Component::PhysicsHook PhysicsWorld::hookOf(EventKind kind) {
  switch (kind) {
    case EventKind::TriggerEnter: return Component::TriggerEnterHook;
    case EventKind::TriggerStay: return Component::TriggerStayHook;
    case EventKind::TriggerExit: return Component::TriggerExitHook;
    case EventKind::CollisionEnter: return Component::CollisionEnterHook;
    case EventKind::CollisionStay: return Component::CollisionStayHook;
    default: return Component::CollisionExitHook;
  }
}

void PhysicsWorld::deliverOne(const Event& e) {
  Collider* a = e.a.get();
  Collider* b = e.b.get();
  // An earlier handler may have destroyed either collider; the event is then dropped for both
  // sides.
  if (!a || !b) return;
  // The receivers on one side: the collider's object, and its body's object when that differs.
  auto sides = [](Collider* c, GameObject* out[2]) {
    out[0] = &c->gameObject();
    Rigidbody* r = c->attachedRigidbody();
    out[1] = r && &r->gameObject() != out[0] ? &r->gameObject() : nullptr;
  };
  const Component::PhysicsHook hook = hookOf(e.kind);
  bool learned = false;
  auto each = [&](GameObject* objects[2], auto&& fn) {
    for (int k = 0; k < 2; ++k) {
      GameObject* g = objects[k];
      // Checked at delivery, not at collection, since a handler that ran before may have switched
      // this object off or begun destroying it.
      if (!g || !g->activeInHierarchy() || g->isDestroying() || g->scene().isUnloading()) continue;
      Ref<GameObject> keep(g);
      // By index and by reference: a handler may add components or remove objects.
      for (size_t i = 0; keep && i < g->components().size(); ++i) {
        Component& c = *g->components()[i];
        if (!c.wantsPhysicsHook(hook)) continue;
        fn(c);
        // The component wanted the hook just before the call. If it no longer does afterwards, the
        // cached masks are out of date.
        learned = learned || !c.wantsPhysicsHook(hook);
      }
    }
  };
  GameObject* sideA[2];
  GameObject* sideB[2];
  sides(a, sideA);
  sides(b, sideB);
  Ref<Collider> ra(a), rb(b);
  // A hook found empty narrows what the two colliders' objects listen to.
  struct Relearn {
    Ref<Collider>& a;
    Ref<Collider>& b;
    bool& learned;
    // Runs on every way out, including the early returns of the trigger cases. The masks are only
    // marked here and rebuilt by listeners(), and a collider destroyed by a handler is skipped.
    ~Relearn() {
      if (!learned) return;
      if (a) a->state_->maskStale = true;
      if (b) b->state_->maskStale = true;
    }
  } relearn{ra, rb, learned};
  switch (e.kind) {
    case EventKind::TriggerEnter:
      // The other collider is tested before each component's call, because the component before it
      // may have destroyed that collider.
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
  // Builds one side's view. With flip, a normal of (0, 1, 0) becomes (0, -1, 0) and the velocity
  // changes sign too, so both again run from the other side toward the receiver.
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
  // Both views are built before any handler runs, while a and b still exist. They hold plain
  // pointers, so the checks of ra and rb below guard their use.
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

}  // namespace engine
