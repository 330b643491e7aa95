#pragma once
// A pressable widget. press() is the one call behind a click: pointer, key and test alike.
#include "engine/input/input.hpp"
#include "engine/ui/widget.hpp"

namespace engine {

class Button : public Widget {
 public:
  bool interactable = true;
  // Bound to operations by name (onClick.addCall(target, "OnPause")) or to functions.
  Event onClick;
  // A key that presses the button while it is shown (the back key on a pause button); None for none.
  KeyCode shortcut = KeyCode::None;

  // Press-and-hold controls (pedals, steering, fire) bind these: onDown when a finger lands on
  // the button, onUp when it lifts (or the button is hidden while held).
  Event onDown;
  Event onUp;

  // Clicks the button: runs onClick when the button is shown, enabled and interactable.
  // Returns whether it clicked.
  bool press();
  // What a finger landing on the button and lifting off it do, for pointers and drivers alike.
  bool hold();
  void letGo();
  bool isHeld() const { return held_; }

  bool handlesPointer() const override { return true; }
  void onPointerDown(const PointerEvent&) override { hold(); }
  void onPointerUp(const PointerEvent& e) override {
    letGo();
    if (e.inside) press();
  }
  void onDisable() override { letGo(); }

 private:
  bool held_ = false;
};

}  // namespace engine
