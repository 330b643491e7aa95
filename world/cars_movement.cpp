#include "world/cars_movement.hpp"

#include "engine/navigation/navigation.hpp"
#include "world/frame_steps.hpp"
#include "world/hierarchy.hpp"

namespace game {

void CarsMovement::awake() {
  agent = getComponent<engine::NavMeshAgent>();
  if (PathNo) waypointTransforms = selfAndDescendants(PathNo->transform());
  else engine::logError(name(), ": no route (PathNo) wired; the car stands still");
  currentWaypoint = 0;
  startRoutine(stepAtEachFrameEnd(*this, [this] { step(); }));
}

void CarsMovement::step() {
  if (waypointTransforms.empty() || !agent) return;
  const engine::Ref<engine::GameObject>& point = waypointTransforms[static_cast<size_t>(currentWaypoint)];
  if (!point) return;  // a removed route point: hold until the route is mended
  const engine::Vec3 target = point->transform().position();
  // Sent again only when it changed: a fresh destination makes the crowd plan the path anew.
  if (agent->destination != target || (agent->isOnNavMesh() && !agent->hasPath())) agent->setDestination(target);
  if (engine::distance(transform().position(), target) <= agent->stoppingDistance)
    currentWaypoint = (currentWaypoint + 1) % static_cast<int>(waypointTransforms.size());
}

}  // namespace game
