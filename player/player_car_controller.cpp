/*
 * Runs the miles count ahead of the vehicle package's own engine update for the car and the bike.
 * The HUD text is written before the counter steps, so it shows the total as it stood before this
 * step.
 */
#include "player/player_car_controller.hpp"

#include "engine/ui/text.hpp"
#include "level/hudscript.hpp"
#include "state/game_data.hpp"

namespace game {

void countMiles(MilesCounter& counter, float speedKmh) {
  if (hudscript* hud = engine::findObjectOfType<hudscript>())
    if (hud->milesText) hud->milesText->text = "Miles: " + std::to_string(gameData::GetMiles());
  counter.step(speedKmh, engine::Time::fixedDeltaTime());
}

void PlayerCarController::engineUpdate() {
  countMiles(*this, speed());
  engine::CarController::engineUpdate();
}

void PlayerBikeController::engineUpdate() {
  countMiles(*this, speed());
  engine::BikeController::engineUpdate();
}

}  // namespace game
