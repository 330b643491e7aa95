#include <gtest/gtest.h>

#include <fstream>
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

// The log file: every line with its time, rotated by size into numbered files, while the console
// and the capture of tests go on as before.
TEST(Log, TheFileKeepsEveryLineWithItsTimeAndRotates) {
  test::resetStatics();
  test::TempDir dir;
  const auto file = dir.path() / "state" / "game.log";
  LogCapture capture;
  ASSERT_TRUE(Log::openFile(file, 2048, 2));
  EXPECT_EQ(Log::filePath(), file);
  for (int i = 0; i < 100; ++i) log("line ", i, " of a run that fills more than one file");
  logWarning("the last line");
  Log::closeFile();
  log("after the file closed");
  EXPECT_EQ(capture.lines().size(), 102u) << "the capture sees every line";

  auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string current = read(file);
  EXPECT_NE(current.find("[warning] the last line"), std::string::npos) << current;
  EXPECT_EQ(current.find("after the file closed"), std::string::npos);
  EXPECT_LE(std::filesystem::file_size(file), 2048u);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "state" / "game.1.log"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "state" / "game.2.log"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "state" / "game.3.log")) << "two old files are kept";
  EXPECT_EQ(read(dir.path() / "state" / "game.2.log").substr(4, 1), "-") << "a date starts each line";
}
