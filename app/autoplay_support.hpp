#pragma once
// What the built-in player's drivers share: finding a control and holding it as a finger would,
// tapping a button, pushing a stick, and the heading to a target.
#include <string>

#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/slider.hpp"

namespace game {
class hudscript;
}

namespace app::autoplay {

// The button on root's child (or path) of this name, or null.
engine::Button* holdButton(engine::GameObject* root, const char* name);
// Holds or lets go of a control the way a finger would.
void hold(engine::Button* b, bool on);
// Taps a shown, pressable button; false when it is not there to tap.
bool tap(engine::GameObject* root, const char* name);
// Presses a button, moves a lever, pushes a stick. Every control the built-in player operates
// goes through these (and hold, tap), which note it to the input layer so a recording keeps it.
void press(engine::Button& b);
void setLever(engine::Slider& s, float value);
void setStick(engine::Joystick& j, float x, float y);
// The stick under root with this name, when it is shown.
engine::Joystick* shownStick(engine::GameObject* root, const char* name);
// Signed angle in degrees from the transform's heading to the target, about the vertical.
float headingError(const engine::Transform& t, const engine::Vec3& target);
// Horizontal distance between two points.
float flatDistance(const engine::Vec3& a, const engine::Vec3& b);
// Pushes a stick so a character moved relative to the main camera heads for the target; at
// rest when there is no main camera yet.
void steerStick(engine::Joystick* stick, const engine::Vec3& from, const engine::Vec3& target);

// A driver of one kind of level.
class Driver {
 public:
  virtual ~Driver() = default;
  virtual void step(game::hudscript& hud) = 0;
};

}  // namespace app::autoplay
