#pragma once
// A pedestrian, or a patrolling enemy robot: wanders between random points of the scene's
// "Waypoints" and runs once the player comes near. A robot stops wandering as soon as its
// enemy controller is alert (that controller drives the agent from then on).
#include <vector>

#include "engine/core/engine.hpp"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace game {

class levelSpawner;

class RandomWaypoints : public engine::Component {
 public:
  static constexpr float kWalkSpeed = 1.5f;
  static constexpr float kRunSpeed = 3.0f;

  std::vector<engine::Ref<engine::GameObject>> waypoints;
  int currentWaypoint = 0;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::Animator> anim;
  bool isPaniced = false;

  void awake() override;

 private:
  void step();
  // The panic distance of the scene's level setup; negative (never panics) without one.
  float panicDistance();
  engine::Ref<levelSpawner> spawner_;
  bool warnedNoSpawner_ = false;
};

}  // namespace game
