#pragma once
// The hero's form, shared by the HUDs that pick the control set to show. The transformation
// component itself (walking robot to bike, car or helicopter) builds on these.
#include <string>
#include "engine/core/process_statics.hpp"

namespace game {

class RobotTransformation {
 public:
  static inline bool isTransformed = false;
  // "bike", "car" or "heli" while transformed.
  static inline std::string transformationMode;
  static inline const auto statics_ = engine::ProcessStatics::keep(isTransformed, transformationMode);
};

}  // namespace game
