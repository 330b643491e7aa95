#pragma once
// The hero's form, shared by the HUDs that pick the control set to show. The transformation
// component itself (walking robot to bike, car or helicopter) builds on these.
#include <string>

namespace game {

class RobotTransformation {
 public:
  static inline bool isTransformed = false;
  // "bike", "car" or "heli" while transformed.
  static inline std::string transformationMode;

  static void resetStatics() {
    isTransformed = false;
    transformationMode.clear();
  }
};

}  // namespace game
