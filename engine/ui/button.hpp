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

  // Clicks the button: runs onClick when the button is shown, enabled and interactable.
  // Returns whether it clicked.
  bool press();

  bool handlesPointer() const override { return true; }
  void onPointerUp(const PointerEvent& e) override {
    if (e.inside) press();
  }
};

}  // namespace engine
