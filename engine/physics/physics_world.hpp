#pragma once
// The physics world: one Bullet dynamics world per loaded scene (kept objects carried over),
// stepped once per physics step of the frame. Engine modules built on Bullet include this; game
// code uses physics.hpp.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/physics.hpp"

namespace engine {

namespace detail {

enum class OwnerKind { Collider = 1, Body = 2 };

struct ColliderState {
  Collider* owner = nullptr;
  bool registered = false;
  Rigidbody* body = nullptr;  // attached body, null when static
  // Static and trigger colliders are collision objects of their own; solid colliders of a body
  // are children of the body's shape.
  std::unique_ptr<btCollisionObject> object;
  std::unique_ptr<btCollisionShape> shape;
  // Mesh colliders keep their triangles alive for Bullet.
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  Collider::ShapeKey key{};
  bool keyTrigger = false;
  Vec3 scale{1, 1, 1};
  uint64_t stamp = 0;     // chain stamp (to the root for static colliders, to the body otherwise)
  btTransform local;      // pose relative to the body (attached solid colliders)
  size_t listIndex = 0;   // in PhysicsWorld::colliders_
  const btCollisionObject* carrier = nullptr;  // what Bullet sees of it: its own object or its body
  std::vector<uint32_t> pairs;  // its touching pairs, as places in PhysicsWorld::pairs_
  // Which physics hooks someone on its objects may want, as of hookEpoch / component counts.
  uint8_t listenMask = 0;
  bool maskStale = true;  // read again when a delivery showed one of its hooks to be empty
  size_t maskCounts[2] = {0, 0};
  // Collision filtering: the layer as last read, and the colliders it never meets.
  PhysicsWorld* world = nullptr;
  int layer = 0;
  bool badLayer = false;
  std::vector<ColliderState*> ignores;
};

struct BodyState {
  Rigidbody* owner = nullptr;
  bool registered = false;
  bool inWorld = false;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  std::vector<Collider*> solids;   // child shape i of the body's shape
  std::vector<Collider*> triggers;  // triggers riding on this body
  bool compoundShape = false;      // false: the single solid's shape is the body's shape
  uint64_t stamp = 0;
  // What was last applied to Bullet, to spot field changes.
  float mass = -1;
  bool kinematic = false;
  bool gravity = true;
  int constraints = -1;
  int ccd = -1;  // continuous collision as applied: -1 unknown, 0 off, 1 on
  size_t listIndex = 0;
  // Set before the body exists.
  Vec3 pendingVelocity{0, 0, 0};
  Vec3 pendingAngular{0, 0, 0};
  // Velocity going into the step: what an impact is measured by, before the solver stops it.
  Vec3 preStepVelocity{0, 0, 0};
};

}  // namespace detail

class PhysicsWorld : public System {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The current engine's world, or null when there is no engine or it has made no world yet:
  // for teardown paths, which must not create one.
  static PhysicsWorld* existing();

  void fixedStep(float dt) override;
  void sceneUnloading(Scene& scene) override;

  btDiscreteDynamicsWorld& world() { return *world_; }
  Vec3 gravity() const { return gravity_; }
  void setGravity(const Vec3& g);

  // Bullet actions (vehicles) built on a body: in the world while that body is, carried across
  // world changes, and never run once the body is gone.
  void addAction(btActionInterface* action, Rigidbody& body);
  void removeAction(btActionInterface* action);

