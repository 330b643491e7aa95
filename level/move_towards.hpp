#pragma once
// A walker of the robot-elimination layout that follows a path of points; reaching the last one
// finishes the level.
#include <vector>

#include "engine/core/engine.hpp"

namespace game {

class MoveTowards : public engine::Component {
 public:
  engine::Ref<engine::GameObject> MovingPoints;  // its children, in order, are the path
  float moveSpeed = 5;
  float damping = 6;
  bool isMove = false;

  std::vector<engine::Ref<engine::GameObject>> targertArray;
  engine::Ref<engine::GameObject> target;
  int pointCount = 0;
  float distance = 0;

  void start() override;
  void update() override;
};

}  // namespace game
