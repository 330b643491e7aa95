#pragma once
// What the client draws: cameras, primitives and meshes, as plain data. Nothing here draws; the
// desktop client reads it, the simulation never depends on it.
#include <memory>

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
  // Seen without perspective (a map): orthographicSize is half the height in view, in metres.
  bool orthographic = false;
  float orthographicSize = 50.0f;
  // Drawn only into the widgets that show it (a minimap's box), never as the view.
  bool inset = false;

  Ray screenPointToRay(const Vec2& screenPoint, const Vec2& screenSize) const;
  // x, y in pixels; z = distance in front of the camera (negative behind it).
  Vec3 worldToScreenPoint(const Vec3& world, const Vec2& screenSize) const;
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix(float aspect) const;

  // The first active, enabled camera whose object is tagged "MainCamera".
  static Camera* main();
  // The view: the active, enabled camera with the greatest depth (insets aside).
  static Camera* viewing();
};

enum class Primitive { Box, Sphere, Capsule, Cylinder, Plane };

// How a surface takes light.
enum class Surface {
  Lit,     // sun, sky light, shadows and fog; blended when the colour's alpha is below 1
  Unlit,   // its colour as it stands (lamps, screens), still fogged
  // A glowing marker: unlit, both sides, added onto what is behind it, tested against the depth
  // but never writing it, brightest at its silhouette and faded out close to the eye, so it reads
  // as a ring or a beam from outside and never tints the screen from inside.
  Marker,
};

struct Mesh;
class Texture;

// A primitive, or a mesh when one is set (a model's part); its look is the fields below.
class MeshRenderer : public Component {
 public:
  MeshRenderer() { ignorePhysicsEvents(); }
  MeshRenderer(Primitive p, Vec3 s, Color c) : primitive(p), size(s), color(c) { ignorePhysicsEvents(); }
  Primitive primitive = Primitive::Box;
  Vec3 size{1, 1, 1};     // full extents in local units, before the transform's scale
  Vec3 center{0, 0, 0};   // offset in local space
  Color color = Color::white();  // the base colour, times the texture's
  // Drawn in place of the primitive when set, at the object's pose (size and center then unused).
  std::shared_ptr<const Mesh> mesh;
  std::shared_ptr<const Texture> texture;
  bool doubleSided = false;  // open sheets of a mesh (primitive planes always are)
  // Light the surface gives off whatever shines on it (rgb; a is ignored).
  Color emission{0, 0, 0, 1};
  Surface surface = Surface::Lit;
  bool castShadows = true;
};

}  // namespace engine
