#pragma once
// The on-screen car controls: gas and brake pedals, left and right steering buttons, and the
// "FlyBtn" button a game can bind to what it likes. Held pedals and buttons (and the arrow / WASD
// keys) feed the throttle and steering of a CarController every frame while the canvas is enabled.
#include "engine/ui/button.hpp"
#include "engine/vehicle/car_controller.hpp"

namespace engine {

// A button that counts while it is held down, as pedals do; it still clicks on release.
class PedalButton : public Button {
 public:
  bool isHeld() const { return held_; }
  // What a thumb does: press and hold (true) or lift (false).
  void hold(bool down) { held_ = down && interactable && isActiveAndEnabled(); }

  void onPointerDown(const PointerEvent&) override { hold(true); }
  void onPointerUp(const PointerEvent& e) override {
    held_ = false;
    Button::onPointerUp(e);
  }
  void onDisable() override { held_ = false; }

 private:
  bool held_ = false;
};

class DrivingCanvas : public Component {
 public:
  // The car it drives; when empty, the scene's first car without an AI driver.
  Ref<CarController> car;
  bool useKeys = true;  // arrows / WASD drive too (desktop)

  PedalButton* gasButton() const { return gas_.get(); }
  PedalButton* brakeButton() const { return brake_.get(); }
  PedalButton* leftButton() const { return left_.get(); }
  PedalButton* rightButton() const { return right_.get(); }
  Button* flyButton() const { return fly_.get(); }

  // Builds the canvas and any of the buttons "GasBtn", "BrakeBtn", "LeftBtn", "RightBtn" and
  // "FlyBtn" the object does not already have as children.
  void awake() override;
  void update() override;
  // Lets go of the car: throttle and steering back to 0.
  void onDisable() override;

 private:
  CarController* target();
  Ref<PedalButton> gas_, brake_, left_, right_;
  Ref<Button> fly_;
  Ref<CarController> driven_;  // the car it last wrote to
};

}  // namespace engine
