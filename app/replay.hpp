#pragma once
// Recording a run's input and playing it back. The recorder sees every frame's input at the input
// layer (keys, buttons, on-screen axes, pointers, and the controls the built-in player operates)
// and writes it with the seed, version, starting scene and level; the player feeds the same input
// into the same frames and checks the level state at the recorded checkpoints. The file format is
// in docs/ARCHITECTURE.md.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.hpp"

namespace app {

struct ReplayHeader {
  std::string version;  // versionLine() of the game that recorded it
  uint32_t seed = 0;
  std::string scene;
  int level = 0;  // 0: none
  long frames = 0;
  std::string outcome;  // "won", "lost" or "none"
};

struct ReplayFrame {
  engine::FrameInput input;  // axes: only those that changed since the frame before
  std::optional<std::string> digest;
};

// The level state as a short text: a replay compares it at every checkpoint.
std::string stateDigest();
inline constexpr long kCheckpointFrames = 30;

class ReplayRecorder {
 public:
  explicit ReplayRecorder(engine::InputSystem& input);
  ~ReplayRecorder();
  // Through a temporary file and a rename; false with the reason in error.
  bool save(const std::filesystem::path& file, ReplayHeader header, std::string& error) const;

 private:
  void onFrame(engine::FrameInput& in);
  engine::InputSystem& input_;
  std::vector<ReplayFrame> frames_;
  std::map<std::string, float> axes_;
};

// Reads a replay recorded by this version; false with the reason in error for a damaged,
// truncated or foreign file.
bool loadReplay(const std::filesystem::path& file, const std::string& version, ReplayHeader& header,
                std::vector<ReplayFrame>& frames, std::string& error);

// Feeds a loaded replay into the engine's input, frame by frame; its controls are operated in
// this system's input phase, right after the input layer latched the frame.
class ReplayPlayer : public engine::System {
 public:
  void start(engine::InputSystem& input, std::vector<ReplayFrame> frames);
  ~ReplayPlayer() override;
  void beginFrame() override;
  // The first frame whose checkpoint differed from the recording.
  std::optional<long> driftFrame() const { return drift_; }

 private:
  void onFrame(engine::FrameInput& in);
  engine::InputSystem* input_ = nullptr;
  std::vector<ReplayFrame> frames_;
  std::map<std::string, float> axes_;
  std::vector<engine::ControlInput> controls_;
  long frame_ = 0;
  std::optional<long> drift_;
};

}  // namespace app
