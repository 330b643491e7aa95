#pragma once
// Scrolls the more-games icon row slowly and starts its building.
#include "engine/core/engine.hpp"
#include "engine/ui/slider.hpp"
#include "services/json_d.hpp"

namespace game {

class imageScroller : public engine::Component {
 public:
  engine::Ref<engine::Scrollbar> horizontalScrollbar;
  engine::Ref<engine::GameObject> content;
  engine::Ref<JSON_D> jsonIconScript;

  void awake() override;
  void update() override;
};

}  // namespace game
