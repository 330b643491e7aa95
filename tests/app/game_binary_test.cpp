// The metromorph executable itself, started as a player would start it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "app/autoplay.hpp"
#include "app/command_line.hpp"
#include "app/replay.hpp"
#include "app/replay_menu.hpp"
#include "content/build_list.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/android_bridge.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "level/hudscript.hpp"
#include "state/scenes.hpp"
#include "engine/image/texture.hpp"
#include "tests/app/xvfb.hpp"
#include "tests/support/test_world.hpp"

extern char** environ;

namespace {

struct Outcome {
  int exitCode = -1;
  std::string output;
};

// How the environment of a run differs from the test's own.
struct Launch {
  std::vector<std::string> unset;  // variable names
  std::vector<std::string> set;    // NAME=value
  bool dataDir = true;             // give --data-dir <dir>/data
};

// Runs the game with these arguments and DISPLAY set to display (unset when empty).
Outcome runGame(const std::vector<std::string>& arguments, const std::string& display, const test::TempDir& dir,
                const Launch& launch = {}) {
  std::vector<std::string> unset = launch.unset;
  unset.insert(unset.end(), {"DISPLAY", "WAYLAND_DISPLAY"});
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry(*e);
    const std::string_view name = entry.substr(0, entry.find('='));
    if (std::find(unset.begin(), unset.end(), name) == unset.end()) env.emplace_back(entry);
  }
  env.insert(env.end(), launch.set.begin(), launch.set.end());
  // The player's own settings file, log and picture cache never reach a test's run: its folders are the test's.
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
    const auto given = [&](const std::string& e) { return e.rfind(std::string(name) + "=", 0) == 0; };
    if (std::find(unset.begin(), unset.end(), name) == unset.end() && std::none_of(env.begin(), env.end(), given))
      env.push_back(std::string(name) + "=" + (dir.path() / "xdg" / name).string());
  }
  if (!display.empty()) env.push_back("DISPLAY=" + display);
  std::vector<std::string> args = {MM_GAME_BINARY};
  if (launch.dataDir) args.insert(args.end(), {"--data-dir", (dir.path() / "data").string()});
  args.insert(args.end(), arguments.begin(), arguments.end());
  auto pointers = [](std::vector<std::string>& v) {
    std::vector<char*> p;
    for (auto& s : v) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
  };
  auto argv = pointers(args);
  auto envp = pointers(env);
  const std::string log = (dir.path() / "output.txt").string();
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  pid_t pid = -1;
  Outcome out;
  if (posix_spawn(&pid, args[0].c_str(), &files, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&files);
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  out.output = text.str();
  return out;
}

// The screenshot file is a picture of the whole 1280 x 720 window.
void expectWindowSizedPicture(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  auto picture = engine::Texture::decode(bytes, &error);
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->width(), 1280);
  EXPECT_EQ(picture->height(), 720);
}

TEST(GameBinary, OpensAWindowRunsItsFramesAndWritesTheScreenshot) {
  std::string error;
  ASSERT_TRUE(test::Xvfb::ensure(error)) << error;
  test::TempDir dir;
  const auto shot = dir.path() / "menu.png";
  const Outcome run = runGame({"--frames", "120", "--screenshot", shot.string()}, test::Xvfb::display(), dir);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("starting in a window in \"MainMenu\" for 120 frames"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Ran 120 frames"), std::string::npos) << run.output;

  expectWindowSizedPicture(shot);
}

// Without a display the same run goes headless, and a screenshot it cannot take is an error.
TEST(GameBinary, FallsBackToHeadlessAndRefusesScreenshotsThere) {
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    const char* says;
  };
  const Case cases[] = {
      {{"--frames", "10"}, 0, "running headless"},
      {{"--headless", "--frames", "10"}, 0, "starting headless in \"MainMenu\" for 10 frames"},
      {{"--headless", "--frames", "10", "--screenshot", "never.png"}, 1, "Screenshot not written: a screenshot needs a window"},
      // A run that would never end is refused before it starts.
      {{"--headless", "--seconds", "nan"}, 2, "--seconds takes a number of seconds from 0 to 604800, not \"nan\""},
      {{"--headless", "--seconds", "1e308"}, 2, "--seconds takes"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    const Outcome run = runGame(c.arguments, "", dir);
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_NE(run.output.find(c.says), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "never.png"));
  }
}

