#pragma once
// Recording a run's input and playing it back. The recorder sees every frame's input at the input
// layer (keys, buttons, on-screen axes, pointers, and the controls the built-in player operates)
// and writes it with the seed, version, starting scene, selection and clocks; the player feeds the
// same input into the same frames and checks the level state at the recorded checkpoints. The
// file format is in docs/REPLAYS.md.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"

namespace app {

struct ReplayHeader {
  std::string version;  // versionLine() of the game that recorded it
  uint32_t seed = 0;    // the random numbers are seeded with it as the first scene is built
  std::string scene;
  int level = 0;  // 0: none
  int mission = 0;
  int vehicle = 1;
  // Where the clocks stood before the first frame: a level recorded in the middle of a session.
  std::optional<engine::Engine::Clock> clock;
  long frames = 0;
  std::string outcome;  // "won", "lost" or "none"
};

inline constexpr double kFrameTime = 1.0 / 60.0;

struct ReplayFrame {
  engine::FrameInput input;  // axes: only those that changed since the frame before
  std::optional<std::string> digest;
  double time = kFrameTime;  // the frame's unscaled time
};

// The level state as a short text: a replay compares it at every checkpoint, at the frame's end.
std::string stateDigest();
inline constexpr long kCheckpointFrames = 30;

// An object's path from its root that names it alone: a step shared by earlier siblings (or
// earlier roots) of the same name carries its place among them, "Canvas/Fire#1".
std::string controlPath(const engine::GameObject& o);
// The object at such a path in the active scene or the kept objects, or null.
engine::GameObject* findByControlPath(const std::string& path);

// Writes a whole recording through a temporary file and a rename; false with the reason in error.
bool writeReplay(const std::filesystem::path& file, const ReplayHeader& header, const std::vector<ReplayFrame>& frames,
                 std::string& error);
// Reads a replay recorded by this version; false with the reason in error for a damaged,
// truncated or foreign file.
bool loadReplay(const std::filesystem::path& file, const std::string& version, ReplayHeader& header,
                std::vector<ReplayFrame>& frames, std::string& error);

// Records from the next scene's build on: seeds the random numbers then and notes the clocks,
// then keeps every frame's input until stop().
class ReplayRecorder : public engine::System {
 public:
  ReplayRecorder();
  ~ReplayRecorder() override;
  // The seed is written down and used from the next scene's build on.
  void arm(uint32_t seed);
  void stop();
  bool recording() const { return recording_; }
  // The header's seed, selection and clocks as they were at the start; the caller adds the rest.
  ReplayHeader header() const { return header_; }
  const std::vector<ReplayFrame>& frames() const { return frames_; }
  void sceneBuilding(const std::string& name) override;
  void draw() override;  // the checkpoints

 private:
  void onFrame(engine::FrameInput& in);
  bool armed_ = false, recording_ = false;
  ReplayHeader header_;
  std::vector<ReplayFrame> frames_;
  std::map<std::string, float> axes_;
};

// Feeds a loaded replay into the engine's input, frame by frame; its controls are operated in
// this system's input phase, right after the input layer latched the frame.
class ReplayPlayer : public engine::System {
 public:
  // Before the first frame: sets the clocks and the selection as they were recorded.
  void start(const ReplayHeader& header, std::vector<ReplayFrame> frames);
  ReplayPlayer();
  ~ReplayPlayer() override;
  void beginFrame() override;
  void sceneBuilding(const std::string& name) override;
  void draw() override;  // the checkpoints
  // The recorded time of this frame (counted from the replay's start).
  double frameTime(long frame) const;
  // The first frame whose checkpoint differed from the recording.
  std::optional<long> driftFrame() const { return drift_; }

 private:
  void onFrame(engine::FrameInput& in);
  engine::InputSystem* input_ = nullptr;
  std::vector<ReplayFrame> frames_;
  std::map<std::string, float> axes_;
  std::optional<uint64_t> firstFrame_;  // the engine's frame the replay's first frame ran in
  uint32_t seed_ = 0;
  bool seeded_ = false;
  long frame_ = 0;
  std::optional<long> drift_;
};

}  // namespace app
