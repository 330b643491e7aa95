#include "engine/ui/button.hpp"

namespace engine {

bool Button::press() {
  // A hidden or greyed-out button ignores presses, whoever makes them.
  if (!interactable || !isActiveAndEnabled()) return false;
  onClick.invoke();
  return true;
}

bool Button::hold() {
  if (held_ || !interactable || !isActiveAndEnabled()) return false;
  held_ = true;
  onDown.invoke();
  return true;
}

void Button::letGo() {
  if (!held_) return;
  held_ = false;
  onUp.invoke();
}

}  // namespace engine
