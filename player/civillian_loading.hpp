#pragma once
// A passenger of a pickup level: when the vehicle stops for them they turn to it and walk.
#include "engine/core/engine.hpp"

namespace game {

class CivillianLoading : public engine::Component {
 public:
  void Walking();
  const engine::Operations& operations() const override;
};

}  // namespace game
