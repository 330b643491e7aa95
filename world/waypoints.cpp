/*
 * Turns the children of one scene object into a list, draws indexes into it and measures the
 * distance to an entry, with a fallback for missing points.
 */
#include "world/waypoints.hpp"

#include "engine/core/random.hpp"

namespace game::waypoints {

std::vector<engine::Ref<engine::GameObject>> collect(const engine::Component& who) {
  std::vector<engine::Ref<engine::GameObject>> points;
  engine::GameObject* root = engine::GameObject::find("Waypoints");
  if (!root) {
    engine::logError(who.name(), ": the scene has no \"Waypoints\" object; standing still");
    return points;
  }
  for (engine::Transform* child : root->transform().children()) points.emplace_back(&child->gameObject());
  if (points.empty()) engine::logError(who.name(), ": \"Waypoints\" has no points; standing still");
  return points;
}

// With a count of 3 the draw gives 0, 1 or 2; a count of 0 skips it, and callers must not index
// with that 0.
int randomIndex(size_t count) { return count ? engine::Random::range(0, static_cast<int>(count)) : 0; }

float distanceTo(const engine::Component& who, const engine::Ref<engine::GameObject>& point) {
  if (!point) return 0;
  return engine::distance(who.transform().position(), point->transform().position());
}

}  // namespace game::waypoints
