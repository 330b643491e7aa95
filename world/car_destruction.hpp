#pragma once
// A wreck that comes apart: every part of it (the object and all its descendants, each with its
// rigid body) is pushed straight up once when the wreck appears.
#include <vector>

#include "engine/core/engine.hpp"

namespace game {

class CarDestruction : public engine::Component {
 public:
  static constexpr float kLift = 10.0f;
  std::vector<engine::Ref<engine::GameObject>> CarChildren;

  void awake() override;
  // The push waits for start: the parts' bodies join the physics world when they wake.
  void start() override;
};

}  // namespace game
