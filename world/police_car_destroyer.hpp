#pragma once
// A police car: names the wreck it leaves when the player destroys it.
#include "engine/core/engine.hpp"

namespace game {

class PoliceCarDestroyer : public engine::Component {
 public:
  engine::Template wreckedPrefab;
};

}  // namespace game
