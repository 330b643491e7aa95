#include "state/miles_counter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/store/key_value_store.hpp"
#include "state/game_data.hpp"

namespace game {

bool MilesCounter::step(float speedKmh, float stepSeconds) {
  // Truncated toward zero; a speed that is no number adds nothing, and the accumulator is held at
  // the 32-bit limits instead of wrapping round.
  const double distance = static_cast<double>(speedKmh) * stepSeconds;
  if (std::isfinite(distance)) miles = engine::saturatingAdd(miles, static_cast<int64_t>(std::clamp(distance, -1e12, 1e12)));
  milesDriven = miles / 300;
  if (milesDriven - t == 1) {
    t = milesDriven;
    gameData::AddMiles(1);
    return true;
  }
  return false;
}

}  // namespace game
