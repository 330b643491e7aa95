/*
 * Sets up an engine whose starting state repeats from run to run: an emptied data folder, a fixed
 * seed and a chosen level.
 */
#include "bench/support/game_run.hpp"

#include <unistd.h>

#include "app/autoplay.hpp"
#include "content/build_list.hpp"
#include "engine/core/log.hpp"
#include "services/product_names.hpp"
#include "state/scenes.hpp"

namespace bench {

GameRun::GameRun(const std::string& tag, int level)
    : dir_(std::filesystem::temp_directory_path() / ("mm-bench-" + tag + "-" + std::to_string(::getpid()))) {
  // A process id can come round again, so a folder left under the same name is cleared before the
  // engine gets it.
  std::filesystem::remove_all(dir_);
  engine::Log::setConsole(false);
  game::ProductNames::useSettingsPrefix();
  engine::EngineConfig config;
  game::ProductNames::name(config);
  config.dataDir = dir_;
  config.seed = 1;
  engine_ = std::make_unique<engine::Engine>(config);
  content::registerBuildList(*engine_);
  app::selectLevel(level);
}

GameRun::~GameRun() {
  // Members outlive the destructor's body, so without this reset the engine would still exist
  // while its folder is being removed.
  engine_.reset();
  std::filesystem::remove_all(dir_);
}

void GameRun::load() {
  engine_->loadScene(game::scenes::kGameplay);
  engine_->frame(1.0 / 60);
}

}  // namespace bench
