// The scene-wide queries game code calls, answered by the current engine's physics world.
#include "engine/physics/physics_world.hpp"

namespace engine {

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
