/*
 * Records each level as it is played and plays kept recordings again in a child process.
 * sceneBuilding() arms the recorder and drops the previous result, beginFrame() moves the
 * recording into finished_ once the outcome panel shows, and saveFinished() writes it to disk.
 * sceneLoaded() builds the menu's hidden list, its rows call watch(), and poll() later reaps the
 * child and turns its log into the status line. child_ and childDir_ belong together: the scratch
 * folder stays until the child has been reaped. The Ref members can go empty with their scene, so
 * they are tested before use.
 */
#include "app/replay_menu.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <limits>
#include <sstream>

#include "app/autoplay.hpp"
#include "app/command_line.hpp"
#include "content/widgets.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "frontend/main_menu.hpp"
#include "state/scenes.hpp"

// POSIX leaves this declaration to the program. watch() hands it to posix_spawn so the replay
// inherits this process's environment.
extern char** environ;

namespace app {

namespace {
namespace w = content::widgets;
// The rows take consecutive key codes from Alpha1 and sit 64 units apart, so raising this needs
// both more keys and more room above the status line.
constexpr size_t kRows = 6;
// An hour of frames: a level left running longer is not kept (a recording grows with each frame).
constexpr size_t kMostFrames = 60 * 60 * 60;

bool isLevelScene(const std::string& name) { return name == game::scenes::kGameplay || name == game::scenes::kRobotLevels; }

// Rounds to the nearest second before splitting, so 59.6 becomes 60 and shows as "1:00", never as
// "0:60".
std::string clockText(double seconds) {
  const long s = static_cast<long>(seconds + 0.5);
  char b[48];
  std::snprintf(b, sizeof b, "%ld:%02ld", s / 60, s % 60);
  return b;
}

// The buffer holds 31 characters and the terminator; the longest format used here,
// "%Y-%m-%d_%H-%M-%S", gives 19.
std::string localTime(std::time_t t, const char* format) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char b[32];
  std::strftime(b, sizeof b, format, &tm);
  return b;
}

// toupper is undefined for negative values other than EOF, hence the cast through unsigned char
// for bytes above 127.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The last line of a log that starts with one of these, after its level tag.
std::string lastLine(const std::filesystem::path& log, std::initializer_list<const char*> starts) {
  // A log that cannot be opened yields no lines, so the result is empty, just as when nothing
  // matches.
  std::ifstream in(log);
  std::string line, found;
  while (std::getline(in, line)) {
    // Only the text after the first "] " is compared; a line without one is compared whole. Later
    // matches overwrite earlier ones, which is what makes the result the last.
    const size_t at = line.find("] ");
    const std::string text = at == std::string::npos ? line : line.substr(at + 2);
    for (const char* s : starts)
      if (text.rfind(s, 0) == 0) found = text;
  }
  return found;
}

// Linux's link to the running program. A failed read gives an empty path, which watch() takes as
// having nothing to start.
std::filesystem::path ownExecutable() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec);
}
}  // namespace

// An empty data folder stays empty instead of becoming a relative "replays"; beginFrame() relies
// on that to offer no save button.
std::filesystem::path replaysFolder(const std::filesystem::path& dataDir) {
  return dataDir.empty() ? std::filesystem::path() : dataDir / "replays";
}

std::vector<KeptReplay> keptReplays(const std::filesystem::path& folder, size_t most) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // With the error code passed in, a folder that does not exist yet gives an empty list rather
  // than an exception.
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.is_regular_file(ec) && e.path().extension() == ".replay") files.push_back(e.path());
  // The names start with the time they were kept.
  std::sort(files.begin(), files.end(), std::greater<>());
  std::vector<KeptReplay> out;
  for (const auto& file : files) {
    // The limit counts listed replays, not files read: with a limit of 6 and one of the newest six
    // refused, the seventh file is tried too.
    if (out.size() >= most) break;
    ReplayHeader h;
    std::vector<ReplayFrame> frames;
    std::string error;
    if (!loadReplay(file, versionLine(), h, frames, error)) {
      engine::logWarning("Replays: left out of the list: ", error);
      continue;
    }
    // Adds up the recorded frame times instead of dividing the frame count by 60, since a game in
    // a window follows the wall clock and its frames vary in length.
    double seconds = 0;
    for (const auto& f : frames) seconds += f.time;
    // The time shown is the file's last write, while the order comes from its name, so a file
    // touched later changes its date but not its place.
    const auto when = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(
            std::chrono::file_clock::to_sys(std::filesystem::last_write_time(file, ec))));
    const std::string where = h.scene == game::scenes::kRobotLevels ? "Robot wars " : "Level ";
    out.push_back({file, where + std::to_string(h.level) + "   " + upper(h.outcome) + "   " + clockText(seconds) +
                             "   " + localTime(when, "%Y-%m-%d %H:%M")});
  }
  return out;
}

