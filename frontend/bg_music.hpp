#pragma once
// The menu music object: kept across loads when it wakes in the main menu, removed anywhere else.
#include "engine/core/engine.hpp"

namespace game {

class bgMusic : public engine::Component {
 public:
  void awake() override;
};

}  // namespace game
