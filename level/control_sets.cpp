/*
 * Switches control objects that belong to someone else: the struct holds only pointers to the
 * owner's references, so the owner must outlive it, and both methods can be const while changing
 * what is on screen.
 */
#include "level/control_sets.hpp"

#include "player/robot_transformation.hpp"

namespace game {

namespace {
// Either the pointer or the reference behind it may be empty; both are checked before use.
void set(const engine::Ref<engine::GameObject>* o, bool on) {
  if (o && *o) (*o)->setActive(on);
}
}  // namespace

void ControlSets::hide() const {
  if (gamePlayObjects)
    for (auto& o : *gamePlayObjects) set(&o, false);
  for (auto* s : {robot, bike, car, heli}) set(s, false);
}

void ControlSets::show() const {
  if (gamePlayObjects)
    for (auto& o : *gamePlayObjects) set(&o, true);
  if (!RobotTransformation::isTransformed) {
    set(robot, true);
    set(bike, false);
    set(car, false);
    set(heli, false);
    return;
  }
  set(robot, false);
  // Any other mode shows no set at all.
  const std::string& mode = RobotTransformation::transformationMode;
  set(bike, mode == "bike");
  set(car, mode == "car");
  set(heli, mode == "heli");
}

}  // namespace game
