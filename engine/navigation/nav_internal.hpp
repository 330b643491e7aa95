#pragma once
// Pieces shared by the navigation module's files.
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/navigation/navigation.hpp"

namespace engine::nav {

constexpr int kMaxPath = 256;

// The stamp of a transform's world pose: grows whenever it or an ancestor is changed.
inline uint64_t worldStamp(const Transform& t) {
  uint64_t sum = 0, depth = 0;
  for (const Transform* p = &t; p; p = p->parent(), ++depth) sum += p->changeCount();
  return sum + (depth << 48);
}

// The nearest polygon the filter allows, searching wider until something is found or the limit
// is reached.
bool nearest(const dtNavMeshQuery& q, const dtQueryFilter& filter, const Vec3& p, float maxDistance, dtPolyRef& ref,
             float out[3]);

// 64-bit FNV-1a, for bake keys and the cache file's checksum.
struct Hash {
  uint64_t h = 1469598103934665603ull;
  void mix(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void add(const T& v) {
    mix(&v, sizeof(v));
  }
};

// Triangles of one collider (or carved obstacle) in world space.
struct Batch {
  std::vector<float> verts;
  std::vector<int> tris;
  bool walkable = false;
  unsigned char area = 0;  // Recast's area value: the nav area + 1 (0 is Recast's "not walkable")
  Vec3 min{kInfinity}, max{-kInfinity};
  void add(const Vec3& p) {
    verts.insert(verts.end(), {p.x, p.y, p.z});
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
};

// What a tile is baked with: the settings with the agent clearance the types ask for.
struct BakeParams {
  NavMeshSettings s;
  float radius = 0.5f, height = 2.0f;
};

// What the last bake was made of, kept so that tiles under carved obstacles can be baked again.
struct BakeState {
  BakeParams bp;
  std::vector<Batch> batches;
  float origin[3] = {0, 0, 0};
  float ymin = 0, ymax = 0;
  int tilesX = 0, tilesY = 0;
  std::vector<std::pair<int, int>> dirty;  // tiles waiting to be baked again, oldest first
};

}  // namespace engine::nav
