#pragma once
// The keyboard of the desktop build, mapped onto the controls a phone player touches: the HUD's
// tap buttons (found by the action they are wired to) take the key as their shortcut, the
// press-and-hold controls (pedals, steering, the flight pad) are held while their key is, and
// the movement keys also push the on-screen stick.
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/widget.hpp"

namespace app {

struct KeyAction {
  engine::KeyCode key;
  std::vector<std::string> operations;  // tap buttons wired to one of these
  std::vector<std::string> holdControls;  // press-and-hold controls of these object names
  std::string help;
  // Tap buttons of these object names (buttons whose action is told apart by its argument, as
  // the robot's three transform buttons are, or that several components share).
  std::vector<std::string> tapButtons{};
};

const std::vector<KeyAction>& keyActions();
std::string keyName(engine::KeyCode key);
// The lines of the help overlay, "key: what it does".
std::vector<std::string> helpLines();

class Keyboard {
 public:
  // Before each frame of this many real seconds: shortcuts for newly shown buttons, and the
  // stick and the lever moved by held keys.
  void beforeFrame(float seconds);
  // A key the window reported.
  void keyChanged(engine::KeyCode key, bool down);
  // Everything let go, as when the window loses focus.
  void releaseAll();
  // The key shown on a control (its shortcut, or the key that holds it), or empty.
  std::string labelFor(engine::Widget& control) const;

 private:
  struct Held {
    engine::KeyCode key;
    engine::Ref<engine::Widget> control;
  };
  std::vector<Held> held_;
  std::set<engine::KeyCode> down_;
  engine::Ref<engine::Widget> pushedStick_;
};

}  // namespace app
