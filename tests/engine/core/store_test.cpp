#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <limits>

#include "engine/store/key_value_store.hpp"
#include "tests/support/test_world.hpp"

using namespace engine;

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

void writeText(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p);
  out << text;
}

// Gives this process a mount namespace of its own (a user namespace too when not root).
bool privateMounts() {
  if (unshare(CLONE_NEWNS) != 0) {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    writeText("/proc/self/setgroups", "deny");
    writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
    writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
  }
  return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Runs body in a child process on a small private tmpfs mounted at dir, so a full disk and a
// read-only folder are real ones. The child's failures fail the test; without a way to mount
// (no namespaces allowed) the test is skipped.
void onPrivateTmpfs(const std::filesystem::path& dir, const std::function<void()>& body) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!privateMounts() || mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=512k,mode=0700") != 0) _exit(77);
    body();
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the child died";
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private tmpfs can be mounted here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "see the child's failures above";
}

// Fills the file system holding dir to the last byte.
void fillDisk(const std::filesystem::path& filler) {
  const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  std::vector<char> block(4096, 'x');
  for (size_t size = block.size(); size > 0; size /= 2)
    while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
    }
  ::close(fd);
}

void remountReadOnly(const std::filesystem::path& dir) {
  ASSERT_EQ(mount("tmpfs", dir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=512k"), 0) << strerror(errno);
}

}  // namespace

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

// A full disk is trouble, not damage: the file stays, its values are served, writes are kept in
// memory and reach the file once space returns, in this run or the next.
TEST(Store, AFullDiskKeepsTheFileAndItsValues) {
  test::TempDir dir;
  onPrivateTmpfs(dir.path(), [&] {
    const auto path = dir.path() / "prefs.sqlite";
    const auto filler = dir.path() / "filler";
    {
      KeyValueStore s(path);
      ASSERT_TRUE(s.setInt("cash", 1234));
      ASSERT_TRUE(s.setInt("LevelOpen", 7));
    }
    LogCapture log;
    Log::setConsole(false);
    fillDisk(filler);
    {
      // At launch on a full disk.
      KeyValueStore s(path);
      EXPECT_TRUE(s.movedAside().empty());
      EXPECT_EQ(s.getInt("cash"), 1234);
      EXPECT_EQ(s.getInt("LevelOpen"), 7);
      EXPECT_FALSE(s.setInt("cash", 1284)) << "nothing can be written";
      EXPECT_EQ(s.getInt("cash"), 1284) << "the run goes on with the value";
      EXPECT_FALSE(s.saving());
      EXPECT_EQ(s.trouble(), "the disk is full");
      EXPECT_FALSE(log.contains("moved the damaged"));
      EXPECT_GT(log.count(LogLevel::Error), 0);
    }
    std::filesystem::remove(filler);
    {
      // Space is back: the next launch reads the file intact and writes again.
      KeyValueStore s(path);
      EXPECT_TRUE(s.saving()) << s.trouble();
      EXPECT_EQ(s.getInt("cash"), 1234);
      EXPECT_EQ(s.getInt("LevelOpen"), 7);
      EXPECT_TRUE(s.setInt("LevelOpen", 8));
      // The disk fills during play: writes fail, memory keeps them, the next write after space
      // returns saves them all.
      fillDisk(filler);
      s.setInt("cash", 2000);  // may still fit in pages the log already holds
      for (int i = 0; i < 200 && s.saving(); ++i) s.setInt("filler" + std::to_string(i), i);
      EXPECT_FALSE(s.saving()) << "the disk never filled up";
      EXPECT_FALSE(s.setInt("cash", 3000));
      EXPECT_EQ(s.getInt("cash"), 3000);
      std::filesystem::remove(filler);
      EXPECT_TRUE(s.setInt("MissionOpen", 2));
      EXPECT_TRUE(s.saving());
    }
    KeyValueStore s(path);
    EXPECT_EQ(s.getInt("cash"), 3000) << "written once space returned";
    EXPECT_EQ(s.getInt("LevelOpen"), 8);
    EXPECT_EQ(s.getInt("MissionOpen"), 2);
    Log::setConsole(true);
  });
}

// A read-only folder: the values are read, nothing is written, nothing is said to be moved, and a
// damaged file there is left as it is (not deleted).
TEST(Store, AReadOnlyFolderIsReadAndNeverWritten) {
  test::TempDir dir;
  onPrivateTmpfs(dir.path(), [&] {
    const auto path = dir.path() / "prefs.sqlite";
    const auto damaged = dir.path() / "other" / "prefs.sqlite";
    {
      KeyValueStore s(path);
      ASSERT_TRUE(s.setInt("cash", 1234));
    }
    std::filesystem::create_directories(damaged.parent_path());
    writeText(damaged, std::string(4096, '\x5a'));
    remountReadOnly(dir.path());
    LogCapture log;
    Log::setConsole(false);
    {
      KeyValueStore s(path);
      EXPECT_EQ(s.getInt("cash"), 1234);
      EXPECT_FALSE(s.saving());
      EXPECT_EQ(s.trouble(), "the data folder is read-only");
      EXPECT_FALSE(s.setInt("cash", 5));
      EXPECT_EQ(s.getInt("cash"), 5);
      EXPECT_TRUE(s.movedAside().empty());
    }
    {
      KeyValueStore s(damaged);
      EXPECT_TRUE(s.movedAside().empty());
      EXPECT_FALSE(s.saving());
      EXPECT_EQ(std::filesystem::file_size(damaged), 4096u) << "kept as it was";
      EXPECT_TRUE(log.contains(LogLevel::Error, "is damaged"));
    }
    EXPECT_FALSE(log.contains("moved the damaged"));
    Log::setConsole(true);
  });
}

// One writer per data folder: a second copy of the game reads the progress but cannot write over
// what the first one saves.
TEST(Store, ASecondCopyReadsButNeverWritesOverTheFirst) {
  test::TempDir dir;
  const auto path = dir.path() / "prefs.sqlite";
  LogCapture log;
  Log::setConsole(false);
  auto first = std::make_unique<KeyValueStore>(path);
  ASSERT_TRUE(first->setInt("cash", 10));
  {
    KeyValueStore second(path);
    EXPECT_EQ(second.getInt("cash"), 10);
    EXPECT_FALSE(second.saving());
    EXPECT_EQ(second.trouble(), "another copy of the game is running");
    EXPECT_FALSE(second.setInt("cash", 99));
    EXPECT_TRUE(first->setInt("cash", 20));
    EXPECT_TRUE(log.contains(LogLevel::Error, "in use by another copy"));
  }
  first.reset();
  KeyValueStore third(path);
  EXPECT_TRUE(third.saving()) << "the lock goes with its holder";
  EXPECT_EQ(third.getInt("cash"), 20);
  Log::setConsole(true);
}

// Anything in the file that is not a 32-bit integer is logged and read as missing, and left in
// the file untouched.
TEST(Store, CellsThatAreNot32BitIntegersAreLoggedAndReadAsMissing) {
  test::TempDir dir;
  const auto path = dir.path() / "prefs.sqlite";
  { KeyValueStore s(path); }
  struct Case {
    const char* key;
    const char* sql;
    std::optional<int32_t> read;
  };
  const Case cases[] = {
      {"max", "2147483647", kMax},         {"min", "-2147483648", kMin},
      {"over", "2147483648", std::nullopt}, {"under", "-2147483649", std::nullopt},
      {"huge", "9223372036854775807", std::nullopt}, {"fraction", "1.5", std::nullopt},
      {"text", "'abc'", std::nullopt},      {"bytes", "x'00ff'", std::nullopt},
  };
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  for (const Case& c : cases) {
    const std::string sql = std::string("INSERT INTO prefs VALUES('") + c.key + "', " + c.sql + ")";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  sqlite3_close(db);
  LogCapture log;
  Log::setConsole(false);
  {
    KeyValueStore s(path);
    EXPECT_TRUE(s.saving());
    for (const Case& c : cases) {
      SCOPED_TRACE(c.key);
      EXPECT_EQ(s.getInt(c.key, -7), c.read.value_or(-7));
      EXPECT_EQ(log.contains(LogLevel::Error, std::string("\"") + c.key + "\" holds"), !c.read);
    }
  }
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* row = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'over'", -1, &row, nullptr);
  ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int64(row, 0), 2147483648LL);
  sqlite3_finalize(row);
  sqlite3_close(db);
  Log::setConsole(true);
}

TEST(Store, AddingHoldsAtThe32BitLimits) {
  test::TempDir dir;
  KeyValueStore s(dir.path() / "prefs.sqlite");
  struct Case {
    int32_t start;
    int64_t delta;
    int32_t expected;
    bool held;
  };
  const Case cases[] = {
      {0, 50, 50, false},
      {kMax - 50, 50, kMax, false},
      {kMax - 49, 50, kMax, true},
      {kMax, 1, kMax, true},
      {kMin + 20, -20, kMin, false},
      {kMin, -1, kMin, true},
      {-5, 10, 5, false},
      {0, std::numeric_limits<int64_t>::max(), kMax, true},
      {0, std::numeric_limits<int64_t>::min(), kMin, true},
  };
  LogCapture log;
  Log::setConsole(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.delta));
    log.clear();
    s.setInt("cash", c.start);
    EXPECT_TRUE(s.addInt("cash", c.delta));
    EXPECT_EQ(s.getInt("cash"), c.expected);
    EXPECT_EQ(log.contains(LogLevel::Warning, "passes the 32-bit limit"), c.held);
  }
  Log::setConsole(true);
  KeyValueStore again(dir.path() / "other.sqlite");
  EXPECT_TRUE(again.addInt("missing", 3, 100));
  EXPECT_EQ(again.getInt("missing"), 103) << "the default is the base of a missing key";
}

