/*
 * Awake gathers the route points and finds the reference child that the agent chases. Each update
 * sends the agent to that child, moves the child on to the current route point, and advances the
 * index once the walker itself is close enough. The static canMove gates the first two steps for
 * all walkers, but not the index.
 */
#include "world/nav_mesh_movement.hpp"

#include "engine/animation/animator.hpp"
#include "engine/navigation/navigation.hpp"

namespace game {

void NavMeshMovement::awake() {
  agent = getComponent<engine::NavMeshAgent>();
  if (gameObject().compareTag("EnemyRobot"))
    if (auto* anim = getComponent<engine::Animator>()) anim->setTrigger("walk");
  if (MovingPoints)
    for (engine::Transform* child : MovingPoints->transform().children()) targertArray.emplace_back(&child->gameObject());
  if (targertArray.empty()) engine::logError(name(), ": the route (MovingPoints) has no points; standing still");
  if (engine::Transform* ref = transform().find("ReferenceMovingPoint")) agentDestination = &ref->gameObject();
  if (!agentDestination) engine::logError(name(), ": no child \"ReferenceMovingPoint\"; standing still");
  else if (agent) agent->setDestination(agentDestination->transform().position());
  canMove = true;
  pointCount = 0;
}

void NavMeshMovement::update() {
  if (targertArray.empty() || !agentDestination) return;
  const int count = static_cast<int>(targertArray.size());
  destination = targertArray[static_cast<size_t>(pointCount)];
  // A removed route point holds the walker at this index, as nothing below runs.
  if (!destination) return;
  if (canMove) {
    // The agent is sent before the point moves; in the other order it would get the new place a
    // frame sooner.
    if (agent) agent->setDestination(agentDestination->transform().position());
    agentDestination->transform().setPosition(destination->transform().position());
  }
  distance = engine::distance(transform().position(), destination->transform().position());
  if (distance < targetSwitchDistance && pointCount != count) ++pointCount;
  // Wrapping here keeps pointCount valid for the next update: with three points, reaching the one
  // at index 2 gives 3, which becomes 0.
  if (pointCount >= count) pointCount = 0;
}

// Only this walker's agent is stopped. The others merely get no new destination while the shared
// flag is down.
void NavMeshMovement::PauseMovement() {
  if (agent) agent->isStopped = true;
  canMove = false;
}

void NavMeshMovement::ResumeMovement() {
  if (agent) agent->isStopped = false;
  canMove = true;
}

const engine::Operations& NavMeshMovement::operations() const {
  static const engine::Operations t = engine::Operations(engine::Component::operations())
                                          .add("PauseMovement", &NavMeshMovement::PauseMovement)
                                          .add("ResumeMovement", &NavMeshMovement::ResumeMovement);
  return t;
}

}  // namespace game
