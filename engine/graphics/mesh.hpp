#pragma once
// Meshes as plain data (a model's parts) and the renderer of a mesh skinned to bones. The client
// uploads and draws them; the simulation never reads them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/camera.hpp"

namespace engine {

// Triangles with per-vertex normals, texture coordinates and, when skinned, up to four bones
// with weights per vertex. Vertices seen from outside wind counter-clockwise, as model files do.
struct Mesh {
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;  // as many as positions
  std::vector<Vec2> uvs;      // none, or as many as positions
  std::vector<std::array<uint16_t, 4>> joints;  // none, or as many as positions: indices into the skin's bones
  std::vector<Vec4> weights;                    // with joints, summing to 1
  std::vector<uint32_t> indices;                // triangles
  Vec3 boundsMin{0, 0, 0};
  Vec3 boundsMax{0, 0, 0};

  bool skinned() const { return !joints.empty(); }
  void computeBounds();
};

// A mesh posed by bones: each vertex follows its bones' world poses, weighted. The mesh's
// object's own pose does not move it (the bones carry the whole placement).
class SkinnedMeshRenderer : public MeshRenderer {
 public:
  std::vector<Ref<GameObject>> bones;      // in the order the mesh's joint indices name them
  std::vector<Mat4> inverseBindMatrices;  // world to each bone's space at the rest pose

  // For each bone: its world matrix times its inverse bind matrix (identity for a bone gone).
  std::vector<Mat4> jointMatrices() const;
  // Where a vertex of the mesh is in the world at the bones' current poses.
  Vec3 skinnedPosition(size_t vertex) const;
};

}  // namespace engine
