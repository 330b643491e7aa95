#pragma once
// A patrolling helicopter or robot: flies or walks from one random point of the scene's
// "Waypoints" to another, for as long as it exists.
#include <vector>

#include "engine/core/engine.hpp"

namespace engine {
class NavMeshAgent;
}

namespace game {

class heliRandomPatrol : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> waypoints;
  int currentWp = 0;
  // Read by the enemy controller: while set, the robot's walk animation stays on.
  bool isPatroling = false;

  void awake() override;

 private:
  void step();
  void goTo(int index);
  engine::Ref<engine::NavMeshAgent> agent_;
};

}  // namespace game
