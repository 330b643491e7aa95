/*
 * Checks that registered statics return to their start values, all together or one group at a
 * time. Two structs hand their variables to keep, while a third registers its own reset function
 * through add. The tests change the values, reset, and compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/process_statics.hpp"

namespace {

// Registered as game classes register theirs: beside the statics, from a static initialiser.
struct Counters {
  static inline int kills = 0;
  static inline bool levelComplete = true;
  static inline std::string mode = "car";
  static inline std::vector<int> seen{1, 2};
  // Must stay below the variables it registers: statics are initialised in order of declaration,
  // and keep has to see "car" and {1, 2} already in place.
  static inline const auto statics_ = engine::ProcessStatics::keep(kills, levelComplete, mode, seen);
};

struct Panel {
  static inline int opened = 0;
  static inline const auto statics_ = engine::ProcessStatics::keep(opened);
};

struct Log {
  static inline std::vector<std::string> lines;
  static inline int resets = 0;
  static inline const auto statics_ = engine::ProcessStatics::add([] {
    lines.clear();
    ++resets;
  });
};

TEST(ProcessStatics, ResetAllPutsEveryRegisteredStaticBackToItsStartValue) {
  Counters::kills = 7;
  Counters::levelComplete = false;
  Counters::mode = "heli";
  Counters::seen.push_back(3);
  Panel::opened = 2;
  Log::lines = {"a", "b"};
  // The counter is never set back, so it grows across tests and only the difference can be
  // checked.
  const int resetsBefore = Log::resets;

  engine::ProcessStatics::resetAll();

  EXPECT_EQ(Counters::kills, 0);
  EXPECT_TRUE(Counters::levelComplete);
  EXPECT_EQ(Counters::mode, "car") << "the start value, not an empty one";
  EXPECT_EQ(Counters::seen, (std::vector<int>{1, 2}));
  EXPECT_EQ(Panel::opened, 0);
  EXPECT_TRUE(Log::lines.empty());
  EXPECT_EQ(Log::resets, resetsBefore + 1) << "a reset of its own runs once per resetAll";
}

TEST(ProcessStatics, AGroupResetsOnlyItsOwnStatics) {
  Counters::kills = 4;
  Counters::mode = "bike";
  Panel::opened = 5;
  Counters::statics_.reset();
  EXPECT_EQ(Counters::kills, 0);
  EXPECT_EQ(Counters::mode, "car");
  EXPECT_EQ(Panel::opened, 5);
  // Panel::opened still holds 5 here; this stops the value from leaking into other tests of the
  // same process.
  engine::ProcessStatics::resetAll();
}

}  // namespace
