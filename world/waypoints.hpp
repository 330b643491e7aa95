#pragma once
// The random points pedestrians and patrols wander between: the children of the one scene
// object named "Waypoints", in child order.
#include <vector>

#include "engine/core/engine.hpp"

namespace game::waypoints {

// The points, or none, with an error line naming who asked, when the scene has no "Waypoints"
// or it has no children: such a walker stands still rather than draw over zero points.
std::vector<engine::Ref<engine::GameObject>> collect(const engine::Component& who);

// A uniformly random index in [0, count); 0 when there are none.
int randomIndex(size_t count);

// Straight-line distance from a walker to a point; 0 for a point that is gone, so the walker
// counts it as reached and picks another.
float distanceTo(const engine::Component& who, const engine::Ref<engine::GameObject>& point);

}  // namespace game::waypoints
