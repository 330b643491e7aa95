#pragma once
// The game's engine as the benchmarks run a level: named and seeded as the game's, logging to no
// console, its data in a folder of this process under the temporary folder (removed again at the
// end), the build list registered and the level chosen for the next "Gameplay" load.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.hpp"

namespace bench {

class GameRun {
 public:
  // `tag` names the data folder, so programs running at once keep apart.
  GameRun(const std::string& tag, int level);
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  engine::Engine& engine() { return *engine_; }
  // Loads "Gameplay" and runs the frame that builds it.
  void load();

 private:
  std::filesystem::path dir_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace bench
