#pragma once
// What the client draws: cameras and primitive meshes, as plain data. Nothing here draws; the
// desktop client reads it, the simulation never depends on it.
#include "engine/core/engine.hpp"

namespace engine {

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};
  Vec3 point(float distance) const { return origin + direction * distance; }
};

// Screen points are pixels from the bottom-left corner of the screen, y up.
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float depth = 0.0f;         // the enabled camera with the greatest depth is the view
  float nearClipPlane = 0.3f;
  float farClipPlane = 2000.0f;
  Color backgroundColor{0.45f, 0.65f, 0.9f, 1.0f};

  Ray screenPointToRay(const Vec2& screenPoint, const Vec2& screenSize) const;
  // x, y in pixels; z = distance in front of the camera (negative behind it).
  Vec3 worldToScreenPoint(const Vec3& world, const Vec2& screenSize) const;
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix(float aspect) const;

  // The first active, enabled camera whose object is tagged "MainCamera".
  static Camera* main();
  // The view: the active, enabled camera with the greatest depth.
  static Camera* viewing();
};

enum class Primitive { Box, Sphere, Capsule, Cylinder, Plane };

class MeshRenderer : public Component {
 public:
  MeshRenderer() { ignorePhysicsEvents(); }
  MeshRenderer(Primitive p, Vec3 s, Color c) : primitive(p), size(s), color(c) { ignorePhysicsEvents(); }
  Primitive primitive = Primitive::Box;
  Vec3 size{1, 1, 1};     // full extents in local units, before the transform's scale
  Vec3 center{0, 0, 0};   // offset in local space
  Color color = Color::white();
};

}  // namespace engine
