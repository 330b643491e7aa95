#pragma once
// The robot hero and its three vehicle forms. A transformation hides the current form, shows the
// morph rig of the vehicle at the right spot with its own camera while the morph plays, and
// after the delay puts the new form in place with the health carried over, switches the cameras
// and asks the HUD for the new form's control set.
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/process_statics.hpp"

namespace game {

class RobotTransformation : public engine::Component {
 public:
  // False while the hero is the walking robot, true in a vehicle form.
  static inline bool isTransformed = false;
  // The vehicle form last chosen: "bike", "car" or "heli".
  static inline std::string transformationMode;
  static inline const auto statics_ = engine::ProcessStatics::keep(isTransformed, transformationMode);

  engine::Ref<engine::GameObject> basicRobot;
  engine::Ref<engine::GameObject> bikeRobot, carRobot, heliRobot;
  engine::Ref<engine::GameObject> bikeTransRobot, carTransRobot, heliTarnsRobot;
  // The vehicle form and rig of the current mode.
  engine::Ref<engine::GameObject> vehicleRobot, transRobot;
  engine::Ref<engine::GameObject> MainCamera;  // tagged "MainCamera", found at start

  void start() override;

  // Bound to the HUD's transform buttons ("bike", "car", "heli"); in a vehicle form any of them
  // turns the hero back into the robot. Refused while a morph runs.
  void Transformation(std::string mode);
  // A morph is playing: between Transformation and its completion.
  bool morphing() const { return morphing_; }
  // The form the player controls now.
  engine::GameObject* activeForm() const;

  const engine::Operations& operations() const override;

 private:
  engine::Routine completeAfter(float seconds);
  void completeTransformation();
  engine::Routine releasePivotAfter(float seconds);
  bool morphing_ = false;
};

}  // namespace game
