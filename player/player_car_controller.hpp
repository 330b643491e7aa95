#pragma once
// The player's car: the car package's controller with the miles counter in its engine update.
#include "engine/vehicle/car_controller.hpp"
#include "state/miles_counter.hpp"

namespace game {

class PlayerCarController : public engine::CarController, public MilesCounter {
 public:
  void engineUpdate() override;
};

}  // namespace game
