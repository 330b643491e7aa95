#pragma once
// The loading scene only starts the level load; its own artwork is the loading screen.
#include "engine/core/engine.hpp"

namespace game {

class loadingScene : public engine::Component {
 public:
  void awake() override;
};

}  // namespace game
