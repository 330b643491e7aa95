#pragma once
// The player's vehicles: the car package's controllers with the miles counter in their engine
// update, the vehicles' cars and the robot's car form on the car, the robot's bike form on the bike.
#include "engine/vehicle/bike_controller.hpp"
#include "engine/vehicle/car_controller.hpp"
#include "state/miles_counter.hpp"

namespace game {

// One physics step of a player vehicle at speedKmh: the HUD's miles text, then the counter.
void countMiles(MilesCounter& counter, float speedKmh);

class PlayerCarController : public engine::CarController, public MilesCounter {
 public:
  void engineUpdate() override;
};

class PlayerBikeController : public engine::BikeController, public MilesCounter {
 public:
  void engineUpdate() override;
};

}  // namespace game
