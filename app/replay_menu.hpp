#pragma once
// Replays in the game as people play it: each level is recorded from its start; its complete or
// failed panel offers to keep the recording in the data folder's replays, and the main menu lists
// those kept and plays one again. A kept replay plays in a game of its own on a scratch data
// folder, so watching it pays nothing, unlocks nothing and leaves the player's progress alone.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/replay.hpp"

namespace app {

// One kept recording as the list shows it.
struct KeptReplay {
  std::filesystem::path file;
  std::string title;  // "Level 3   WON   0:42   2026-12-24 12:40"
};

// The replays folder under a data folder, and the recordings in it this version can play, newest
// first, at most `most` of them (a file it refuses is left out with a warning line).
std::filesystem::path replaysFolder(const std::filesystem::path& dataDir);
std::vector<KeptReplay> keptReplays(const std::filesystem::path& folder, size_t most);

class ReplayOffer : public engine::System {
 public:
  ReplayOffer();
  ~ReplayOffer() override;
  // How a kept replay is started: in a window or not, on which content, by which program (empty:
  // this one).
  void configure(bool windowed, std::filesystem::path contentDir, std::filesystem::path executable = {});

  void sceneBuilding(const std::string& name) override;
  void sceneLoaded(engine::Scene& scene) override;
  void beginFrame() override;
  void poll() override;
  void draw() override { recorder_.draw(); }

  // The finished level's recording into the replays folder: its file, or empty (an error line).
  std::filesystem::path saveFinished();
  // Whether a level has finished and its recording can be kept.
  bool hasFinished() const { return finished_.has_value(); }

  // The main menu's list of kept replays.
  void openList();
  void closeList();
  // Plays a kept replay in a game of its own; false (with the reason shown) when one already plays
  // or it cannot start.
  bool watch(const std::filesystem::path& file);
  bool watching() const { return child_ > 0; }
  // What the list says under its rows: what plays, or how the last one ended.
  const std::string& status() const { return status_; }

 private:
  void offerOnPanel(engine::GameObject& panel);
  void fillList();
  void setStatus(std::string text);

  bool windowed_ = false;
  std::filesystem::path contentDir_, executable_;
  bool menuWaits_ = false;  // the menu's controller comes back the frame after the list closes
  ReplayRecorder recorder_;
  std::optional<ReplayHeader> finished_;
  std::vector<ReplayFrame> finishedFrames_;
  engine::Ref<engine::GameObject> list_, rows_, menuController_;  // the menu's, while it is loaded
  engine::Ref<engine::GameObject> statusLabel_;
  std::string status_;
  pid_t child_ = -1;
  std::filesystem::path childDir_;
  std::string childTitle_;
};

}  // namespace app
