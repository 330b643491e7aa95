#pragma once
// Pieces shared by the navigation module's files.
#include <DetourNavMeshQuery.h>

#include <cstdint>

#include "engine/core/engine.hpp"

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

}  // namespace engine::nav
