#pragma once
// A route walker: follows the direct children of MovingPoints in order, round and round, by way
// of its own child "ReferenceMovingPoint": each frame the agent is sent to where that point
// stood after the last frame, and the point is moved on to the current route point.
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/process_statics.hpp"

namespace engine {
class NavMeshAgent;
}

namespace game {

class NavMeshMovement : public engine::Component {
 public:
  engine::Ref<engine::GameObject> MovingPoints;
  std::vector<engine::Ref<engine::GameObject>> targertArray;
  int pointCount = 0;
  engine::Ref<engine::GameObject> destination;
  float distance = 0;
  engine::Ref<engine::GameObject> agentDestination;
  float targetSwitchDistance = 5;
  engine::Ref<engine::NavMeshAgent> agent;

  // Shared by every route walker: while down, none is given a new destination.
  static inline bool canMove = true;
  static inline const auto statics_ = engine::ProcessStatics::keep(canMove);

  void awake() override;
  void update() override;

  void PauseMovement();
  void ResumeMovement();
  const engine::Operations& operations() const override;
};

}  // namespace game
