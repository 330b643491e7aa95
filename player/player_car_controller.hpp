#pragma once
// The player's car: the car package's controller with the miles counter in its engine update.
#include "engine/vehicle/car_controller.hpp"
#include "state/miles_counter.hpp"

namespace game {

class PlayerCarController : public engine::CarController, public MilesCounter {
 public:
  void engineUpdate() override;
};

// The on-screen pedals and steering of the "CarKitCanvas" (the arrow keys and WASD do the same
// on a desktop). Switched off, it lets go of the car.
class DrivingCanvas : public engine::Component {
 public:
  engine::Ref<engine::GameObject> accelerate, reverse, left, right;  // hold buttons
  engine::Ref<engine::CarController> car;

  void update() override;
  void onDisable() override;
};

}  // namespace game
