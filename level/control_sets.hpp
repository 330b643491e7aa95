#pragma once
// Both level layouts show the running controls the same way: the shared gameplay objects, then
// the control set of the hero's current form (robot, or bike / car / helicopter when transformed).
#include <vector>

#include "engine/core/engine.hpp"

namespace game {

struct ControlSets {
  std::vector<engine::Ref<engine::GameObject>>* gamePlayObjects = nullptr;
  engine::Ref<engine::GameObject>*robot = nullptr, *bike = nullptr, *car = nullptr, *heli = nullptr;

  void hide() const;
  void show() const;
};

}  // namespace game
