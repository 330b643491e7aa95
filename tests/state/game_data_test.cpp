/*
 * Drives the stored game values through gameData and MilesCounter, then compares the getters with
 * what really lies in the key-value store. Most tests are tables whose rows run in one world, so a
 * row sets or erases the keys it depends on before it acts. Prefs and the world's engine store
 * show the same data, which lets a test write through one and check through the other.
 * MilesCounter has to be given the stored miles through begin() before its first step(), and its
 * payments show up in gameData::GetMiles().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <vector>

#include "engine/store/key_value_store.hpp"
#include "state/game_data.hpp"
#include "state/miles_counter.hpp"
#include "tests/support/test_world.hpp"

namespace game {
namespace {

using engine::Prefs;

// Googletest builds a new fixture object for each test, so a test starts with its own world and an
// empty store. Rows inside one test share that store.
class GameDataTest : public ::testing::Test {
 protected:
  test::TestWorld world;
};

TEST_F(GameDataTest, FreshInstallReadsEveryDefault) {
  EXPECT_EQ(gameData::GetCoins(), 0);
  EXPECT_EQ(gameData::GetMiles(), 0);
  EXPECT_EQ(gameData::GetCurrentLevel(), 1);
  EXPECT_EQ(gameData::GetCurrentMission(), 1);
  EXPECT_EQ(gameData::GetRewardCoin(), 100);
  EXPECT_EQ(gameData::GetSoundStatus(), 1);
  EXPECT_EQ(gameData::GetMusicStatus(), 1);
  EXPECT_EQ(gameData::GetFirstTimeStatus(), 0);
  EXPECT_EQ(gameData::GetRifleEnabled(), 0);
  EXPECT_EQ(gameData::GetPistolEnabled(), 0);
  EXPECT_EQ(gameData::GetRateUsStatus(), 0);
  // Reading never creates a key.
  EXPECT_EQ(world.engine().store().size(), 0u);
}

// Each row starts from an erased store, so a size of 1 afterwards proves that the setter wrote its
// key and no other.
TEST_F(GameDataTest, EveryOperationWritesItsOwnKey) {
  struct Case {
    std::function<void()> write;
    const char* key;
    int stored;
  };
  const Case cases[] = {
      {[] { gameData::SetMiles(7); }, "milesDriven", 7},
      {[] { gameData::SetFirstTimeStatus(); }, "firstTime", 1},
      {[] { gameData::SetRewardCoin(350); }, "TotalReward", 350},
      {[] { gameData::SetRifleEnabled(); }, "rifleStatus", 1},
      {[] { gameData::SetPistolEnabled(); }, "pistolStatus", 1},
      {[] { gameData::SetRateUs(); }, "rateUs", 1},
      {[] { gameData::SetSoundStatus(0); }, "Sound", 0},
      {[] { gameData::SetMusicStatus(0); }, "Music", 0},
  };
  for (const auto& c : cases) {
    Prefs::deleteAll();
    c.write();
    EXPECT_EQ(world.engine().store().size(), 1u) << c.key;
    // The fallback -99 is stored by none of the rows, so a missing key cannot pass for a stored 0
    // or 1.
    EXPECT_EQ(Prefs::getInt(c.key, -99), c.stored) << c.key;
  }
  // The Music row was the last to run, after an erase, so the Sound value of 0 from the row before
  // it is gone and its getter falls back to 1.
  gameData::SetMusicStatus(0);
  EXPECT_EQ(gameData::GetMusicStatus(), 0);
  EXPECT_EQ(gameData::GetSoundStatus(), 1);  // erased above, back to its default
}

TEST_F(GameDataTest, LevelAndMissionLimits) {
  struct Case {
    bool mission;
    int value;
    int expected;
  };
  // Starting from 9 (level) / 3 (mission): only values above the cap are refused.
  const Case cases[] = {{false, 20, 20}, {false, 21, 9}, {false, -3, -3}, {false, 0, 0},
                        {true, 4, 4},    {true, 5, 3},   {true, -1, -1}};
  for (const auto& c : cases) {
    // Both values are set again for each row, because a refused write is recognised by the old
    // value staying: level 21 leaves 9, mission 5 leaves 3. Negative values and zero are stored as
    // given.
    gameData::SetCurrentLevel(9);
    gameData::SetCurrentMission(3);
    if (c.mission) {
      gameData::SetCurrentMission(c.value);
      EXPECT_EQ(gameData::GetCurrentMission(), c.expected) << c.value;
    } else {
      gameData::SetCurrentLevel(c.value);
      EXPECT_EQ(gameData::GetCurrentLevel(), c.expected) << c.value;
    }
  }
}

// The balance may go below zero: 0 + 50 gives 50, and 50 - 80 gives -30 with no clamp at 0.
TEST_F(GameDataTest, CoinsAreUnbounded) {
  gameData::AddCoins(50);
  EXPECT_EQ(Prefs::getInt("cash"), 50);
  gameData::AddCoins(-80);
  EXPECT_EQ(gameData::GetCoins(), -30);
  EXPECT_EQ(Prefs::getInt("CashPref", 0), 0);  // the other balance is never touched
}

TEST_F(GameDataTest, ProgressUnlockRule) {
  struct Case {
    int levelOpen, missionOpen;  // before; -1 = missing key
    int level, mission;
    int expectLevelOpen, expectMissionOpen;  // -1 = still missing
  };
  // In these rows LevelOpen ends at the larger of its old value and level + 1. MissionOpen moves
  // to mission + 1 only when the level is a multiple of 5 and the result is higher: level 10 of
  // mission 2 raises 1 to 3 but leaves 4 alone.
  const Case cases[] = {
      {5, 1, 5, 1, 6, 2},     // last level of mission 1
      {6, 2, 3, 1, 6, 2},     // replaying an earlier level changes nothing
      {-1, -1, 1, 1, 2, -1},  // fresh install, first level
      {20, 4, 20, 4, 21, 5},  // the mission screen corrects 5 back later
      {3, 1, 10, 2, 11, 3},
      {15, 4, 10, 2, 15, 4},  // level itself is a mission end, but MissionOpen is already higher
      {2, 1, 7, 2, 8, 1},     // not a multiple of 5: the mission stays
  };
  for (const auto& c : cases) {
    Prefs::deleteAll();
    // A -1 leaves the key out altogether, which is a different start from storing a number. The
    // same -1 is the fallback when reading back, so a key that is still missing matches its row.
    if (c.levelOpen >= 0) Prefs::setInt("LevelOpen", c.levelOpen);
    if (c.missionOpen >= 0) Prefs::setInt("MissionOpen", c.missionOpen);
    gameData::UnlockProgress(c.level, c.mission);
    EXPECT_EQ(Prefs::getInt("LevelOpen", -1), c.expectLevelOpen) << "level " << c.level;
    EXPECT_EQ(Prefs::getInt("MissionOpen", -1), c.expectMissionOpen) << "level " << c.level;
    EXPECT_EQ(Prefs::getInt("bonus_unlock", 0), c.level == 20 ? 1 : 0) << "only the last level opens the bonus levels";
  }
}

TEST_F(GameDataTest, ValuesSurviveAReopenedStore) {
  gameData::AddCoins(120);
  gameData::UnlockProgress(5, 1);
  const auto path = world.engine().store().path();
  // The second store opens the same path while the world's own store is still alive, so the values
  // must be readable there without a shutdown of the first.
  engine::KeyValueStore reopened(path);
  EXPECT_EQ(reopened.getInt("cash"), 120);
  EXPECT_EQ(reopened.getInt("LevelOpen"), 6);
  EXPECT_EQ(reopened.getInt("MissionOpen"), 2);
}

TEST_F(GameDataTest, MilesCounterPaysOncePerBlockOfDistanceAtAnySpeed) {
  // Steps of 1/64 s, so the distances are exact: 96 km/h adds 1.5 a step, 32 km/h 0.5 (which
  // each step's own truncation lost), 100 km/h 1.5625.
  struct Case {
    float kmh;
    int paidAt[3];
  };
  // A mile is paid for each 300 units of speed times time. At 96 km/h a step adds 96 / 64 = 1.5,
  // so payments fall on steps 200, 400 and 600; at 100 km/h it is 300 / 1.5625 = 192 steps.
  const Case cases[] = {{96, {200, 400, 600}}, {32, {600, 1200, 1800}}, {100, {192, 384, 576}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kmh);
    gameData::SetMiles(0);
    MilesCounter counter;
    counter.begin(gameData::GetMiles());
    std::vector<int> paidAt;
    // The bound of 2000 lies above the slowest row's third payment at step 1800, and it ends the
    // loop if the counter stops paying.
    for (int step = 1; step <= 2000 && paidAt.size() < 3; ++step)
      if (counter.step(c.kmh, 1.0f / 64)) paidAt.push_back(step);
    EXPECT_EQ(paidAt, std::vector<int>(std::begin(c.paidAt), std::end(c.paidAt)));
    EXPECT_EQ(gameData::GetMiles(), 3);

    // Standing still pays nothing.
    const int miles = counter.miles;
    for (int i = 0; i < 1000; ++i) counter.step(0.0f, 1.0f / 64);
    EXPECT_EQ(counter.miles, miles);
    EXPECT_EQ(gameData::GetMiles(), 3);
  }
}

TEST_F(GameDataTest, MilesCounterKeepsPayingForALargeBalance) {
  struct Case {
    int stored;
    int stepsToFirstMile;
  };
  // The accumulator starts at the stored miles; the first mile is paid at the next block.
  const Case cases[] = {{0, 300}, {299, 1}, {300, 300}, {650, 250}, {5000, 100}};
  for (const auto& c : cases) {
    gameData::SetMiles(c.stored);
    MilesCounter counter;
    counter.begin(gameData::GetMiles());
    int steps = 0;
    while (steps < 1000 && !counter.step(64.0f, 1.0f / 64)) ++steps;  // 1 unit a step
    // The paying step ends the loop before the increment, so steps counts only the unpaid ones and
    // one is added.
    EXPECT_EQ(steps + 1, c.stepsToFirstMile) << c.stored;
    EXPECT_EQ(gameData::GetMiles(), c.stored + 1) << c.stored;
  }
}

// Every addition on a stored value holds at the 32-bit limits: no wrap to a negative balance,
// no undefined overflow.
TEST_F(GameDataTest, CountersHoldAtThe32BitLimits) {
  // The lower limit is written as a subtraction because 2147483648 does not fit in an int.
  constexpr int kMax = 2147483647, kMin = -2147483647 - 1;
  struct Case {
    const char* what;
    const char* key;
    int start;
    std::function<void()> add;
    int expected;
  };
  // The first two rows sit on either side of the clamp: kMax - 50 plus 50 lands exactly on the
  // limit, kMax - 49 plus 50 would be one past it.
  const Case cases[] = {
      {"a level pays below the limit", "cash", kMax - 50, [] { gameData::AddCoins(50); }, kMax},
      {"a level pays past the limit", "cash", kMax - 49, [] { gameData::AddCoins(50); }, kMax},
      {"a level pays at the limit", "cash", kMax, [] { gameData::AddCoins(50); }, kMax},
      {"a purchase past the lower limit", "cash", kMin + 1, [] { gameData::AddCoins(-50); }, kMin},
      {"a mile at the limit", "milesDriven", kMax, [] { gameData::AddMiles(1); }, kMax},
      {"miles spent past the lower limit", "milesDriven", kMin, [] { gameData::AddMiles(-1); }, kMin},
      {"the reward total", "TotalReward", kMax - 1, [] { gameData::AddRewardCoin(500); }, kMax},
      {"the unlock rule after the last level number", "LevelOpen", 0,
       [] { gameData::UnlockProgress(kMax, 1); }, kMax},
      {"the miles counter driving on at the limit", "milesDriven", kMax,
       [] {
         MilesCounter counter;
         counter.begin(gameData::GetMiles());
         for (int i = 0; i < 2000; ++i) counter.step(250.0f, 0.02f);
       },
       kMax},
      {"a speed that is no number", "milesDriven", 10,
       [] {
         MilesCounter counter;
         counter.begin(gameData::GetMiles());
         // The product 3e38 * 0.02 is still a finite float but far outside the int range, so it
         // tests the conversion as well as the handling of NaN and the infinities. The stored 10
         // miles must come through unchanged.
         for (float speed : {std::nanf(""), INFINITY, -INFINITY, 3e38f}) counter.step(speed, 0.02f);
         EXPECT_GE(counter.miles, 10);
       },
       10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prefs::deleteAll();
    Prefs::setInt(c.key, c.start);
    c.add();
    EXPECT_EQ(Prefs::getInt(c.key, -1), c.expected);
  }
}

}  // namespace
}  // namespace game
