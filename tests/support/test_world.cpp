#include "tests/support/test_world.hpp"

#include <atomic>
#include <random>
#include <unistd.h>

#include "engine/core/process_statics.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/settings.hpp"
#include "engine/platform/application.hpp"
#include "services/product_names.hpp"

namespace test {

void resetStatics() {
  // Every static member of the engine and the game registers itself; see ProcessStatics.
  engine::ProcessStatics::resetAll();
  // What the command line and the content set up in a real run, and a test's own settings.
  engine::Random::seed(1);
  engine::Settings::clearOverrides();
  game::ProductNames::useSettingsPrefix();
  engine::Resources::reset();
  engine::Log::setLevel(engine::LogLevel::Info);
  engine::Log::setConsole(false);
  engine::Application::setLaunchAddresses(false);  // tests read openedURLs, never start a browser
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          ("mm-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

TestWorld::TestWorld(uint32_t seed, std::filesystem::path contentDir) {
  resetStatics();
  game::ProductNames::name(config_);  // the game's names: tests see the engine as the game sets it up
  config_.dataDir = dir_.path();
  config_.contentDir = std::move(contentDir);
  config_.seed = seed;
  engine_ = std::make_unique<engine::Engine>(config_);
}

void TestWorld::restart(const std::function<void(engine::EngineConfig&)>& configure) {
  engine_.reset();
  resetStatics();
  engine::EngineConfig config = config_;
  if (configure) configure(config);
  engine_ = std::make_unique<engine::Engine>(config);
}

TestWorld::~TestWorld() {
  engine_.reset();
  resetStatics();
}

void TestWorld::step(int frames, double dt) {
  for (int i = 0; i < frames; ++i) engine_->frame(dt);
}

engine::Scene& TestWorld::loadEmptyScene(const std::string& name) {
  if (engine_->sceneIndex(name) < 0) engine_->addScene(name, {});
  engine_->loadScene(name);
  engine_->frame(1.0 / 60.0);
  return engine_->activeScene();
}

}  // namespace test
