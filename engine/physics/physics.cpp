// The scene-wide queries game code calls, answered by the current engine's physics world.
#include "engine/physics/bullet_math.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

namespace {

// Looked up again on each call, so a query goes to whichever engine is current at that moment.
PhysicsWorld& current() { return Engine::current().system<PhysicsWorld>(); }

// An upright Bullet capsule turned to lie along a to b.
btCapsuleShape capsuleBetween(const Vec3& a, const Vec3& b, float radius, Quat& rotation) {
  // Bullet's capsule height leaves out the caps, so a and b are the cap centres. From (0, 0, 0) to
  // (0, 2, 0) with radius 0.5, the capsule reaches from -0.5 to 2.5 in y.
  const Vec3 axis = b - a;
  const float len = magnitude(axis);
  // Points that coincide give no axis to turn to and would divide by zero; the capsule is then
  // practically a sphere.
  rotation = len > 1e-6f ? fromToRotation(Vec3(0, 1, 0), axis / len) : identity();
  return btCapsuleShape(std::max(std::fabs(radius), 1e-4f), len);
}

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

std::vector<Collider*> Physics::overlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, int layerMask) {
  // Negative half extents count as positive, and a zero one is raised to 1e-4 so that a flat box
  // keeps some thickness.
  btBoxShape box(toBt(glm::max(glm::abs(halfExtents), Vec3(1e-4f))));
  return current().overlap(box, center, rotation, layerMask);
}

std::vector<Collider*> Physics::overlapCapsule(const Vec3& a, const Vec3& b, float radius, int layerMask) {
  Quat rotation;
  const auto capsule = capsuleBetween(a, b, radius, rotation);
  // A Bullet capsule is centred on its origin, so it is placed at the midpoint of a and b.
  return current().overlap(capsule, (a + b) * 0.5f, rotation, layerMask);
}

bool Physics::sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         int layerMask) {
  // The sign of the radius is dropped, and a radius of 0 becomes a tiny sphere instead of an empty
  // shape.
  btSphereShape sphere(std::max(std::fabs(radius), 1e-4f));
  return current().sweep(sphere, origin, identity(), direction, maxDistance, layerMask, &hit);
}

bool Physics::capsuleCast(const Vec3& a, const Vec3& b, float radius, const Vec3& direction, RaycastHit& hit,
                          float maxDistance, int layerMask) {
  Quat rotation;
  const auto capsule = capsuleBetween(a, b, radius, rotation);
  // Sweeps from the midpoint too, so the hit distance is how far the whole capsule travels, not a
  // distance from a or b.
  return current().sweep(capsule, (a + b) * 0.5f, rotation, direction, maxDistance, layerMask, &hit);
}

void Physics::ignoreLayerCollision(int a, int b, bool ignore) { current().ignoreLayerCollision(a, b, ignore); }

bool Physics::getIgnoreLayerCollision(int a, int b) {
  // A layer outside 0 to 31 is reported as not ignored, without asking the world.
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !current().layersMeet(a, b);
}

void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) { current().ignoreCollision(a, b, ignore); }

bool Physics::getIgnoreCollision(const Collider& a, const Collider& b) { return current().ignoresCollision(a, b); }

Vec3 Physics::gravity() { return current().gravity(); }
void Physics::setGravity(const Vec3& g) { current().setGravity(g); }

}  // namespace engine
