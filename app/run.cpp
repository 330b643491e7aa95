#include "app/run.hpp"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/autoplay.hpp"
#include "app/client.hpp"
#include "app/command_line.hpp"
#include "content/build_list.hpp"
#include "engine/core/content_folder.hpp"
#include "engine/core/log.hpp"
#include "engine/core/process_statics.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/save_notice.hpp"
#include "services/game_settings.hpp"
#include "services/product_names.hpp"
#include "state/scenes.hpp"
#ifdef MM_DESKTOP
#include "engine/render/window.hpp"
#endif

namespace app {

namespace {
std::filesystem::path contentDirFor(const Options& options) {
  return !options.contentDir.empty() ? std::filesystem::path(options.contentDir)
                                     : engine::findContentDir(game::ProductNames::dataFolder);
}
}  // namespace

void registerSettings(const Options& options) {
  game::GameSettings::registerDefaults(contentDirFor(options));
}

int run(const Options& options) {
  // A run starts from the process-start values of every static of the engine and the game.
  engine::ProcessStatics::resetAll();
  game::ProductNames::useSettingsPrefix();
  engine::EngineConfig config;
  game::ProductNames::name(config);
  config.dataDir = options.dataDir;
  config.contentDir = options.contentDir;
  config.seed = options.seed;
  engine::Engine eng(config);
  if (!eng.contentDir().empty()) engine::log("Content from ", eng.contentDir().string());
  game::GameSettings::registerDefaults(eng.contentDir());
  content::registerBuildList(eng);
  eng.system<engine::SaveNotice>();  // the player hears once when progress cannot be saved

  Client client(eng);
  if (!options.headless) {
#ifdef MM_DESKTOP
    std::string error;
    if (!client.openWindow(engine::WindowConfig{}, error))
      std::printf("No window (%s): running headless.\n", error.c_str());
#endif
  }

  // Without a window nobody is there to see a browser or mail client open: the addresses are
  // still checked and logged, but nothing is launched.
  if (!client.windowed() || options.autoplay) engine::Application::setLaunchAddresses(false);

  // --level N: the selection the mission and level screens would make, then the level itself.
  if (options.level) selectLevel(*options.level);
  const std::string first = !options.scene.empty() ? options.scene : options.level ? game::scenes::kGameplay : eng.sceneName(0);
  if (options.autoplay) startAutoplay(eng);
  if (!eng.loadScene(first)) {
    std::fprintf(stderr, "metromorph: no scene named \"%s\"\n", first.c_str());
    return 2;
  }

  const double step = 1.0 / 60.0;
  long frameLimit = -1;
  if (options.frames) frameLimit = *options.frames;
  if (options.seconds) frameLimit = static_cast<long>(*options.seconds / step + 0.5);
  // A run of a set length steps exact sixtieths so it plays the same every time; an open-ended
  // run in a window follows the wall clock.
  const bool wallClock = client.windowed() && frameLimit < 0;

  engine::log("Metro Morph starting ", client.windowed() ? "in a window" : "headless", " in \"", first, "\"",
              frameLimit >= 0 ? " for " + std::to_string(frameLimit) + " frames" : std::string());
  const auto wallStart = std::chrono::steady_clock::now();
  auto last = wallStart;
  long frames = 0;
  bool shot = false;
  int status = 0;
  while ((frameLimit < 0 || frames < frameLimit) && !eng.quitRequested()) {
    double dt = step;
    if (wallClock) {
      const auto now = std::chrono::steady_clock::now();
      dt = frames == 0 ? step : std::chrono::duration<double>(now - last).count();
      last = now;
    }
    client.frame(dt);
    ++frames;
    const bool lastFrame = (frameLimit >= 0 && frames >= frameLimit) || eng.quitRequested();
    if (lastFrame && !options.screenshot.empty()) {
      std::string error;
      shot = true;
      if (client.saveScreenshot(options.screenshot, error)) {
        engine::log("Screenshot written to ", options.screenshot);
      } else {
        engine::logError("Screenshot not written: ", error);
        status = 1;
      }
    }
    client.present();
    if (options.autoplay && autoplayResult(eng) != AutoplayResult::Playing) {
      status = autoplayResult(eng) == AutoplayResult::Won ? 0 : 1;
      break;
    }
  }
  if (options.autoplay && autoplayResult(eng) == AutoplayResult::Playing) {
    engine::logError("Autoplay: the run ended before the level did");
    status = 1;
  }
  if (!options.screenshot.empty() && !shot) {
    engine::logError("Screenshot not written: no frame was drawn");
    status = 1;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  engine::log("Ran ", frames, " frames (", eng.time(), " s of game time) in ", wall, " s; last scene \"",
              eng.activeScene().name(), "\"");
  return status;
}

}  // namespace app
