#include "state/miles_counter.hpp"

#include "state/game_data.hpp"

namespace game {

bool MilesCounter::step(float speedKmh, float stepSeconds) {
  miles += static_cast<int>(speedKmh * stepSeconds);  // truncated toward zero
  milesDriven = miles / 300;
  if (milesDriven - t == 1) {
    t = milesDriven;
    gameData::SetMiles(gameData::GetMiles() + 1);
    return true;
  }
  return false;
}

}  // namespace game
