/*
 * Awake collects the points, heads for a random one and starts a routine that runs step each
 * frame. Step waits until the object is within the agent's stopping distance, then draws the next
 * point and hands it to goTo. The two share currentWp, which must stay a valid index into
 * waypoints.
 */
#include "world/heli_random_patrol.hpp"

#include "engine/animation/animator.hpp"
#include "engine/navigation/navigation.hpp"
#include "world/frame_steps.hpp"
#include "world/waypoints.hpp"

namespace game {

void heliRandomPatrol::awake() {
  agent_ = getComponent<engine::NavMeshAgent>();
  waypoints = waypoints::collect(*this);
  isPatroling = true;
  // With no points the patrol stands still (the error line is collect's).
  if (!waypoints.empty()) goTo(waypoints::randomIndex(waypoints.size()));
  startRoutine(stepAtEachFrameEnd(*this, [this] { step(); }));
}

void heliRandomPatrol::goTo(int index) {
  currentWp = index;
  const engine::Ref<engine::GameObject>& point = waypoints[static_cast<size_t>(index)];
  // When the point is gone or there is no agent, the destination stays as it was, though currentWp
  // has already changed.
  if (agent_ && point) agent_->setDestination(point->transform().position());
}

void heliRandomPatrol::step() {
  if (waypoints.empty() || !agent_) return;
  if (waypoints::distanceTo(*this, waypoints[static_cast<size_t>(currentWp)]) > agent_->stoppingDistance) return;
  const int next = waypoints::randomIndex(waypoints.size());
  if (auto* anim = getComponent<engine::Animator>()) anim->setTrigger("walk");
  goTo(next);
}

}  // namespace game
