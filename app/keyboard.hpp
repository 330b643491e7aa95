#pragma once
// The keyboard of the desktop build, mapped onto the controls a phone player touches: the HUD's
// tap buttons (found by the action they are wired to) take the key as their shortcut, the
// press-and-hold controls (pedals, steering, the flight pad) are held while their key is, and
// the movement keys also push the on-screen stick.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/widget.hpp"

namespace app {

// A gamepad's controls, in the layout SDL's game controller interface names: the buttons, the
// triggers, the left stick's four directions and the right stick's up and down (each held past
// half its travel).
enum class PadButton {
  None, A, B, X, Y, Back, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight, LeftTrigger, RightTrigger,
  StickLeft, StickRight, StickUp, StickDown,
  RightStickUp, RightStickDown,
};

struct KeyAction {
  engine::KeyCode key;
  std::vector<std::string> operations;  // tap buttons wired to one of these
  std::vector<std::string> holdControls;  // press-and-hold controls of these object names
  std::string help;
  // Tap buttons of these object names (buttons whose action is told apart by its argument, as
  // the robot's three transform buttons are, or that several components share).
  std::vector<std::string> tapButtons{};
  std::vector<PadButton> pad{};  // the gamepad's controls that press this key
};

const std::vector<KeyAction>& keyActions();
// The key's name in the US layout ("W", "Enter"); the client names keys by the player's layout.
// The exit dialog's answers by key, as the game's buttons show theirs: Y quits, N stays (as the
// back key does). Enter answers neither, so Enter pressed again and again in the menu never quits.
inline constexpr engine::KeyCode kExitYes = engine::KeyCode::Y, kExitNo = engine::KeyCode::N;

std::string keyName(engine::KeyCode key);
// "A", "LB", "RT", "Start", ...: how a pad's control is shown on a button.
std::string padName(PadButton button);
// The keys a pad's control stands for (every action that lists it).
std::vector<engine::KeyCode> keysOfPad(PadButton button);
// The lines of the help overlay, "key: what it does", each key named by `name` (the player's
// layout in the window).
std::vector<std::string> helpLines(const std::function<std::string(engine::KeyCode)>& name = keyName);

class Keyboard {
 public:
  // Before each frame of this many real seconds: shortcuts for newly shown buttons, and the
  // stick and the lever moved by held keys.
  void beforeFrame(float seconds);
  // A key the window reported.
  void keyChanged(engine::KeyCode key, bool down);
  // Everything let go, as when the window loses focus.
  void releaseAll();
  // The key shown on a control (its shortcut, or the key that holds it), or empty; the pad's
  // control instead while a gamepad was used last.
  std::string labelFor(engine::Widget& control) const;
  // The keys a pad's control presses now. Of the keys it stands for, the first in the table that
  // reaches a shown control, so one press never does two things on one screen (Y kicks on foot
  // and flies in the car); all of them when none does (the keys that push the stick or the lever).
  std::vector<engine::KeyCode> padKeys(PadButton button) const;
  // A shown control answers this key: a button it is the shortcut of, or a control it holds.
  bool reaches(engine::KeyCode key) const;
  // Which was used last: a gamepad (true) or the keyboard.
  void usePad(bool pad) { padLast_ = pad; }
  bool padUsedLast() const { return padLast_; }
  // How far the pad's stick leans (-1..1 each, y up); it pushes the on-screen stick by as much.
  void setPadStick(float x, float y) {
    padX_ = x;
    padY_ = y;
  }
  // How far the pad's right stick leans (-1..1 each, y up). It aims the rifle's crosshair while
  // that shows, else drags the look pad, else scrolls a list (the menus' rows); its up and down
  // also climb and descend in flight, as keys (RightStickUp, RightStickDown).
  void setPadLook(float x, float y) {
    lookX_ = x;
    lookY_ = y;
  }
  // Reference units a full lean moves the crosshair, the look pad or a list in a second.
  static constexpr float kLookSpeed = 900;
  // Names keys as the player's keyboard layout has them (the desktop client gives SDL's names).
  void setKeyNamer(std::function<std::string(engine::KeyCode)> namer) { namer_ = std::move(namer); }
  std::string nameOf(engine::KeyCode key) const { return namer_ ? namer_(key) : keyName(key); }

 private:
  struct Held {
    engine::KeyCode key;
    engine::Ref<engine::Widget> control;
  };
  std::vector<Held> held_;
  std::set<engine::KeyCode> down_;
  engine::Ref<engine::Widget> pushedStick_;
  bool padLast_ = false;
  void look(float seconds);
  float padX_ = 0, padY_ = 0;
  float lookX_ = 0, lookY_ = 0;
  std::function<std::string(engine::KeyCode)> namer_;
};

}  // namespace app