ReplayOffer::ReplayOffer() { engine::Engine::current().system<engine::InputSystem>(); }

// The wait blocks until the child is gone, so it leaves no zombie and no longer writes to the
// scratch folder when that is removed.
ReplayOffer::~ReplayOffer() {
  // A replay still playing ends with the game that started it.
  if (child_ > 0) {
    ::kill(child_, SIGTERM);
    ::waitpid(child_, nullptr, 0);
    std::error_code ec;
    std::filesystem::remove_all(childDir_, ec);
  }
}

void ReplayOffer::configure(bool windowed, std::filesystem::path contentDir, std::filesystem::path executable) {
  windowed_ = windowed;
  contentDir_ = std::move(contentDir);
  executable_ = std::move(executable);
}

void ReplayOffer::sceneBuilding(const std::string& name) {
  // This runs for every scene, levels or not: a finished recording that was not saved is lost once
  // the next scene starts building.
  recorder_.stop();
  finished_.reset();
  finishedFrames_.clear();
  // Each level from its first frame, on a seed of its own written down with it, drawn from the
  // game's random numbers so that a run given --seed stays the same run.
  if (!isLevelScene(name)) return;
  recorder_.arm(static_cast<uint32_t>(engine::Random::range(0, std::numeric_limits<int>::max())));
  recorder_.sceneBuilding(name);
}

// Looks for the outcome panel each frame while a level is being recorded. Stopping the recorder
// when it appears is what keeps this to one offer per level.
void ReplayOffer::beginFrame() {
  if (menuWaits_ && menuController_)
    if (auto* menu = menuController_->getComponent<game::MainMenu>()) menu->setEnabled(true);
  menuWaits_ = false;
  if (!recorder_.recording()) return;
  if (recorder_.frames().size() >= kMostFrames) {
    recorder_.stop();
    engine::log("Replay: this level has run too long to keep its replay");
    return;
  }
  AutoplayResult result;
  engine::GameObject* panel = outcomePanel(result);
  if (!panel) return;
  // The recording ends with the frame the outcome showed in, as a recorded run's does.
  recorder_.stop();
  // Version, frame count and outcome are known only now and are filled in as run() does for
  // --record. Header and frames are copied so that saving works from finished_ and finishedFrames_
  // and not from the recorder.
  ReplayHeader h = recorder_.header();
  h.version = versionLine();
  h.frames = static_cast<long>(recorder_.frames().size());
  h.outcome = result == AutoplayResult::Won ? "won" : "lost";
  finished_ = h;
  finishedFrames_ = recorder_.frames();
  if (!replaysFolder(engine::Engine::current().dataDir()).empty()) offerOnPanel(*panel);
}

void ReplayOffer::offerOnPanel(engine::GameObject& panel) {
  // Low on the panel, under its NEXT / RETRY / MENU row and the robot layout's SHARE.
  // F5, the key games save with: the panel's letters are taken, and S is the brake.
  engine::GameObject* b =
      w::keyed(w::button(&panel, "SaveReplayBtn", "SAVE REPLAY", {0.5f, 0.08f}, {0, 0}, {280, 56}, w::hudButton()),
               engine::KeyCode::F5);
  // The listener holds a Ref because the button may be gone by the time it is used; a plain
  // pointer would not show that.
  engine::Ref<engine::GameObject> button(b);
  b->getComponent<engine::Button>()->onClick.addListener([this, button] {
    const bool saved = !saveFinished().empty();
    if (!button) return;
    if (auto* caption = button->transform().find("Text")) caption->gameObject().getComponent<engine::Text>()->text = saved ? "REPLAY SAVED" : "NOT SAVED";
    // The button takes one press, whether or not the save worked.
    button->getComponent<engine::Button>()->interactable = false;
  });
}

