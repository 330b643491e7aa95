#include "tests/support/test_world.hpp"

#include <atomic>
#include <random>
#include <unistd.h>

#include "engine/core/resources.hpp"
#include "engine/core/settings.hpp"
#include "engine/platform/ad_mediation.hpp"
#include "engine/platform/analytics.hpp"
#include "engine/platform/android_bridge.hpp"
#include "engine/platform/application.hpp"
#include "engine/net/web_request.hpp"
#include "frontend/level_selection.hpp"
#include "frontend/loading_first_scene.hpp"
#include "frontend/main_menu.hpp"
#include "frontend/mission_selection.hpp"
#include "frontend/mission_story.hpp"
#include "frontend/player_selection.hpp"
#include "frontend/privacy_policy_handler.hpp"
#include "level/game_play.hpp"
#include "level/game_setup.hpp"
#include "player/robot_transformation.hpp"
#include "services/custom_cross_promo.hpp"
#include "services/image_container.hpp"
#include "services/json_d.hpp"
#include "services/json_interstitials.hpp"
#include "services/local_interstitial_call.hpp"
#include "services/mediata_orvik_utills.hpp"
#include "state/constants.hpp"

namespace test {

void resetStatics() {
  engine::Random::seed(1);
  engine::Settings::clearOverrides();
  engine::Resources::reset();
  engine::Log::setLevel(engine::LogLevel::Info);
  engine::Log::setConsole(false);
  engine::Application::resetStatics();
  engine::Application::setLaunchAddresses(false);  // tests read openedURLs, never start a browser
  engine::AdMediation::resetStatics();
  engine::Analytics::resetStatics();
  engine::AndroidJavaClass::resetStatics();
  engine::NativeDialogs::resetStatics();
  engine::WebRequest::defaultLimits() = engine::WebRequestLimits{};
  game::MediataOrvikUtills::resetStatics();
  game::LocalInterstitialCall::resetStatics();
  game::OrvikCrossPromoSystem::CustomCrossPromo::resetStatics();
  game::imageContainer::resetStatics();
  game::imageContainerExit::resetStatics();
  game::JSON_D::resetStatics();
  game::JSON_Interstitials::resetStatics();
  game::Constants::resetStatics();
  game::MissionSelection::MissionSelect = 0;
  game::LevelSelection::LevelSelect = 0;
  game::PlayerSelection::SelectCount = 0;
  game::LoadingFirstScene::isFirstLoading = false;
  game::MainMenu::isBackToMainMenu = false;
  game::MissionStory::GameStarted = false;
  game::PrivacyPolicyHandler::isPanelActive = false;
  game::GameSetup::resetStatics();
  game::GamePlay::resetStatics();
  game::RobotTransformation::resetStatics();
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
  engine::EngineConfig config;
  config.dataDir = dir_.path();
  config.contentDir = std::move(contentDir);
  config.seed = seed;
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
