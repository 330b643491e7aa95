#pragma once
// Process-wide seedable random numbers with the ranges game code expects.
#include <cstdint>

#include "engine/math/math.hpp"

namespace engine {

class Random {
 public:
  static void seed(uint32_t seed);
  // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
  static int range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive].
  static float range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  static float value();
  static Vec3 insideUnitSphere();
  static Vec3 onUnitSphere();
  static Vec2 insideUnitCircle();
};

}  // namespace engine
