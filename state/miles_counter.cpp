#include "state/miles_counter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/store/key_value_store.hpp"
#include "state/game_data.hpp"

namespace game {

bool MilesCounter::step(float speedKmh, float stepSeconds) {
  // Whole units go into the accumulator and the fraction waits for the next step; a speed that is
  // no number adds nothing, and the accumulator is held at the 32-bit limits instead of wrapping.
  const double distance = static_cast<double>(speedKmh) * stepSeconds + carry;
  if (std::isfinite(distance)) {
    const double whole = std::trunc(std::clamp(distance, -1e12, 1e12));
    carry = std::clamp(distance, -1e12, 1e12) - whole;
    miles = engine::saturatingAdd(miles, static_cast<int64_t>(whole));
  }
  milesDriven = miles / 300;
  if (milesDriven - t == 1) {
    t = milesDriven;
    gameData::AddMiles(1);
    return true;
  }
  return false;
}

}  // namespace game
