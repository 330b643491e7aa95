/*
 * Switches the control objects as groups, reading the hero's form from RobotTransformation's
 * static state at the moment of the call. The form is not watched here, so a change of form
 * reaches the screen only through another ShowUI.
 */
#include "level/control_hub.hpp"

#include "player/robot_transformation.hpp"

namespace game {

namespace {
// References left unset are skipped, so a scene may lack some of the sets.
void set(const engine::Ref<engine::GameObject>& o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace

void ControlHub::HideUI() {
  for (auto& o : GamePlayObjects) set(o, false);
  for (auto* s : {&robotControls, &bikeControls, &carControls, &heliControls}) set(*s, false);
}

void ControlHub::ShowUI() {
  for (auto& o : GamePlayObjects) set(o, true);
  // The mode is read only when transformed; a leftover "car" cannot bring up the car controls for
  // the robot.
  if (!RobotTransformation::isTransformed) {
    set(robotControls, true);
    set(bikeControls, false);
    set(carControls, false);
    set(heliControls, false);
    return;
  }
  set(robotControls, false);
  // Any other mode shows no set at all.
  const std::string& mode = RobotTransformation::transformationMode;
  set(bikeControls, mode == "bike");
  set(carControls, mode == "car");
  set(heliControls, mode == "heli");
}

const engine::Operations& ControlHub::operations() const {
  static const engine::Operations t = engine::Operations(engine::Component::operations())
                                          .add("HideUI", &ControlHub::HideUI)
                                          .add("ShowUI", &ControlHub::ShowUI);
  return t;
}

}  // namespace game
