#pragma once
// The on-screen car controls: gas and brake pedals, left and right steering buttons, and, when
// the engine's configuration names one (flyButtonName), a fly button a game can bind to what it likes. Held pedals and buttons (and the arrow / WASD
// keys) feed the throttle and steering of a CarController every frame while the canvas is enabled.
#include "engine/ui/button.hpp"
#include "engine/vehicle/car_controller.hpp"

namespace engine {

class DrivingCanvas : public Component {
 public:
  // The car it drives; when empty, the scene's first car without an AI driver.
  Ref<CarController> car;
  bool useKeys = true;  // arrows / WASD drive too (desktop)

  // Pedals and steering count while held (Button::isHeld), as a thumb keeps them down.
  Button* gasButton() const { return gas_.get(); }
  Button* brakeButton() const { return brake_.get(); }
  Button* leftButton() const { return left_.get(); }
  Button* rightButton() const { return right_.get(); }
  Button* flyButton() const { return fly_.get(); }

  // Builds the canvas and any of the buttons "GasBtn", "BrakeBtn", "LeftBtn", "RightBtn" and the
  // fly button the object does not already have as children.
  void awake() override;
  void update() override;
  // Lets go of the car: throttle and steering back to 0.
  void onDisable() override;

 private:
  CarController* target();
  Ref<Button> gas_, brake_, left_, right_, fly_;
  Ref<CarController> driven_;  // the car it last wrote to
};

}  // namespace engine
