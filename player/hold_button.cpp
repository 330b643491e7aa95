/*
 * Pairs one onDown with one onUp per hold, using held_ to drop repeated calls.
 */
#include "player/hold_button.hpp"

namespace game {

bool HoldButton::press() {
  if (held_ || !interactable || !isActiveAndEnabled()) return false;
  held_ = true;
  onDown.invoke();
  return true;
}

void HoldButton::release() {
  if (!held_) return;
  // Cleared before the event, so a handler that hides the button re-enters release harmlessly.
  held_ = false;
  onUp.invoke();
}

}  // namespace game
