#include "player/player_car_controller.hpp"

#include "engine/ui/text.hpp"
#include "level/hudscript.hpp"
#include "state/game_data.hpp"

namespace game {

void PlayerCarController::engineUpdate() {
  if (hudscript* hud = engine::findObjectOfType<hudscript>())
    if (hud->milesText) hud->milesText->text = "Miles: " + std::to_string(gameData::GetMiles());
  step(speed(), engine::Time::fixedDeltaTime());
  engine::CarController::engineUpdate();
}

}  // namespace game
