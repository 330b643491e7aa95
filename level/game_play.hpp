#pragma once
// The target tally of a robot-elimination level: once as many targets are down as the level
// asks for, the level finishes.
#include "engine/core/engine.hpp"
#include "engine/core/process_statics.hpp"

namespace game {

class GamePlay : public engine::Component {
 public:
  static inline int targetCount = 0;  // targets destroyed
  static inline int maxTarget = 0;    // targets to destroy; set by GameSetup from the level
  static inline const auto statics_ = engine::ProcessStatics::keep(targetCount, maxTarget);

  void start() override { targetCount = 0; }
  void update() override;
};

}  // namespace game
