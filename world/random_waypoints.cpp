/*
 * Moves a walker between randomly drawn points, one step at each frame's end. Waking collects the
 * points and draws an index before the routine starts, because the step relies on both. A step
 * first settles panic from the player's distance, then steers the agent and draws another point on
 * arrival.
 */
#include "world/random_waypoints.hpp"

#include "combat/enemy_ai.hpp"
#include "engine/animation/animator.hpp"
#include "engine/navigation/navigation.hpp"
#include "world/frame_steps.hpp"
#include "level/level_spawner.hpp"
#include "world/waypoints.hpp"

namespace game {

void RandomWaypoints::awake() {
  agent = getComponent<engine::NavMeshAgent>();
  anim = getComponent<engine::Animator>();
  waypoints = waypoints::collect(*this);
  currentWaypoint = waypoints::randomIndex(waypoints.size());
  startRoutine(stepAtEachFrameEnd(*this, [this] { step(); }));
}

float RandomWaypoints::panicDistance() {
  if (!spawner_) spawner_ = engine::findObjectOfType<levelSpawner>();
  if (spawner_) return spawner_->civillianPanicThreshold;
  if (!warnedNoSpawner_) {
    engine::logError(name(), ": the scene has no levelSpawner; nobody panics");
    warnedNoSpawner_ = true;
  }
  // A distance is at least 0, so the test d <= -1 fails even when the player stands on the walker.
  return -1;
}

void RandomWaypoints::step() {
  if (!agent) return;
  if (engine::GameObject* player = engine::GameObject::findWithTag("Player")) {
    const float d = engine::distance(transform().position(), player->transform().position());
    if (d <= panicDistance()) {
      isPaniced = true;
      agent->speed = kRunSpeed;
      if (anim) {
        anim->setBool("isRunning", true);
        anim->setBool("isWalking", false);
      }
    } else {
      isPaniced = false;
    }
  }
  // An empty list also leaves the index at 0, so this must come before the lookup below; panic has
  // already been handled.
  if (waypoints.empty()) return;
  // A patrolling robot: once its controller is alert, that controller drives the agent.
  auto* enemy = getComponent<EnemyAI>();
  if (enemy && enemy->isAlert) return;
  const engine::Ref<engine::GameObject>& point = waypoints[static_cast<size_t>(currentWaypoint)];
  // Sent again only when it changed: a fresh destination makes the crowd plan the path anew.
  if (point && agent->destination != point->transform().position())
    agent->setDestination(point->transform().position());
  if (enemy && anim && !isPaniced) {
    agent->speed = kWalkSpeed;
    anim->setBool("isWalking", true);
    anim->setBool("isRunning", false);
  }
  // The draw can return the same point; the destination then stays unchanged and the next step can
  // draw again.
  if (waypoints::distanceTo(*this, point) <= agent->stoppingDistance)
    currentWaypoint = waypoints::randomIndex(waypoints.size());
}

}  // namespace game
