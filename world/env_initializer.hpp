#pragma once
// Spawns the level's environment (the Env template) where this component stands.
#include "engine/core/engine.hpp"

namespace game {

class EnvInitializer : public engine::Component {
 public:
  engine::Template Env;
  void awake() override;
};

}  // namespace game
