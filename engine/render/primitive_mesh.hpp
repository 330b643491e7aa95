#pragma once
// Unit meshes of the primitives a MeshRenderer names, built once on the CPU.
// Every mesh spans -0.5..0.5 on each axis it fills, so the renderer scales it by the renderer's size.
// Capsule vertices carry the side of the body they belong to (-1 bottom cap, +1 top cap) so the
// caps stay round when the capsule is stretched: the shader moves each cap by half the straight part.
#include <array>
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

// Round primitives go round in `slices` steps (a multiple of 4; spheres and capsules take half as
// many rings); the renderer keeps a set for each level of detail, the finest first.
inline constexpr int kFineSlices = 24;
inline constexpr std::array<int, 3> kDetailSlices = {kFineSlices, 12, 8};
PrimitiveMesh buildPrimitiveMesh(Primitive primitive, int slices = kFineSlices);

// Where a unit-mesh vertex ends up for a renderer of this size (the shader does the same sum).
Vec3 shapeVertex(Primitive primitive, const MeshVertex& v, const Vec3& size);

}  // namespace engine
