#pragma once
// A test world: an engine stepped by hand with exact frame times, a temporary data folder that
// is removed afterwards, captured log lines, and process-wide statics reset before and after.
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace test {

// Puts every process-wide static of the engine and the game back to its process-start value.
void resetStatics();

// A fresh folder under the system's temporary directory, removed when this goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class TestWorld {
 public:
  // contentDir: read resources from another folder than the game's content/.
  explicit TestWorld(uint32_t seed = 1, std::filesystem::path contentDir = {});
  ~TestWorld();
  // Ends the engine and makes a new one on the same data folder (statics put back as for a new
  // run), its configuration changed by configure.
  void restart(const std::function<void(engine::EngineConfig&)>& configure = {});

  engine::Engine& engine() { return *engine_; }
  engine::LogCapture& log() { return log_; }
  const std::filesystem::path& dataDir() const { return dir_.path(); }

  // Steps whole frames of dt seconds (default 1/60).
  void step(int frames = 1, double dt = 1.0 / 60.0);
  // Steps until pred() holds or maxSeconds of frames have passed; returns whether it held.
  template <class P>
  bool stepUntil(P pred, double maxSeconds = 10.0, double dt = 1.0 / 60.0) {
    for (double t = 0; t < maxSeconds; t += dt) {
      if (pred()) return true;
      engine_->frame(dt);
    }
    return pred();
  }

  // A scene to hold test objects: registers and loads it, then runs one frame so it is active.
  engine::Scene& loadEmptyScene(const std::string& name = "Test");

 private:
  engine::EngineConfig config_;
  TempDir dir_;
  engine::LogCapture log_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace test
