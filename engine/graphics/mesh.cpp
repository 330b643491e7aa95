/*
 * Computes a mesh's bounding box and poses skinned vertices on the CPU. skinnedPosition rebuilds
 * every joint matrix through jointMatrices on each call, so its cost grows with the bone count.
 */
#include "engine/graphics/mesh.hpp"

namespace engine {

void Mesh::computeBounds() {
  if (positions.empty()) {
    boundsMin = boundsMax = Vec3(0);
    return;
  }
  // Starting from a real vertex keeps the origin out of the box unless the mesh reaches it.
  boundsMin = boundsMax = positions.front();
  for (const Vec3& p : positions) {
    boundsMin = glm::min(boundsMin, p);
    boundsMax = glm::max(boundsMax, p);
  }
}

std::vector<Mat4> SkinnedMeshRenderer::jointMatrices() const {
  std::vector<Mat4> out(bones.size(), Mat4(1.0f));
  for (size_t i = 0; i < bones.size(); ++i) {
    GameObject* bone = bones[i].get();
    if (!bone) continue;
    const Mat4 inverseBind = i < inverseBindMatrices.size() ? inverseBindMatrices[i] : Mat4(1.0f);
    out[i] = bone->transform().localToWorldMatrix() * inverseBind;
  }
  return out;
}

Vec3 SkinnedMeshRenderer::skinnedPosition(size_t vertex) const {
  if (!mesh || vertex >= mesh->positions.size()) return Vec3(0);
  const Vec4 p(mesh->positions[vertex], 1.0f);
  if (vertex >= mesh->joints.size() || vertex >= mesh->weights.size()) return Vec3(p);
  const std::vector<Mat4> joints = jointMatrices();
  Vec4 sum(0);
  for (int k = 0; k < 4; ++k) {
    const size_t j = mesh->joints[vertex][k];
    const float w = mesh->weights[vertex][k];
    // Half weights on joints that carry the vertex to x = 2 and x = 4 give x = 3. A joint index
    // past the bones is skipped and its weight is not shared out.
    if (w != 0 && j < joints.size()) sum += w * (joints[j] * p);
  }
  return Vec3(sum);
}

}  // namespace engine
