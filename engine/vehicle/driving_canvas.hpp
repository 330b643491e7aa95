#pragma once
// The on-screen car controls: gas and brake pedals, left and right steering buttons, and, when
// the engine's configuration names one (flyButtonName), a fly button a game can bind to what it
// likes. Held pedals and buttons (and the arrow / WASD keys) feed the throttle and steering of a
// CarController every frame while the canvas is enabled.
// The pedals are PedalCanvas's, which the bike's canvas (bike_canvas.hpp) shares.
#include "engine/vehicle/car_controller.hpp"
#include "engine/vehicle/vehicle_canvas.hpp"

namespace engine {

// Gas, brake and steering for a wheeled vehicle; the subclass picks the vehicle.
class PedalCanvas : public VehicleCanvas<WheeledVehicle> {
 public:
  // Pedals and steering count while held (Button::isHeld), as a thumb keeps them down.
  Button* gasButton() const { return gas_.get(); }
  Button* brakeButton() const { return brake_.get(); }
  Button* leftButton() const { return left_.get(); }
  Button* rightButton() const { return right_.get(); }

  // Builds the canvas and any of the buttons "GasBtn", "BrakeBtn", "LeftBtn" and "RightBtn" the
  // object does not already have as children.
  void awake() override;

 protected:
  void drive(WheeledVehicle& vehicle) override;
  // Throttle and steering back to 0.
  void letGo(WheeledVehicle& vehicle) override;

 private:
  Ref<Button> gas_, brake_, left_, right_;
};

class DrivingCanvas : public PedalCanvas {
 public:
  // The car it drives; when empty, the scene's first car without an AI driver.
  Ref<CarController> car;

  Button* flyButton() const { return fly_.get(); }

  // The pedals, and the fly button when the object does not already have it as a child.
  void awake() override;

 protected:
  WheeledVehicle* target() override;

 private:
  Ref<Button> fly_;
};

}  // namespace engine