  // Queries (see Physics). ignore: a body to see through (a vehicle's own chassis).
  bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, RaycastHit* hit,
               const btCollisionObject* ignore = nullptr);
  std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask);
  std::vector<Collider*> overlapSphere(const Vec3& center, float radius, int layerMask);
  // Rays test boxes and spheres exactly, other shapes with Bullet's general test; off, every ray
  // takes the general test (for comparisons).
  void setExactRayTests(bool on) { exactRays_ = on; }
  // Whether a hit on this object (and child shape) is on a layer of the mask.
  bool layerSeen(const btCollisionObject* o, int child, int mask) const;
  // Sweeps and overlaps of a convex probe (see Physics).
  bool sweep(const btConvexShape& shape, const Vec3& origin, const Quat& rotation, const Vec3& direction,
             float maxDistance, int layerMask, RaycastHit* hit);
  std::vector<Collider*> overlap(const btCollisionShape& shape, const Vec3& center, const Quat& rotation, int layerMask);

  // The layer collision matrix and pairs of colliders that never meet (see Physics).
  void ignoreLayerCollision(int a, int b, bool ignore);
  bool layersMeet(int a, int b) const { return (layerMasks_[a] >> b) & 1u; }
  void ignoreCollision(Collider& a, Collider& b, bool ignore);
  bool ignoresCollision(const Collider& a, const Collider& b) const;
  // Whether two colliders may touch: their layers meet and the pair is not ignored.
  bool meets(const detail::ColliderState& a, const detail::ColliderState& b) const;

  // The collider behind a hit on a collision object and child shape index.
  Collider* colliderOf(const btCollisionObject* object, int childIndex) const;

  // Every collider and body in the world, as the physics step sees them.
  size_t colliderCount() const { return colliders_.size(); }
  size_t bodyCount() const { return bodies_.size(); }
  // Touching pairs followed for their events: only those someone listens to.
  size_t trackedPairCount() const { return pairs_.size(); }
  // Brings colliders and bodies up to date with their transforms and fields now, as the step does.
  void synchronize();
  void synchronizeCollider(Collider& c);

  // Called by the components.
  void registerCollider(Collider& c);
  void unregisterCollider(Collider& c, bool destroying);
  void registerBody(Rigidbody& b);
  void unregisterBody(Rigidbody& b);
  void colliderDestroyed(Collider& c);

 private:
  // Pairs hold plain pointers: a collider always leaves its pairs before it goes. a is the one
  // with the smaller instance id.
  struct Pair {
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    bool entered = false;
    bool perPoint = false;  // contacts gathered point by point (bodies made of several shapes)
    bool swap = false;      // a is the manifold's second object
    uint64_t step = 0;      // last step in which the pair touched
    const btPersistentManifold* manifold = nullptr;
    std::vector<ContactPoint> contacts;  // from a's side, for perPoint pairs
    Vec3 relativeVelocity{0, 0, 0};      // b's minus a's
  };
  enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };
  struct Event {
    EventKind kind;
    Ref<Collider> a, b;
    std::vector<ContactPoint> contacts;
    Vec3 relativeVelocity{0, 0, 0};
  };

  void createWorld();
  void destroyWorld();
  // The whole Bullet world at once: nothing is taken out one by one (each removal walks every
  // pair Bullet holds). Then what left with the scene is freed.
  void dropWorld();
  // Colliders and bodies leaving with their scene stay in Bullet's world until it is dropped.
  static bool leavingWithScene(const Component& c) { return c.gameObject().scene().isUnloading(); }
  void dropCollider(detail::ColliderState& s);
  void dropBody(detail::BodyState& b);
  void installFilter();
  void castRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result, bool exact) const;
  void refilter(const btCollisionObject* carrier);
  void refilterAll();
  void refreshLayer(detail::ColliderState& s);
  static Rigidbody* nearestBody(Collider& c);
  static Rigidbody* pendingBody(Collider& c);
  void attachCollider(Collider& c);
  void detachCollider(Collider& c);
  void rebuildBodyShape(detail::BodyState& s);
  void addBodyToWorld(detail::BodyState& s);
  void removeBodyFromWorld(detail::BodyState& s);
  void applyBodyFields(detail::BodyState& s);
  void syncBodyFromTransform(detail::BodyState& s, bool force);
  void syncCollider(detail::ColliderState& s);
  void placeCollisionObject(detail::ColliderState& s);
  void writeBackBodies(float dt);
  void collectEvents();
  void endPairsOf(Collider& c, bool deliverNow);
  Pair& pairOf(Collider* first, Collider* second, bool trigger);
  void removePair(uint32_t index);
  void deliver(std::vector<Event>& events);
  // Which physics hooks someone on the collider's object or its body's object may want; brought up
  // to date for every collider as the step synchronises.
  static uint8_t listeners(Collider& c);
  static bool isActive(const Collider& c);
  void fillContacts(Pair& p, std::vector<ContactPoint>& out) const;
  void deliverOne(const Event& e);
  static Component::PhysicsHook hookOf(EventKind kind);

  Vec3 gravity_{0, -9.81f, 0};
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  // Bullet's parts of what left with its scene, kept until the world they are in is dropped.
  struct Dropped {
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
  };
  std::vector<Dropped> dropped_;

  std::vector<detail::ColliderState*> colliders_;
  std::vector<detail::BodyState*> bodies_;
  struct Action {
    btActionInterface* action;
    Ref<Rigidbody> body;
    bool inWorld = false;
  };
  void parkActions(Rigidbody& body, bool inWorld);
  std::vector<Action> actions_;
  std::vector<Pair> pairs_;  // only pairs someone listens to
  std::vector<Event> pending_;  // exits of colliders switched off between steps
  bool exactRays_ = true;
  uint32_t layerMasks_[32];
  std::unique_ptr<btOverlapFilterCallback> filter_;
  uint64_t stepCount_ = 0;

};

}  // namespace engine
