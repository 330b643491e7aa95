#pragma once
// Removes a temporary object (an effect, a piece of debris, a wreck) LifeTime seconds after it appears.
#include "engine/core/engine.hpp"

namespace game {

class DeadTime : public engine::Component {
 public:
  float LifeTime = 3;
  void awake() override;
};

}  // namespace game
