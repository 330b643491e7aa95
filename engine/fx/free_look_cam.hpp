#pragma once
// A camera rig for a character on foot: the rig follows the target, turns about the vertical
// axis, and tilts its pivot (its first child, which holds the camera) about its own x axis.
// Look input comes from a touch pad when one is wired, else from the named input axes.
// Switching the component off leaves the rig where it is.
#include <string>

#include "engine/core/engine.hpp"

namespace engine {

class FreeLookCam : public Component {
 public:
  Ref<GameObject> target;     // empty: the object with the engine's player tag, looked up when needed
  bool autoTargetPlayer = true;
  Ref<GameObject> touchPad;   // an object with a TouchPad
  std::string lookXAxis;      // input axes, used without a touch pad; empty reads none
  std::string lookYAxis;
  float moveSpeed = 1.0f;     // follow sharpness: fraction of the gap closed per second x 1/s
  float turnSpeed = 1.5f;     // degrees per unit of look input
  float tiltMax = 75.0f;
  float tiltMin = 45.0f;      // how far it may look up, in degrees

  float lookAngle() const { return lookAngle_; }
  float tiltAngle() const { return tiltAngle_; }

  void start() override;
  void lateUpdate() override;

 private:
  float lookAngle_ = 0;
  float tiltAngle_ = 0;
};

}  // namespace engine
