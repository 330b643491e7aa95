#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/store/key_value_store.hpp"
#include "tests/support/test_world.hpp"

using namespace engine;

TEST(Store, DefaultsWritesEraseAndReopen) {
  test::TempDir dir;
  const auto path = dir.path() / "prefs.sqlite";
  {
    KeyValueStore s(path);
    EXPECT_EQ(s.getInt("cash", 0), 0);
    EXPECT_EQ(s.getInt("currentLevel", 1), 1);
    EXPECT_TRUE(s.setInt("cash", 50));
    EXPECT_TRUE(s.setInt("min", INT32_MIN));
    EXPECT_TRUE(s.setInt("max", INT32_MAX));
    EXPECT_EQ(s.getInt("cash", 0), 50);
  }
  {
    KeyValueStore s(path);
    EXPECT_EQ(s.getInt("cash", 0), 50);
    EXPECT_EQ(s.getInt("min", 0), INT32_MIN);
    EXPECT_EQ(s.getInt("max", 0), INT32_MAX);
    EXPECT_TRUE(s.eraseAll());
    EXPECT_EQ(s.getInt("cash", 7), 7);
  }
  KeyValueStore s(path);
  EXPECT_EQ(s.size(), 0u) << "erasing is persistent too";
}

TEST(Store, DamagedDatabaseIsMovedAsideAndReplaced) {
  test::TempDir dir;
  const auto path = dir.path() / "prefs.sqlite";
  {
    std::ofstream bad(path, std::ios::binary);
    bad << std::string(8192, '\x5a');
  }
  LogCapture log;
  Log::setConsole(false);
  KeyValueStore s(path);
  EXPECT_TRUE(log.contains(LogLevel::Error, "moved the damaged database"));
  ASSERT_FALSE(s.movedAside().empty());
  EXPECT_TRUE(std::filesystem::exists(s.movedAside())) << "the damaged file is kept";
  EXPECT_EQ(std::filesystem::file_size(s.movedAside()), 8192u);
  EXPECT_TRUE(s.setInt("cash", 3));
  KeyValueStore again(path);
  EXPECT_EQ(again.getInt("cash", 0), 3);
  Log::setConsole(true);
}

TEST(Store, KilledWriterLosesNoReturnedWrite) {
  test::TempDir dir;
  const auto path = dir.path() / "prefs.sqlite";
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    KeyValueStore s(path);
    for (int32_t i = 0;; ++i) {
      if (!s.setInt("k" + std::to_string(i % 500), i)) _exit(3);
      // Reported only after setInt returned: everything reported must survive.
      if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(4);
    }
  }
  close(pipeFds[1]);
  int32_t last = -1, got = 0;
  while (last < 1500 && read(pipeFds[0], &got, sizeof got) == sizeof got) last = got;
  kill(child, SIGKILL);
  // Drain what the child reported before it died.
  while (read(pipeFds[0], &got, sizeof got) == sizeof got) last = got;
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer should have been killed mid-burst";
  ASSERT_GE(last, 1500);

  KeyValueStore s(path);
  EXPECT_TRUE(s.movedAside().empty()) << "the next open succeeds on the same file";
  // Key k(j) holds the last i with i % 500 == j; every reported write is at least that new.
  for (int32_t j = 0; j < 500; ++j) {
    const int32_t expectedAtLeast = last - ((last - j) % 500 + 500) % 500;
    EXPECT_GE(s.getInt("k" + std::to_string(j), -1), expectedAtLeast) << "key k" << j;
  }
}
