/*
 * Checks rules of a level at their edge values: the praise for a balance, the clock's text, a
 * level's place in its mission, how long its clock runs and the number ending a checkpoint's name.
 * The tests call the functions directly with plain values, with no world or scene, so they need no
 * set-up and no order.
 */
#include <gtest/gtest.h>

#include "level/level_rules.hpp"

namespace game {
namespace {

TEST(LevelRulesTest, MotivationBands) {
  struct Case {
    int balance;
    const char* text;  // null: no band, the label stays as it was
  };
  // 49 and 50 stand on either side of the edge between 10% and 20%. From 150 to 199 there is a gap
  // that gives no text at all, and the text resumes at 200 with 40%.
  const Case cases[] = {{-20, "10%"}, {49, "10%"},  {50, "20%"},  {99, "20%"},   {100, "30%"},
                        {149, "30%"}, {150, nullptr}, {170, nullptr}, {199, nullptr}, {200, "40%"},
                        {299, "50%"}, {300, "60%"}, {349, "60%"}, {350, "70%"}, {399, "70%"},
                        {400, "80%"}, {100000, "80%"}};
  for (const auto& c : cases) {
    auto m = motivationFor(c.balance);
    if (!c.text) {
      EXPECT_FALSE(m) << c.balance;
      continue;
    }
    ASSERT_TRUE(m) << c.balance;
    EXPECT_EQ(*m, std::string("you are better than ") + c.text) << c.balance;
  }
}

TEST(LevelRulesTest, ClockText) {
  struct Case {
    float left, max;
    const char* text;
  };
  // Halves round to the even neighbour, so 9.5 gives 010 but 8.5 gives 008. Three digits are a
  // minimum that leaves out the minus sign: 1234 keeps four, and -1.2 gives -001.
  const Case cases[] = {{9.5f, 150, "010/150"}, {8.5f, 150, "008/150"}, {87.2f, 150, "087/150"},
                        {150, 150, "150/150"},  {0.4f, 120, "000/120"}, {1234, 1234, "1234/1234"},
                        {-1.2f, 150, "-001/150"}};
  for (const auto& c : cases) EXPECT_EQ(clockText(c.left, c.max), c.text) << c.left;
}

TEST(LevelRulesTest, LevelPositionAndClock) {
  // Level 8 is the third of mission 2: index 2 and only index 2 matches.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(matchesLevel(i, 8), i == 2) << i;
  // Five levels fill a mission, so level 8 sits at (8 - 1) % 5 = 2 and level 6 wraps round to 0.
  for (int level = 1; level <= 20; ++level) {
    int matches = 0;
    for (int i = 0; i < 5; ++i) matches += matchesLevel(i, level);
    EXPECT_EQ(matches, 1) << level;
    EXPECT_TRUE(matchesLevel((level - 1) % 5, level));
  }
  EXPECT_FALSE(matchesLevel(0, 0));
  // Levels 4 to 10 get 150 and 11 to 15 get 120; at 0 and 16 the 90 passed in comes back.
  EXPECT_EQ(levelClockFor(0, 90), 90);
  EXPECT_EQ(levelClockFor(4, 90), 150);
  EXPECT_EQ(levelClockFor(10, 90), 150);
  EXPECT_EQ(levelClockFor(11, 90), 120);
  EXPECT_EQ(levelClockFor(15, 90), 120);
  EXPECT_EQ(levelClockFor(16, 90), 90);
}

TEST(LevelRulesTest, CheckpointNumbers) {
  EXPECT_EQ(checkpointNumber("RankPoint1"), 1);
  EXPECT_EQ(checkpointNumber("RankPoint12"), 12);
  EXPECT_EQ(checkpointNumber("Checkpt__7"), 7);
  // A name without digits, or with a letter after them, gives no number instead of 0 or a partial
  // 3.
  EXPECT_FALSE(checkpointNumber("RankPoint"));
  EXPECT_FALSE(checkpointNumber("RankPointX"));
  EXPECT_FALSE(checkpointNumber("RankPoint3b"));
}

}  // namespace
}  // namespace game
