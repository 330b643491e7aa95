#pragma once
// The miles currency: driven distance accumulates per physics step and every 300 units of it
// pay one mile into "milesDriven". The player's car controller runs this in its engine update.
namespace game {

struct MilesCounter {
  int miles = 0;        // distance accumulator
  int milesDriven = 0;  // blocks counted
  int t = 0;            // the last block count that was paid
  // The part of a unit of distance the accumulator has not taken yet. Each step adds its whole
  // units and carries the rest: truncating every 0.02 s step on its own paid nothing below
  // 50 km/h and the same from 50 to 99 km/h.
  double carry = 0;

  // The level sets both counters from the stored miles when it starts. The blocks already in
  // the accumulator count as paid: otherwise a start above one block pays a mile for nothing,
  // and a start above two blocks never pays again (the difference would never be exactly 1).
  void begin(int storedMiles) {
    miles = storedMiles;
    milesDriven = storedMiles;
    t = miles / 300;
    carry = 0;
  }
  // One physics step at speedKmh for stepSeconds; pays a mile into the store when a new block
  // is reached. Returns whether it paid.
  bool step(float speedKmh, float stepSeconds);
};

}  // namespace game
