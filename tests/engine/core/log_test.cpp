#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/log.hpp"
#include "tests/support/test_world.hpp"

using namespace engine;

namespace {
// A log part that counts how often it is streamed, i.e. how often a line's text is built.
struct Streamed {
  int* count;
};
std::ostream& operator<<(std::ostream& out, const Streamed& s) {
  ++*s.count;
  return out << "part";
}
}  // namespace

TEST(Log, ALineBelowTheLevelBuildsNoTextAndReachesNoSink) {
  test::resetStatics();
  LogCapture capture;
  int built = 0;
  struct Case {
    LogLevel threshold;
    int written;  // of the four lines below, debug to error
  };
  for (const Case& c : {Case{LogLevel::Debug, 4}, Case{LogLevel::Info, 3}, Case{LogLevel::Warning, 2},
                        Case{LogLevel::Error, 1}}) {
    Log::setLevel(c.threshold);
    capture.clear();
    built = 0;
    logDebug("d ", Streamed{&built});
    log("i ", Streamed{&built});
    logWarning("w ", Streamed{&built});
    logError("e ", Streamed{&built}, ' ', 7);
    EXPECT_EQ(built, c.written) << logLevelName(c.threshold);
    ASSERT_EQ(static_cast<int>(capture.lines().size()), c.written) << logLevelName(c.threshold);
    EXPECT_EQ(capture.lines().back().text, "e part 7");
    EXPECT_EQ(capture.lines().front().level, c.threshold);
    for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
      EXPECT_EQ(Log::enabled(l), l >= c.threshold);
  }
  test::resetStatics();
}