// Writes a name such as "2026-12-24_12-40-05_level3_won.replay"; the leading time, largest unit
// first, is what lets keptReplays() sort by name. The finished recording is dropped only after a
// successful write, so hasFinished() stays true after a failure.
std::filesystem::path ReplayOffer::saveFinished() {
  if (!finished_) return {};
  const std::filesystem::path folder = replaysFolder(engine::Engine::current().dataDir());
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string where = finished_->scene == game::scenes::kRobotLevels ? "robotwars" : "level";
  const std::filesystem::path file =
      folder / (localTime(std::time(nullptr), "%Y-%m-%d_%H-%M-%S") + "_" + where + std::to_string(finished_->level) + "_" +
                finished_->outcome + ".replay");
  std::string error;
  // When the folder could not be made, the write is not attempted and the message names the
  // folder, as error is still empty then.
  if (ec || !writeReplay(file, *finished_, finishedFrames_, error)) {
    engine::logError("Replay not saved: ", ec ? "cannot make " + folder.string() : error);
    return {};
  }
  engine::log("Replay saved to ", file.string());
  finished_.reset();
  finishedFrames_.clear();
  return file;
}

void ReplayOffer::sceneLoaded(engine::Scene& scene) {
  if (scene.name() != game::scenes::kMainMenu) return;
  engine::GameObject* canvas = engine::GameObject::find("Canvas");
  if (!canvas) return;
  // In the service row, left of EXIT, inside the main panel so the exit dialog hides it too.
  engine::Transform* main = canvas->transform().find("MainPanel");
  engine::GameObject* open = w::keyed(
      w::button(main ? &main->gameObject() : canvas, "ReplaysBtn", "REPLAYS", {1, 0}, {-240, 80}, {180, 60}),
      engine::KeyCode::E);
  open->getComponent<engine::Button>()->onClick.addListener([this] { openList(); });

  // The list: a modal screen of its own over the whole menu.
  engine::GameObject* list = w::hidden(w::panel(canvas, "ReplayList", {0.05f, 0.07f, 0.15f, 0.96f}));
  list->getComponent<engine::Image>()->modal = true;
  w::label(list, "Title", "REPLAYS", {0.5f, 1}, {0, -40}, {800, 80}, 56);
  rows_ = w::object(list, "Rows");
  statusLabel_ = &w::label(list, "Status", "", {0.5f, 0}, {0, 160}, {1000, 36}, 24)->gameObject();
  engine::GameObject* back = w::keyed(w::button(list, "BackBtn", "BACK", {0.5f, 0}, {0, 80}, {240, 64}), engine::kBackKey);
  back->getComponent<engine::Button>()->onClick.addListener([this] { closeList(); });
  list_ = list;
  // Remembered so that openList() can switch off the menu component and beginFrame() can switch it
  // on again.
  if (auto* menu = engine::findObjectOfType<game::MainMenu>()) menuController_ = &menu->gameObject();
}

void ReplayOffer::openList() {
  if (!list_) return;
  list_->setActive(true);
  // The menu's own back key (the exit question) waits while the list is up.
  if (menuController_)
    if (auto* menu = menuController_->getComponent<game::MainMenu>()) menu->setEnabled(false);
  fillList();
}

void ReplayOffer::closeList() {
  if (!list_) return;
  list_->setActive(false);
  // Not in this frame: the back key that closed the list would ask the menu to quit the game.
  menuWaits_ = true;
}

void ReplayOffer::fillList() {
  if (!rows_) return;
  engine::Transform& rows = rows_->transform();
  // Counting down keeps the remaining indexes valid whether or not a destroyed row leaves its
  // parent at once.
  for (int i = rows.childCount() - 1; i >= 0; --i) engine::destroy(&rows.getChild(i)->gameObject());
  const std::filesystem::path folder = replaysFolder(engine::Engine::current().dataDir());
  const auto kept = keptReplays(folder, kRows);
  if (kept.empty())
    w::label(rows_.get(), "Empty", "No replays kept yet: finish a level and press SAVE REPLAY.", {0.5f, 1}, {0, -160},
             {1000, 40}, 26);
  for (size_t i = 0; i < kept.size(); ++i) {
    // The third replay, i = 2, becomes "Replay3" at height -140 - 128 = -268, with the key two
    // codes after Alpha1.
    engine::GameObject* row = w::keyed(w::button(rows_.get(), "Replay" + std::to_string(i + 1), kept[i].title, {0.5f, 1},
                                                 {0, -140.0f - 64.0f * static_cast<float>(i)}, {760, 54}),
                                       static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha1) + static_cast<int>(i)));
    // Copies for the listener, which outlives the local list of kept replays.
    const std::filesystem::path file = kept[i].file;
    const std::string title = kept[i].title;
    row->getComponent<engine::Button>()->onClick.addListener([this, file, title] {
      childTitle_ = title;
      watch(file);
    });
  }
  if (!watching()) setStatus(kept.empty() ? "" : "Pick a replay to watch it; it plays as it was recorded and pays nothing.");
}