// Without HOME and the XDG variables there is no data folder: the game says so, plays without
// saving, and writes nothing into the shared temporary folder or where it was started.
TEST(GameBinary, WithoutAHomePlaysWithoutSavingAndTouchesNoSharedFolder) {
  struct Case {
    const char* what;
    std::vector<std::string> set;
  };
  const Case cases[] = {
      {"no HOME at all", {}},
      {"relative XDG folders", {"XDG_DATA_HOME=rel-data", "XDG_CACHE_HOME=rel-cache"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const auto tmp = dir.path() / "tmp";
    const auto cwd = std::filesystem::current_path();
    std::filesystem::create_directories(tmp);
    Launch launch;
    launch.unset = {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "TMPDIR"};
    launch.set = c.set;
    launch.set.push_back("TMPDIR=" + tmp.string());
    launch.dataDir = false;
    const Outcome run = runGame({"--headless", "--frames", "30"}, "", dir, launch);
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("No data folder"), std::string::npos);
    EXPECT_NE(run.output.find("Toast: Progress cannot be saved: there is no data folder"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
    EXPECT_FALSE(std::filesystem::exists(cwd / "rel-data"));
    EXPECT_FALSE(std::filesystem::exists(cwd / "rel-cache"));
  }
}

// The window opens at the size the last run left it (the settings and --set still win), and
// fullscreen fills the screen.
TEST(GameBinary, RemembersTheWindowsSizeAndGoesFullscreen) {
  std::string error;
  ASSERT_TRUE(test::Xvfb::ensure(error)) << error;
  test::TempDir dir;
  auto shotSize = [&](const std::vector<std::string>& arguments) {
    const auto shot = dir.path() / "shot.png";
    std::vector<std::string> args = {"--frames", "3", "--screenshot", shot.string()};
    args.insert(args.end(), arguments.begin(), arguments.end());
    const Outcome run = runGame(args, test::Xvfb::display(), dir);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(shot, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto picture = engine::Texture::decode(bytes, &error);
    return picture ? std::pair(picture->width(), picture->height()) : std::pair(0, 0);
  };
  EXPECT_EQ(shotSize({"--set", "windowWidth=960", "--set", "windowHeight=540"}), std::pair(960, 540));
  EXPECT_EQ(shotSize({}), std::pair(960, 540)) << "remembered from the last run";
  EXPECT_EQ(shotSize({"--set", "fullscreen=true"}), std::pair(1920, 1080)) << "the whole screen";
}

// Settings come from $XDG_CONFIG_HOME/metromorph/settings.toml (a relative variable ignored, as
// the XDG rules say); the log, with the time of each line, goes to $XDG_STATE_HOME/metromorph.
TEST(GameBinary, ReadsTheSettingsFileAndWritesTheLogInTheUsersFolders) {
  struct Case {
    const char* file;         // the settings file's text; null: none
    bool relativeConfigHome;  // XDG_CONFIG_HOME is relative: ~/.config is used
    const char* says;
    const char* sound;  // the volumes the mixer was given
  };
  const Case cases[] = {
      {"volume = 0.5\nmusicVolume = 0.25\nshowFps = true\n", false, "Settings from ", "volume 0.5, music 0.25, effects 1"},
      {"volume = 0.5\nfullscreen = maybe\n", false, "line 2: ", "volume 1, music 1, effects 1"},  // none of it
      {nullptr, false, "No settings file at ", "volume 1, music 1, effects 1"},
      {"effectsVolume = 0.5\n", true, "Settings from ", "volume 1, music 1, effects 0.5"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    const auto home = dir.path() / "home";
    const auto config = c.relativeConfigHome ? home / ".config" : dir.path() / "config";
    if (c.file) {
      std::filesystem::create_directories(config / "metromorph");
      std::ofstream(config / "metromorph" / "settings.toml") << c.file;
    }
    Launch launch;
    launch.dataDir = false;
    launch.unset = {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME"};
    launch.set = {"HOME=" + home.string(), "XDG_DATA_HOME=" + (dir.path() / "share").string(),
                  "XDG_CACHE_HOME=" + (dir.path() / "cache").string(),
                  "XDG_STATE_HOME=" + (dir.path() / "state").string(),
                  "XDG_CONFIG_HOME=" + (c.relativeConfigHome ? std::string("relative/config") : config.string())};
    const Outcome run = runGame({"--headless", "--frames", "5"}, "", dir, launch);
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.exitCode, 0);
    const std::string file = (config / "metromorph" / "settings.toml").string();
    EXPECT_NE(run.output.find(std::string(c.says) == "line 2: " ? "[error] Settings file " + file + ": line 2: "
                                                                  : c.says + file),
              std::string::npos);

    EXPECT_NE(run.output.find(std::string("Sound: ") + c.sound), std::string::npos);

    std::ifstream in(dir.path() / "state" / "metromorph" / "metromorph.log");
    std::stringstream text;
    text << in.rdbuf();
    const std::string log = text.str();
    EXPECT_NE(log.find("] Ran 5 frames"), std::string::npos) << log;
    // Each line starts with its date and time: "2026-12-24 10:41:07.123 [info] ".
    const std::string shape = "dddd-dd-dd dd:dd:dd.ddd [info] ";
    bool stamped = log.size() > shape.size();
    for (size_t i = 0; stamped && i < shape.size(); ++i)
      stamped = shape[i] == 'd' ? std::isdigit(static_cast<unsigned char>(log[i])) != 0 : log[i] == shape[i];
    EXPECT_TRUE(stamped) << log.substr(0, 200);
  }
}

// The picture's quality settings are settings like the others: --help lists them, and the settings
// file, the environment and --set reach the renderer ("auto" keeps the renderer's own choice).
TEST(GameBinary, PictureQualityComesFromTheSettings) {
  test::TempDir dir;
  const Outcome help = runGame({"--help"}, "", dir);
  for (const char* key : {"shadowMapSize", "shadowDistance", "msaaSamples"})
    EXPECT_NE(help.output.find(std::string("\n  ") + key + " "), std::string::npos) << key << "\n" << help.output;

  std::string error;
  ASSERT_TRUE(test::Xvfb::ensure(error)) << error;
  struct Case {
    const char* file;  // the settings file's text
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    const char* says;
  };
  const Case cases[] = {
      {"shadowMapSize = 512\nmsaaSamples = 0\n", {}, {}, "shadow map 512, shadows to 80 m, 0 samples"},
      {"shadowMapSize = 512\n", {"--set", "shadowMapSize=0", "--set", "shadowDistance=40"}, {}, "shadow map 0, shadows to 40 m"},
      {"", {}, {"METROMORPH_SHADOWMAPSIZE=256"}, "shadow map 256,"},
      // Xvfb draws with Mesa's software renderer: shadows where it has more than two threads to
      // draw with, none on two or fewer, unless the player asks for them.
      {"shadowMapSize = \"auto\"\n", {}, {"LP_NUM_THREADS=4"}, "shadow map 1024, shadows to 80 m, 0 samples"},
      {"", {}, {"LP_NUM_THREADS=2"}, "shadow map 0, shadows to 80 m, 0 samples"},
      {"shadowMapSize = 1024\n", {}, {"LP_NUM_THREADS=2"}, "shadow map 1024,"},
  };
  for (const Case& c : cases) {
    test::TempDir run;
    const auto config = run.path() / "config";
    std::filesystem::create_directories(config / "metromorph");
    std::ofstream(config / "metromorph" / "settings.toml") << c.file;
    std::vector<std::string> args = {"--frames", "2"};
    args.insert(args.end(), c.arguments.begin(), c.arguments.end());
    Launch launch;
    launch.unset = {"XDG_CONFIG_HOME", "LP_NUM_THREADS"};  // the test world's own value (0) aside
    launch.set = c.environment;
    launch.set.push_back("XDG_CONFIG_HOME=" + config.string());
    const Outcome out = runGame(args, test::Xvfb::display(), run, launch);
    SCOPED_TRACE(out.output);
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_NE(out.output.find(c.says), std::string::npos);
    EXPECT_EQ(out.output.find("no setting is called"), std::string::npos);
  }
}

}  // namespace

namespace {
std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
void writeFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}
// The log without what differs between any two runs: the wall-clock time and the run's folder.
std::string withoutWallTime(const std::string& log, const test::TempDir& dir) {
  std::istringstream in(log);
  std::string line, out;
  while (std::getline(in, line)) {
    if (line.find("] Ran ") != std::string::npos) continue;
    if (const size_t at = line.find(dir.path().string()); at != std::string::npos) line.replace(at, dir.path().string().size(), "DIR");
    out += line + "\n";
  }
  return out;
}
}  // namespace

// A run of level 1 by the built-in player, recorded and played back without it: the same outcome
// after the same frames, the same saved progress, and the same log each time.
TEST(GameBinary, ReplaysARecordedRunToTheSameOutcomeAndStore) {
  test::TempDir recorded, first, second;
  const auto file = recorded.path() / "level1.replay";
  const Outcome run = runGame({"--headless", "--level", "1", "--autoplay", "--seed", "7", "--record", file.string()}, "", recorded);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_NE(run.output.find("Autoplay: level complete"), std::string::npos) << run.output;
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
  const std::string replay = readFile(file);
  ASSERT_EQ(replay.rfind("metromorph-replay 1\nversion metromorph ", 0), 0u) << replay.substr(0, 200);

  const Outcome a = runGame({"--headless", "--replay", file.string()}, "", first);
  const Outcome b = runGame({"--headless", "--replay", file.string()}, "", second);
  ASSERT_EQ(a.exitCode, 0) << a.output;
  EXPECT_EQ(a.output.find("Autoplay: the built-in player"), std::string::npos) << a.output;
  EXPECT_NE(a.output.find("LevelComplete"), std::string::npos) << a.output;
  EXPECT_NE(a.output.find("as recorded"), std::string::npos) << a.output;
  const auto ran = [](const std::string& log) { return log.substr(log.find("] Ran "), 20); };
  EXPECT_EQ(ran(a.output), ran(run.output));
  EXPECT_EQ(a.output.find("[warning]"), std::string::npos) << a.output;
  const std::string store = readFile(recorded.path() / "data" / "prefs.sqlite");
  ASSERT_FALSE(store.empty());
  EXPECT_EQ(readFile(first.path() / "data" / "prefs.sqlite"), store);
  EXPECT_EQ(withoutWallTime(a.output, first), withoutWallTime(b.output, second));
}

// A run that ended before its level did replays to the same failure.
TEST(GameBinary, ReplaysAFailedRunToTheSameFailure) {
  test::TempDir recorded, replayed;
  const auto file = recorded.path() / "cut.replay";
  const Outcome run = runGame({"--headless", "--level", "1", "--autoplay", "--frames", "700", "--record", file.string()}, "", recorded);
  ASSERT_EQ(run.exitCode, 1) << run.output;
  const Outcome again = runGame({"--headless", "--replay", file.string()}, "", replayed);
  EXPECT_EQ(again.exitCode, 1) << again.output;
  EXPECT_NE(again.output.find("Replay: ended none after 700 frames, as recorded"), std::string::npos) << again.output;
}

// Files that are not this version's whole recording are refused before a frame is run.
TEST(GameBinary, RefusesTruncatedDamagedAndForeignReplays) {
  test::TempDir recorded;
  const auto file = recorded.path() / "run.replay";
  ASSERT_EQ(runGame({"--headless", "--level", "1", "--autoplay", "--frames", "200", "--record", file.string()}, "", recorded).exitCode, 1);
  const std::string good = readFile(file);
  std::string damaged = good;
  damaged[damaged.find("\nd 30 ") + 6] ^= 1;
  std::string foreign = good;
  foreign.replace(foreign.find("version metromorph "), 19, "version metromorph 0.0.0-");
  const struct {
    const char* name;
    std::string text;
    const char* says;
  } cases[] = {
      {"truncated", good.substr(0, good.size() / 2), "is damaged (it ends early)"},
      {"damaged", damaged, "is damaged (its checksum does not match)"},
      {"foreign", foreign, "was recorded by metromorph 0.0.0-"},
      {"not a replay", "P6\n1 1\n255\n", "is no replay of this game"},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    writeFile(dir.path() / "bad.replay", c.text);
    const Outcome run = runGame({"--headless", "--replay", (dir.path() / "bad.replay").string()}, "", dir);
    EXPECT_EQ(run.exitCode, 2) << c.name << "\n" << run.output;
    EXPECT_NE(run.output.find("[error] Replay refused: "), std::string::npos) << c.name << "\n" << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.name << "\n" << run.output;
    EXPECT_EQ(run.output.find("Ran "), std::string::npos) << c.name << "\n" << run.output;
  }
}

namespace {
// The game's content as it ships, but for one level record: a folder of links with that record
// written anew by edit.
std::filesystem::path contentWith(const test::TempDir& dir, int level, const std::function<void(std::string&)>& edit) {
  namespace fs = std::filesystem;
  const fs::path shipped = fs::canonical(fs::path(MM_GAME_BINARY).parent_path() / "content");
  const fs::path copy = dir.path() / "content";
  fs::create_directories(copy / "LevelDetails");
  for (const auto& e : fs::directory_iterator(shipped))
    if (e.path().filename() != "LevelDetails") fs::create_directory_symlink(e.path(), copy / e.path().filename());
  const std::string name = "lvl" + std::to_string(level) + ".json";
  for (const auto& e : fs::directory_iterator(shipped / "LevelDetails"))
    if (e.path().filename() != name) fs::create_symlink(e.path(), copy / "LevelDetails" / e.path().filename());
  std::string record = readFile(shipped / "LevelDetails" / name);
  edit(record);
  writeFile(copy / "LevelDetails" / name, record);
  return copy;
}
// Replaces the first "key": [x, y, z] of a level record.
void placeAt(std::string& record, const std::string& key, const std::string& xyz) {
  const size_t at = record.find("\"" + key + "\"");
  ASSERT_NE(at, std::string::npos) << key;
  const size_t open = record.find("\"position\"", at), from = record.find('[', open), to = record.find(']', from);
  record.replace(from, to - from + 1, "[" + xyz + "]");
}
}  // namespace

// A replay whose run leaves the recorded one names the checkpoint where it first differs: an
// input taken out of the file shows at the next checkpoint after it; a level changed under the
// recording shows at the first.
TEST(GameBinary, ReplaysThatDriftSayAtWhichFrame) {
  test::TempDir recorded;
  const auto file = recorded.path() / "level1.replay";
  ASSERT_EQ(runGame({"--headless", "--level", "1", "--autoplay", "--seed", "7", "--record", file.string()}, "", recorded).exitCode, 0);

  app::ReplayHeader header;
  std::vector<app::ReplayFrame> frames;
  std::string error;
  ASSERT_TRUE(app::loadReplay(file, app::versionLine(), header, frames, error)) << error;
  const auto firstInput = std::find_if(frames.begin(), frames.end(), [](const auto& f) { return !f.input.controls.empty(); });
  ASSERT_NE(firstInput, frames.end());
  const long edited = firstInput - frames.begin();
  firstInput->input.controls.clear();  // the built-in player's first press on the pedal, gone
  test::TempDir edits;
  ASSERT_TRUE(app::writeReplay(edits.path() / "edited.replay", header, frames, error)) << error;

  test::TempDir moved;
  const auto content = contentWith(moved, 1, [](std::string& r) { placeAt(r, "PickupPoint", "0, 94.0, 120"); });
  const struct {
    const char* name;
    std::filesystem::path file;
    std::vector<std::string> extra;
    long frame;
  } cases[] = {
      {"an input taken out", edits.path() / "edited.replay", {}, (edited / app::kCheckpointFrames + 1) * app::kCheckpointFrames},
      {"the pickup moved", file, {"--content-dir", content.string()}, 0},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    std::vector<std::string> args = {"--headless", "--replay", c.file.string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const Outcome run = runGame(args, "", dir);
    EXPECT_EQ(run.exitCode, 1) << c.name << "\n" << run.output;
    EXPECT_NE(run.output.find("[error] Replay: the run drifted from the recording at frame " + std::to_string(c.frame) + "\n"),
              std::string::npos)
        << c.name << "\n" << run.output;
  }
}

// A level the recorded run lost (the vehicle started over the sea) is lost again by its replay,
// in the same frame, with the same progress stored (none).
// An autoplayed level that ends before the run's length ends the run with its last frame, and
// that is the frame the screenshot shows.
TEST(GameBinary, AnAutoplayedLevelThatEndsEarlyStillWritesItsScreenshot) {
  std::string error;
  ASSERT_TRUE(test::Xvfb::ensure(error)) << error;
  test::TempDir dir;
  const auto content = contentWith(dir, 1, [](std::string& r) { placeAt(r, "player", "220, 100, 300"); });
  const auto shot = dir.path() / "lost.png";
  const Outcome run = runGame({"--level", "1", "--autoplay", "--seconds", "200", "--content-dir", content.string(),
                               "--screenshot", shot.string()},
                              test::Xvfb::display(), dir);
  EXPECT_EQ(run.exitCode, 1) << run.output;
  ASSERT_NE(run.output.find("Autoplay: level failed"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("Screenshot not written"), std::string::npos) << run.output;
  expectWindowSizedPicture(shot);
}

TEST(GameBinary, ReplaysALostLevelToTheSameLoss) {
  test::TempDir recorded, replayed;
  const auto content = contentWith(recorded, 1, [](std::string& r) { placeAt(r, "player", "220, 100, 300"); });
  const auto file = recorded.path() / "lost.replay";
  const Outcome run = runGame(
      {"--headless", "--level", "1", "--autoplay", "--content-dir", content.string(), "--record", file.string()}, "", recorded);
  ASSERT_EQ(run.exitCode, 1) << run.output;
  ASSERT_NE(run.output.find("Autoplay: level failed"), std::string::npos) << run.output;
  const Outcome again = runGame({"--headless", "--replay", file.string(), "--content-dir", content.string()}, "", replayed);
  EXPECT_EQ(again.exitCode, 1) << again.output;
  const auto ran = [](const std::string& log) { return log.substr(log.find("] Ran "), 20); };
  EXPECT_EQ(ran(again.output), ran(run.output));
  EXPECT_NE(again.output.find("Replay: ended lost after "), std::string::npos) << again.output;
  EXPECT_NE(again.output.find(" frames, as recorded"), std::string::npos) << again.output;
  EXPECT_EQ(again.output.find("drifted"), std::string::npos) << again.output;
  EXPECT_EQ(again.output.find("LevelOpen"), std::string::npos) << again.output;
}

// The levels where the robot changes form, the hero goes on foot, enemies must be killed, and
// the robot-elimination layout (whose Play button is pressed in the very first frame): each
// recorded by the built-in player and replayed to the same win, every control found again. One
// test a level, so they run side by side.
struct LevelKind {
  const char* name;
  std::vector<std::string> level;
};
class ReplaysOfEachKind : public testing::TestWithParam<LevelKind> {};

TEST_P(ReplaysOfEachKind, ReplayToTheRecordedWin) {
  const LevelKind& c = GetParam();
  test::TempDir recorded, replayed;
  const auto file = (recorded.path() / "run.replay").string();
  std::vector<std::string> args = {"--headless", "--autoplay", "--seconds", "240", "--record", file};
  args.insert(args.end(), c.level.begin(), c.level.end());
  const Outcome run = runGame(args, "", recorded);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Outcome again = runGame({"--headless", "--replay", file}, "", replayed);
  EXPECT_EQ(again.exitCode, 0) << again.output;
  EXPECT_NE(again.output.find("as recorded"), std::string::npos) << again.output;
  EXPECT_EQ(again.output.find("[warning] Replay"), std::string::npos) << again.output;
  EXPECT_EQ(again.output.find("drifted"), std::string::npos) << again.output;
}

INSTANTIATE_TEST_SUITE_P(GameBinary, ReplaysOfEachKind,
                         testing::Values(LevelKind{"RobotForms13", {"--level", "13"}},
                                         LevelKind{"HeroOnFoot16", {"--level", "16"}},
                                         LevelKind{"RobotKills14", {"--level", "14"}},
                                         LevelKind{"HeavyHeroKills18", {"--level", "18"}},
                                         LevelKind{"RobotElimination", {"--scene", "levels", "--level", "3"}}),
                         [](const testing::TestParamInfo<LevelKind>& i) { return std::string(i.param.name); });

namespace {

// The game's build list on a test world, with the offer a played run has.
app::ReplayOffer& offerOn(test::TestWorld& world) {
  content::registerBuildList(world.engine());
  app::ReplayOffer& offer = world.engine().system<app::ReplayOffer>();
  offer.configure(false, {}, MM_GAME_BINARY);
  return offer;
}

engine::Button* buttonAt(engine::GameObject* root, const char* name) {
  engine::Transform* t = root ? root->transform().findInDescendants(name) : nullptr;
  return t ? t->gameObject().getComponent<engine::Button>() : nullptr;
}

engine::Text* captionOf(engine::Button* b) {
  engine::Transform* t = b ? b->transform().find("Text") : nullptr;
  return t ? t->gameObject().getComponent<engine::Text>() : nullptr;
}

}  // namespace

// A level played after a while in the menu, at uneven frame times, is kept from its complete
// panel and plays back from that file to the same win, checkpoint by checkpoint: the clocks,
// random numbers and selection it started with come back with it.
TEST(ReplayOffer, KeepsALevelPlayedInTheMiddleOfASessionAndItReplaysTheSame) {
  test::TestWorld world;
  engine::Engine& eng = world.engine();
  offerOn(world);
  eng.loadScene(game::scenes::kMainMenu);
  world.step(97, 1.0 / 53);
  for (int i = 0; i < 40; ++i) engine::Random::value();  // the menus drew numbers of their own
  app::selectLevel(1);
  eng.loadScene(game::scenes::kGameplay);
  app::startAutoplay(eng);
  const double times[] = {1.0 / 60, 1.0 / 45, 1.0 / 75, 1.0 / 60};
  long frame = 0;
  while (app::levelOutcome() == app::AutoplayResult::Playing && frame < 6000) eng.frame(times[frame++ % 4]);
  ASSERT_EQ(app::levelOutcome(), app::AutoplayResult::Won);
  eng.frame(1.0 / 60);
  game::hudscript* hud = engine::findObjectOfType<game::hudscript>();
  ASSERT_TRUE(hud);
  engine::Button* save = buttonAt(hud->levelComplete.get(), "SaveReplayBtn");
  ASSERT_TRUE(save);
  ASSERT_TRUE(save->press());
  EXPECT_EQ(captionOf(save)->text, "REPLAY SAVED");
  EXPECT_FALSE(save->interactable);  // kept once
  const auto kept = app::keptReplays(app::replaysFolder(eng.dataDir()), 10);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].title.rfind("Level 1   WON   ", 0), 0u) << kept[0].title;

  app::ReplayHeader header;
  std::vector<app::ReplayFrame> frames;
  std::string error;
  ASSERT_TRUE(app::loadReplay(kept[0].file, app::versionLine(), header, frames, error)) << error;
  ASSERT_TRUE(header.clock);
  EXPECT_EQ(header.clock->frames, 97u);  // the frames the menu ran before the level was built
  EXPECT_EQ(header.level, 1);

  world.restart();
  engine::Engine& again = world.engine();
  content::registerBuildList(again);
  app::ReplayPlayer& player = again.system<app::ReplayPlayer>();
  player.start(header, frames);
  again.loadScene(header.scene);
  for (long f = 0; f < header.frames; ++f) again.frame(player.frameTime(f));
  EXPECT_EQ(app::levelOutcome(), app::AutoplayResult::Won);
  EXPECT_FALSE(player.driftFrame()) << "drifted at frame " << *player.driftFrame();
  EXPECT_FALSE(world.log().contains(engine::LogLevel::Warning, "Replay: no control"));
}

// The main menu's REPLAYS opens the kept replays, newest first, leaving out a file it cannot play;
// the back key closes the list without asking to quit the game; a row's key plays its replay in a
// game of its own and the list says how it ended.
TEST(ReplayOffer, TheMainMenuListsKeptReplaysAndPlaysOne) {
  test::TempDir recorded;
  const auto file = recorded.path() / "run.replay";
  ASSERT_EQ(runGame({"--headless", "--level", "1", "--autoplay", "--record", file.string()}, "", recorded).exitCode, 0);
  test::TestWorld world;
  engine::Engine& eng = world.engine();
  const auto folder = app::replaysFolder(eng.dataDir());
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(file, folder / "2026-12-01_10-00-00_level1_won.replay");
  const std::string text = readFile(file);
  writeFile(folder / "2026-12-02_10-00-00_level2_won.replay", text.substr(0, text.size() / 2));
  app::ReplayOffer& offer = offerOn(world);
  eng.loadScene(game::scenes::kMainMenu);
  world.step(5);

  engine::GameObject* canvas = engine::GameObject::find("Canvas");
  ASSERT_TRUE(canvas);
  engine::Button* opener = buttonAt(canvas, "ReplaysBtn");
  ASSERT_TRUE(opener);
  ASSERT_TRUE(opener->press());
  world.step();
  engine::GameObject* list = &canvas->transform().find("ReplayList")->gameObject();
  ASSERT_TRUE(list->activeInHierarchy());
  EXPECT_TRUE(world.log().contains(engine::LogLevel::Warning, "level2_won.replay is damaged"));
  engine::Button* row = buttonAt(list, "Replay1");
  ASSERT_TRUE(row);
  EXPECT_EQ(captionOf(row)->text.rfind("Level 1   WON   ", 0), 0u) << captionOf(row)->text;
  EXPECT_FALSE(buttonAt(list, "Replay2"));

  eng.system<engine::InputSystem>().tapKey(engine::kBackKey);
  world.step(2);
  EXPECT_FALSE(list->activeInHierarchy());
  for (const auto& call : engine::AndroidJavaClass::calls()) EXPECT_NE(call.method, "showExitDialog");

  ASSERT_TRUE(opener->press());
  world.step();
  eng.system<engine::InputSystem>().tapKey(engine::KeyCode::Alpha1);  // the first row's key
  world.step(2);
  EXPECT_TRUE(offer.watching());
  EXPECT_EQ(offer.status().rfind("Playing Level 1", 0), 0u) << offer.status();
  // The replay is a game of its own: wait for it on the wall clock, the menu going on meanwhile.
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (offer.watching() && std::chrono::steady_clock::now() < until) {
    world.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_FALSE(offer.watching());
  EXPECT_NE(offer.status().find(":  ended won after "), std::string::npos) << offer.status();
  EXPECT_NE(offer.status().find("as recorded"), std::string::npos) << offer.status();
}
