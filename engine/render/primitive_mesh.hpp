#pragma once
// Unit meshes of the primitives a MeshRenderer names, built once on the CPU.
// Every mesh spans -0.5..0.5 on each axis it fills, so the renderer scales it by the renderer's size.
// Capsule vertices carry the side of the body they belong to (-1 bottom cap, +1 top cap) so the
// caps stay round when the capsule is stretched: the shader moves each cap by half the straight part.
#include <cstdint>
#include <vector>

#include "engine/graphics/camera.hpp"

namespace engine {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  float capSide = 0;
};

struct PrimitiveMesh {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles; seen from outside each winds clockwise on screen
};

PrimitiveMesh buildPrimitiveMesh(Primitive primitive);

// Where a unit-mesh vertex ends up for a renderer of this size (the shader does the same sum).
Vec3 shapeVertex(Primitive primitive, const MeshVertex& v, const Vec3& size);

}  // namespace engine