// The text is stored and logged even when no label exists, so a replay that ends while the menu is
// not loaded still reports its end. An empty text clears the line without logging.
void ReplayOffer::setStatus(std::string text) {
  status_ = std::move(text);
  if (statusLabel_)
    if (auto* t = statusLabel_->getComponent<engine::Text>()) t->text = status_;
  if (!status_.empty()) engine::log("Replays: ", status_);
}

bool ReplayOffer::watch(const std::filesystem::path& file) {
  if (watching()) {
    setStatus("A replay is already playing.");
    return false;
  }
  std::error_code ec;
  std::string scratch = (std::filesystem::temp_directory_path(ec) / "metromorph-replay-XXXXXX").string();
  const std::filesystem::path exe = executable_.empty() ? ownExecutable() : executable_;
  // mkdtemp comes last so that no folder is left behind when another condition fails. It replaces
  // the X's in scratch itself, which therefore holds the real path afterwards.
  if (exe.empty() || ec || !::mkdtemp(scratch.data())) {
    setStatus("The replay cannot start here.");
    engine::logError("Replays: no scratch folder or no executable to play ", file.string(), " with");
    return false;
  }
  childDir_ = scratch;
  // run() puts its log in the --data-dir folder, so pointing that at the scratch folder is also
  // what lets poll() find it.
  std::vector<std::string> args = {exe.string(), "--replay", file.string(), "--data-dir", childDir_.string()};
  if (!windowed_) args.push_back("--headless");
  if (!contentDir_.empty()) args.insert(args.end(), {"--content-dir", contentDir_.string()});
  // argv points into the strings of args, so args must be complete first: adding to it later could
  // move them. The closing null is required by posix_spawn.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  const std::string quiet = (childDir_ / "output.txt").string();
  posix_spawn_file_actions_addopen(&files, 1, quiet.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Order matters: standard output is opened on the file first, then standard error is made a copy
  // of it.
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  const int failed = posix_spawn(&child_, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  // posix_spawn returns the error number directly. The pid it leaves on failure is unspecified, so
  // it is reset to keep watching() false.
  if (failed) {
    child_ = -1;
    std::filesystem::remove_all(childDir_, ec);
    setStatus("The replay cannot start here.");
    engine::logError("Replays: cannot start ", exe.string(), " for ", file.string());
    return false;
  }
  engine::log("Replays: playing ", file.string());
  setStatus("Playing " + (childTitle_.empty() ? file.filename().string() : childTitle_) + " ...");
  return true;
}

void ReplayOffer::poll() {
  if (child_ <= 0) return;
  int status = 0;
  // With WNOHANG this returns 0 while the child still runs, so the frame loop is not held up.
  if (::waitpid(child_, &status, WNOHANG) != child_) return;
  // Cleared as soon as the child is reaped: the system may give the pid to another process, which
  // the destructor must not signal.
  child_ = -1;
  // A child ended by a signal has no exit code and counts as -1.
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // What the replay's own log says of its end, for the list's last line.
  const std::filesystem::path log = childDir_ / "metromorph.log";
  // A drift says more than the end that followed it.
  std::string said = lastLine(log, {"Replay: the run drifted"});
  if (said.empty()) said = lastLine(log, {"Replay: ended", "Replay refused: "});
  // The cuts match the prefix lengths, 16 and 8: "Replay: ended won after 2520 frames, as
  // recorded" is shown from "ended" on.
  if (said.rfind("Replay refused: ", 0) == 0) said = "refused: " + said.substr(16);
  else if (said.rfind("Replay: ", 0) == 0) said = said.substr(8);
  // Used only when the log has no matching line. run() returns 0 for a replay only if the level
  // was won and matched the recording; a faithfully replayed loss returns 1, which is why the log
  // is asked first.
  if (said.empty()) said = code == 0 ? "ended won, as recorded" : "it stopped before its end";
  setStatus(childTitle_ + ":  " + said);
  std::error_code ec;
  // Must follow the log reading above, as the log lies in this folder.
  std::filesystem::remove_all(childDir_, ec);
  childTitle_.clear();
}

}  // namespace app
