#pragma once
// What both level layouts' hubs share: the running controls. `hudscript` (the "Gameplay" HUD)
// and `GameSetup` (the robot-elimination layout) each are a ControlHub, so the robot's forms and
// their control sets reach whichever hub the scene has by one search for this class, and the
// sets are shown the same way in both: the shared gameplay objects, then the control set of the
// hero's current form (robot, or bike / car / helicopter when transformed).
#include <vector>

#include "engine/core/engine.hpp"

namespace game {

class ControlHub : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> GamePlayObjects;
  engine::Ref<engine::GameObject> robotControls, bikeControls, carControls, heliControls;

  // Every shared gameplay object and all four control sets hidden.
  void HideUI();
  // The shared gameplay objects shown, then only the current form's control set.
  void ShowUI();

  const engine::Operations& operations() const override;
};

}  // namespace game
