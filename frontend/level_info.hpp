#pragma once
// Level buttons of the single-scene layout and the component that opens them by the stored
// current-level count.
#include <vector>

#include "engine/core/engine.hpp"

namespace game {

class levelInfo : public engine::Component {
 public:
  int levelNumb = 1;
  void StartGame();
  const engine::Operations& operations() const override;
};

class levelInitializer : public engine::Component {
 public:
  std::vector<engine::Ref<levelInfo>> levels;
  void awake() override;
};

}  // namespace game
