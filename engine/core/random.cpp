/*
 * Draws every number from one process-wide generator with a fixed starting seed, so the same draws
 * in the same order repeat from run to run.
 */
#include "engine/core/random.hpp"

#include <random>

namespace engine {
namespace {
std::mt19937& generator() {
  static std::mt19937 g(5489u);
  return g;
}
}  // namespace

void Random::seed(uint32_t s) { generator().seed(s); }

int Random::range(int lo, int hi) {
  if (hi <= lo) return lo;
  // The distribution includes both ends, hence hi - 1: range(0, 3) gives 0, 1 or 2.
  return std::uniform_int_distribution<int>(lo, hi - 1)(generator());
}

float Random::range(float lo, float hi) {
  if (hi <= lo) return lo;
  // The distribution leaves out its upper end; moving it one float up lets hi itself come out.
  return std::uniform_real_distribution<float>(lo, std::nextafter(hi, hi + 1.0f))(generator());
}

float Random::value() { return range(0.0f, 1.0f); }

Vec3 Random::insideUnitSphere() {
  for (;;) {
    Vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
    // Rejecting the cube's corners keeps the points evenly spread.
    if (sqrMagnitude(p) <= 1.0f) return p;
  }
}

Vec3 Random::onUnitSphere() {
  for (;;) {
    Vec3 p = insideUnitSphere();
    // Points within 0.01 of the centre are redrawn, as too short to normalise well.
    if (sqrMagnitude(p) > 1e-4f) return normalized(p);
  }
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    Vec2 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace engine
