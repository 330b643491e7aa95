#pragma once
// The cameras of the robot levels: FollowCamera2 chases whichever form is active, with a distance
// and height per form chosen when a transform button is pressed; LookAt keeps a camera on the
// vehicle form, and puts it back at its robot view when the robot returns.
#include <array>

#include "engine/core/engine.hpp"
#include "engine/core/process_statics.hpp"

namespace game {

class FollowCamera2 : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;
  float distance = 6.4f;
  float height = 1.4f;
  float heightDamping = 2;
  float rotationDamping = 3;
  int angle = 0;  // yaw offset, degrees
  // Robot, bike, car, helicopter.
  std::array<engine::Ref<engine::GameObject>, 4> targetArray;
  // Carried for the scene; the follow does not read them.
  float zoomRatio = 0.5f;
  float defaultFOV = 60;

  // Wired to the transform buttons after the transformation itself: it reads the form and mode
  // as they stand before the morph completes.
  void cameraSwitch();
  void lateUpdate() override;
  const engine::Operations& operations() const override;
};

class LookAt : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;
  static inline bool lookAtRobot = false;
  static inline bool lookAtVehicle = false;
  static inline const auto statics_ = engine::ProcessStatics::keep(lookAtRobot, lookAtVehicle);

  void start() override;
  void update() override;
};

}  // namespace game
