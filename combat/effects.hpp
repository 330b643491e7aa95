#pragma once
// Effects spawned where something is hit or destroyed: at a place, without rotation, removed
// after the given seconds.
#include <vector>

#include "engine/core/engine.hpp"

namespace game {

void effectAt(const engine::Template& effect, const engine::Vec3& position, float seconds);
void effectAtEach(const engine::Template& effect, const std::vector<engine::Vec3>& points, float seconds);

}  // namespace game
