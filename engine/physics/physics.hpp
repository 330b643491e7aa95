#pragma once
// The physics vocabulary game code uses: bodies, colliders, what a collision reports, and the
// scene-wide queries.
//
// Events reach every component of the collider's object and of its body's object (disabled
// components too, so a handler can switch a behaviour on in answer), in the physics part of the
// frame, once per physics step: trigger enter / stay / exit, collision enter / stay / exit. A pair
// needs a Rigidbody on at least one side (kinematic counts). A collider that is disabled or removed
// ends its pairs with an exit.
#include <vector>

#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

struct ContactPoint {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 1, 0};  // points from the other collider toward the receiver
  float separation = 0;  // negative while penetrating
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What the receiver of a collision event learns about the other side.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // its body, if any
  GameObject* gameObject = nullptr;
  std::vector<ContactPoint> contacts;
  Vec3 relativeVelocity{0, 0, 0};  // the other's velocity minus the receiver's
  Transform& transform() const { return gameObject->transform(); }
};

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float distance = 0;
  GameObject& gameObject() const { return collider->gameObject(); }
  Transform& transform() const { return collider->transform(); }
};

// A collider's layer is its object's `layer` (0 to 31); a layer mask has bit 1 << layer set for
// each layer it takes in.
inline constexpr int kAllLayers = ~0;
inline constexpr int layerBit(int layer) { return 1 << layer; }

// Queries against the current scene's physics world. Triggers and disabled colliders are never hit;
// a query sees the colliders on the layers of its mask.
struct Physics {
  static bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kAllLayers);
  static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                      int layerMask = kAllLayers);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction,
                                            float maxDistance = kInfinity, int layerMask = kAllLayers);
  // Every collider touching or inside the sphere.
  static std::vector<Collider*> overlapSphere(const Vec3& center, float radius, int layerMask = kAllLayers);
  // Every collider touching or inside the box (half its size along each of its axes).
  static std::vector<Collider*> overlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation = identity(),
                                           int layerMask = kAllLayers);
  // Every collider touching or inside the capsule round the segment from a to b.
  static std::vector<Collider*> overlapCapsule(const Vec3& a, const Vec3& b, float radius, int layerMask = kAllLayers);
  // The first collider a sphere (a capsule round the segment from a to b) meets when swept along
  // the direction; what it overlaps at the start is not reported.
  static bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance = kInfinity, int layerMask = kAllLayers);
  static bool capsuleCast(const Vec3& a, const Vec3& b, float radius, const Vec3& direction, RaycastHit& hit,
                          float maxDistance = kInfinity, int layerMask = kAllLayers);

  // The layer collision matrix: colliders on layers a and b touch (and trigger) only while their
  // layers are not ignored. Every pair of layers meets at first; the matrix lasts for the engine's
  // life, across scenes.
  static void ignoreLayerCollision(int a, int b, bool ignore = true);
  static bool getIgnoreLayerCollision(int a, int b);
  // Two colliders that never touch or trigger each other whatever their layers (a shot and the one
  // who fired it), until told otherwise or until either is destroyed. Queries are not affected.
  static void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
  static bool getIgnoreCollision(const Collider& a, const Collider& b);

  static Vec3 gravity();
  static void setGravity(const Vec3& g);
};

}  // namespace engine
