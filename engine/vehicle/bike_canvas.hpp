#pragma once
// The on-screen bike controls: the driving canvas's pedals and steering ("GasBtn", "BrakeBtn",
// "LeftBtn", "RightBtn", and the arrow / WASD keys), feeding a BikeController.
#include "engine/vehicle/bike_controller.hpp"
#include "engine/vehicle/driving_canvas.hpp"

namespace engine {

class BikeCanvas : public PedalCanvas {
 public:
  // The bike it drives; when empty, the scene's first active bike.
  Ref<BikeController> bike;

 protected:
  WheeledVehicle* target() override {
    if (BikeController* b = bike.get()) return b;
    return findObjectOfType<BikeController>();
  }
};

}  // namespace engine
