#pragma once
// Colliders: the shapes of the physics world. A collider with a Rigidbody on its own object or an
// ancestor moves with that body; without one it is static. Triggers report overlaps and never push.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/engine.hpp"

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct ColliderState;
struct ColliderStateDeleter {
  void operator()(ColliderState* s) const;
};
}  // namespace detail

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger = false;
  Vec3 center{0, 0, 0};  // offset of the shape in the object's local space
  // Static colliders marked walkable are the floor of the scene's nav mesh; the other static
  // solids are cut out of it as obstacles.
  bool walkable = false;
  int navArea = 0;  // the nav-mesh area of a walkable collider (ids from NavigationSystem::defineArea)

  // The body this collider moves with, or null for a static collider (valid while enabled).
  Rigidbody* attachedRigidbody() const;
  // World-space box around the shape as last synchronised with the world.
  void bounds(Vec3& min, Vec3& max) const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // The numbers that define the shape; a change is picked up at the next physics step.
  using ShapeKey = std::array<float, 8>;
  virtual ShapeKey shapeKey() const = 0;

 protected:
  friend class PhysicsWorld;
  friend struct detail::ColliderState;
  std::unique_ptr<detail::ColliderState, detail::ColliderStateDeleter> state_;
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
  ShapeKey shapeKey() const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  ShapeKey shapeKey() const override;
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  int direction = 1;    // axis of the capsule: 0 = X, 1 = Y, 2 = Z
  ShapeKey shapeKey() const override;
};

// An upright capsule moved by move(): it sweeps through the world and slides along what it meets
// instead of being pushed by forces. (It does not climb steps by itself: a mover that wants to
// go up a kerb moves up first.)
class CharacterController : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  float slopeLimit = 45.0f;  // degrees; steeper ground is a wall
  float skinWidth = 0.08f;

  // Moves by motion (world units), stopping at and sliding along solid colliders. Returns the
  // flags of what was touched.
  enum Flags { None = 0, Sides = 1, Above = 2, Below = 4 };
  int move(const Vec3& motion);
  bool isGrounded() const { return grounded_; }
  Vec3 velocity() const { return velocity_; }

  ShapeKey shapeKey() const override;

 private:
  bool grounded_ = false;
  Vec3 velocity_{0, 0, 0};
};

// A static triangle mesh (the floor of a city, a ramp). Only static: on a Rigidbody it is refused.
class MeshCollider : public Collider {
 public:
  std::vector<Vec3> vertices;  // local space
  std::vector<int> triangles;  // three indices per triangle
  // Call after changing vertices or triangles so the world rebuilds the shape.
  void meshChanged() { ++meshVersion_; }
  ShapeKey shapeKey() const override;

 private:
  int meshVersion_ = 0;
};

}  // namespace engine
