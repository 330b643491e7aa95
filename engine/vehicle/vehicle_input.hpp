#pragma once
// A control input as a vehicle reads it: within its range, and a value that is not a number
// refused with an error line and set back to 0, so it can never reach the body.
#include <cmath>

#include "engine/core/engine.hpp"

namespace engine {

inline float checkedInput(float& value, const Component& owner, const char* what, float lo, float hi) {
  if (std::isnan(value)) {
    logError("Vehicle on ", owner.name(), ": ", what, " refused, it is not a number; read as 0");
    value = 0;
  }
  return clamp(value, lo, hi);
}

}  // namespace engine
