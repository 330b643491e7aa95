/*
 * Pairs every effect it spawns with a timed removal, so callers keep no handle; an unset template
 * or a failed copy is passed over.
 */
#include "combat/effects.hpp"

namespace game {

void effectAt(const engine::Template& effect, const engine::Vec3& position, float seconds) {
  if (!effect) return;
  if (engine::GameObject* fx = engine::instantiate(effect, position, engine::Quat{1, 0, 0, 0})) engine::destroy(fx, seconds);
}

void effectAtEach(const engine::Template& effect, const std::vector<engine::Vec3>& points, float seconds) {
  for (const engine::Vec3& p : points) effectAt(effect, p, seconds);
}

}  // namespace game
