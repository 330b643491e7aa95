#include "engine/ui/button.hpp"

namespace engine {

bool Button::press() {
  // A hidden or greyed-out button ignores presses, whoever makes them.
  if (!interactable || !isActiveAndEnabled()) return false;
  onClick.invoke();
  return true;
}

}  // namespace engine
