#pragma once
// A traffic car: drives its route, the path object and every object under it, as a closed loop
// forever. The navigation agent does the driving; this only hands it the next point.
#include <vector>

#include "engine/core/engine.hpp"

namespace engine {
class NavMeshAgent;
}

namespace game {

class CarsMovement : public engine::Component {
 public:
  engine::Ref<engine::GameObject> PathNo;
  std::vector<engine::Ref<engine::GameObject>> waypointTransforms;
  int currentWaypoint = 0;
  engine::Ref<engine::NavMeshAgent> agent;
  // The car's wreck, spawned by whatever destroys the car (see world/car_wrecks.hpp).
  engine::Template wreckedPrefab;

  void awake() override;

 private:
  void step();
};

}  // namespace game
