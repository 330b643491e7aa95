// The game, headless and playing by itself, killed with SIGKILL at random moments of play over
// and over on one data folder: after every kill the store opens as it is, and progress never
// goes back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <random>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/store/key_value_store.hpp"
#include "tests/support/test_world.hpp"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Starts the game playing level `level` on dataDir, its output into log.
pid_t startGame(int level, const std::filesystem::path& dataDir, const std::filesystem::path& log) {
  std::vector<std::string> args = {MM_GAME_BINARY, "--headless",  "--level",    std::to_string(level),
                                   "--autoplay",   "--seconds",   "300",        "--data-dir",
                                   dataDir.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

// Waits for the game until deadline; true (with its status) when it ended by then.
bool endedBy(pid_t pid, Clock::time_point deadline, int& status) {
  for (;;) {
    if (waitpid(pid, &status, WNOHANG) == pid) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
}

// The last lines a run wrote.
std::string tail(const std::filesystem::path& log) {
  std::ifstream in(log);
  std::string line, out;
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  for (size_t i = lines.size() > 15 ? lines.size() - 15 : 0; i < lines.size(); ++i) out += lines[i] + "\n";
  return out;
}

struct Progress {
  int levelOpen = 0, cash = 0;
};

// Opens the store as the next launch would; it must open as it is, with nothing to complain of.
Progress openStore(const std::filesystem::path& dataDir) {
  engine::LogCapture log;
  engine::KeyValueStore store(dataDir / "prefs.sqlite");
  EXPECT_TRUE(store.saving()) << store.trouble();
  EXPECT_TRUE(store.movedAside().empty()) << "moved aside as damaged";
  EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines().front().text);
  return {store.getInt("LevelOpen"), store.getInt("cash")};
}

TEST(KilledGame, ProgressNeverGoesBackAcross200Kills) {
  engine::Log::setConsole(false);
  test::TempDir dir;
  const auto data = dir.path() / "data";
  std::mt19937 random(19);  // the same kill moments on every run of the test

  // The first time a level comes, it is played through to learn how long it lasts on this
  // machine; then kills fall anywhere from start-up to its end, the moments it pays included. A
  // run that ends before its kill updates that length (machines get busier and quieter) and does
  // not count: the game is played until it has been killed 200 times.
  std::map<int, double> levelSeconds;
  std::set<int> unfinished;
  std::uniform_real_distribution<double> moment(0, 1);
  Progress last;
  int killed = 0, finished = 0, status = 0;
  for (int run = 0; killed < 200 && run < 600; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    // The next open level, as a player goes on (past any the built-in player cannot finish).
    int level = std::clamp(last.levelOpen, 1, 20);
    while (unfinished.count(level) && unfinished.size() < 20) level = level % 20 + 1;
    const pid_t game = startGame(level, data, dir.path() / "game.log");
    ASSERT_GT(game, 0);
    const auto began = Clock::now();
    const auto known = levelSeconds.find(level);
    const auto killAt = known == levelSeconds.end()
                            ? Clock::time_point::max()
                            : began + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(moment(random) * known->second));
    if (endedBy(game, killAt, status)) {
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // Not the store's business, but said, and the level is not played again.
        std::cout << "The built-in player did not finish level " << level << ":\n" << tail(dir.path() / "game.log");
        unfinished.insert(level);
      }
      ++finished;
      const double took = std::chrono::duration<double>(Clock::now() - began).count();
      levelSeconds[level] = known == levelSeconds.end() ? took : 0.8 * known->second + 0.2 * took;
    } else {
      kill(game, SIGKILL);
      waitpid(game, &status, 0);
      ++killed;
    }

    const Progress now = openStore(data);
    ASSERT_FALSE(::testing::Test::HasFailure());
    ASSERT_GE(now.levelOpen, last.levelOpen) << "\"LevelOpen\" went down";
    ASSERT_GE(now.cash, last.cash) << "\"cash\" went down";
    last = now;
  }
  EXPECT_EQ(killed, 200);
  EXPECT_GT(last.levelOpen, 2) << "progress never moved on";
  for (const auto& f : std::filesystem::directory_iterator(data))
    EXPECT_EQ(f.path().filename().string().find("damaged"), std::string::npos) << f.path();
  std::cout << killed << " runs killed, " << finished << " finished; \"LevelOpen\" " << last.levelOpen << ", \"cash\" "
            << last.cash << "\n";
}

}  // namespace