// Each damaged file is kept under a name of its own: a later one never writes over an earlier
// one, whatever kind of damage it has.
TEST(Store, EveryDamagedFileIsKeptBesideTheOthers) {
  test::TempDir dir;
  const auto path = dir.path() / "prefs.sqlite";
  auto suffixed = [&](const std::string& s) { return std::filesystem::path(path.string() + s); };
  auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // A real store, then damaged by hand.
  auto fullStore = [&] {
    KeyValueStore s(path);
    for (int i = 0; i < 300; ++i) s.setInt("key" + std::to_string(i), i);
  };
  struct Case {
    const char* damage;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"not a database", [&] { writeText(path, std::string(8192, '\x5a')); }},
      {"a page overwritten",
       [&] {
         fullStore();
         std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(4096);
         f << std::string(4096, '\x5a');
       }},
      {"cut short",
       [&] {
         fullStore();
         std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
       }},
  };
  LogCapture log;
  Log::setConsole(false);
  std::vector<std::string> kept;
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].damage);
    cases[i].make();
    kept.push_back(read(path));
    KeyValueStore s(path);
    const auto expected = suffixed(".damaged-" + std::to_string(i + 1));
    EXPECT_EQ(s.movedAside(), expected);
    EXPECT_TRUE(s.saving()) << s.trouble();
    EXPECT_EQ(s.size(), 0u) << "an empty store replaces it";
    EXPECT_TRUE(s.setInt("cash", static_cast<int32_t>(i)));
    for (size_t k = 0; k < kept.size(); ++k)
      EXPECT_EQ(read(suffixed(".damaged-" + std::to_string(k + 1))), kept[k]) << "file " << k + 1 << " kept as it was";
  }
  EXPECT_FALSE(std::filesystem::exists(suffixed(".damaged-4")));
  Log::setConsole(true);
}
