#include "app/run.hpp"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include "app/autoplay.hpp"
#include "app/client.hpp"
#include "app/command_line.hpp"
#include "app/frame_pacer.hpp"
#include "app/replay.hpp"
#include "app/replay_menu.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/settings.hpp"
#include "engine/platform/user_folders.hpp"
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

// The desktop's own settings, beside the product's (services/game_settings).
void registerDesktopDefaults() {
  using engine::Settings;
  Settings::setDefault("windowWidth", "1280");
  Settings::setDefault("windowHeight", "720");
  Settings::setDefault("fullscreen", "false");
  Settings::setDefault("vsync", "true");
  Settings::setDefault("showFps", "false");
  Settings::setDefault("volume", "1");
  Settings::setDefault("musicVolume", "1");
  Settings::setDefault("effectsVolume", "1");
  // The picture's quality: "auto" is the renderer's own choice for the graphics it runs on.
  Settings::setDefault("shadowMapSize", "auto");
  Settings::setDefault("shadowDistance", "80");
  Settings::setDefault("msaaSamples", "auto");
}

// The log, the analytics and what the game remembers of its window: --data-dir keeps them there,
// else the user's state folder.
std::filesystem::path stateFolder(const Options& options) {
  if (!options.dataDir.empty()) return options.dataDir;
  return engine::userFolder(engine::UserFolder::State, game::ProductNames::dataFolder).value_or(std::filesystem::path());
}

constexpr const char* kRememberedWindow = "window.toml";
}  // namespace

void registerSettings(const Options& options) {
  game::GameSettings::registerDefaults(contentDirFor(options));
  registerDesktopDefaults();
}

std::filesystem::path settingsFile() {
  const auto config = engine::userFolder(engine::UserFolder::Config, game::ProductNames::dataFolder);
  return config ? *config / "settings.toml" : std::filesystem::path();
}

int run(const Options& given) {
  Options options = given;
  // A run starts from the process-start values of every static of the engine and the game.
  engine::ProcessStatics::resetAll();
  game::ProductNames::useSettingsPrefix();
  const std::filesystem::path state = stateFolder(options);
  if (!state.empty()) engine::Log::openFile(state / (std::string(game::ProductNames::dataFolder) + ".log"));
  // A replay brings its seed, scene and level; a recording needs a seed to write down.
  ReplayHeader replay;
  std::vector<ReplayFrame> replayFrames;
  if (!options.replay.empty()) {
    std::string error;
    if (!loadReplay(options.replay, versionLine(), replay, replayFrames, error)) {
      engine::logError("Replay refused: ", error);
      return 2;
    }
    options.seed = replay.seed;
    options.scene = replay.scene;
    if (replay.level) options.level = replay.level;
    if (!options.frames && !options.seconds) options.frames = replay.frames;
  }
  if (!options.record.empty() && !options.seed) options.seed = std::random_device{}();
  engine::EngineConfig config;
  game::ProductNames::name(config);
  config.dataDir = options.dataDir;
  config.stateDir = state;
  config.contentDir = options.contentDir;
  config.seed = options.seed;
  engine::Engine eng(config);
  // Files of the game's own that no download may replace, whichever folders the user points where.
  if (!state.empty()) {
    eng.ownFile(state / (std::string(game::ProductNames::dataFolder) + "."));  // the log and its older copies
    eng.ownFile(state / kRememberedWindow);
  }
  if (const auto file = settingsFile(); !file.empty()) eng.ownFile(file);
  if (!eng.contentDir().empty()) engine::log("Content from ", eng.contentDir().string());
  game::GameSettings::registerDefaults(eng.contentDir());
  registerDesktopDefaults();
  // defaults < what the last run remembered < the settings file < the environment < --set
  if (!state.empty()) engine::Settings::loadFile(state / kRememberedWindow, engine::Settings::Layer::Defaults);
  if (const auto file = settingsFile(); !file.empty()) engine::Settings::loadFile(file);
  {
    auto& audio = eng.system<engine::AudioSystem>();
    auto level = [](const char* key) { return static_cast<float>(engine::Settings::getNumber(key, 1, 0, 1)); };
    audio.setVolume(level("volume"));
    audio.setGroupVolume(engine::SoundGroup::Music, level("musicVolume"));
    audio.setGroupVolume(engine::SoundGroup::Effects, level("effectsVolume"));
    engine::log("Sound: volume ", audio.volume(), ", music ", audio.groupVolume(engine::SoundGroup::Music),
                ", effects ", audio.groupVolume(engine::SoundGroup::Effects));
  }
  content::registerBuildList(eng);
  eng.system<engine::SaveNotice>();  // the player hears once when progress cannot be saved

  Client client(eng);
  if (!options.headless) {
#ifdef MM_DESKTOP
    using engine::Settings;
    engine::WindowConfig window;
    window.width = Settings::getInt("windowWidth", window.width, 320, 16384);
    window.height = Settings::getInt("windowHeight", window.height, 180, 16384);
    window.fullscreen = Settings::getBool("fullscreen", false);
    window.vsync = Settings::getBool("vsync", true);
    std::string error;
    if (!client.openWindow(window, error))
      std::printf("No window (%s): running headless.\n", error.c_str());
    client.showFrameRate(Settings::getBool("showFps", false));
#endif
  }

  // Without a window nobody is there to see a browser or mail client open: the addresses are
  // still checked and logged, but nothing is launched.
  if (!client.windowed() || options.autoplay) engine::Application::setLaunchAddresses(false);

  // --level N: the selection the mission and level screens would make, then the level itself.
  if (options.level) selectLevel(*options.level);
  const std::string first = !options.scene.empty() ? options.scene : options.level ? game::scenes::kGameplay : eng.sceneName(0);
  if (options.autoplay) startAutoplay(eng);
  const bool recording = !options.record.empty();
  if (recording) eng.system<ReplayRecorder>().arm(*options.seed);
  const bool replaying = !options.replay.empty();
  // A recorded or replayed run ends with its level, as the built-in player's does.
  const bool watching = options.autoplay || replaying || recording;
  if (watching && !options.autoplay) watchOutcome(eng);
  // A run someone plays offers to keep each level's replay and lists those kept in the menu.
  if (!watching) eng.system<ReplayOffer>().configure(client.windowed(), options.contentDir);
  if (replaying) {
    eng.system<ReplayPlayer>().start(replay, std::move(replayFrames));
    engine::log("Replay: ", options.replay, " (", replay.frames, " frames, ", replay.outcome, ")");
  }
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
  FramePacer pacer(client.frameCap());
  if (wallClock) engine::log("Frames capped at ", pacer.rate(), " a second");
  long frames = 0;
  bool shot = false;
  int status = 0;
  while ((frameLimit < 0 || frames < frameLimit) && !eng.quitRequested()) {
    double dt = wallClock ? pacer.pace() : step;
    if (replaying) {
      // The recorded frame times; a window still shows them at the display's pace.
      if (client.windowed()) pacer.pace();
      dt = eng.system<ReplayPlayer>().frameTime(frames);
    }
    client.frame(dt);
    ++frames;
    // An autoplayed level that ends early ends the run with this frame: it is the last one too.
    const bool decided = watching && autoplayResult(eng) != AutoplayResult::Playing;
    const bool lastFrame = (frameLimit >= 0 && frames >= frameLimit) || eng.quitRequested() || decided;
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
    if (decided) {
      status = autoplayResult(eng) == AutoplayResult::Won ? 0 : 1;
      break;
    }
  }
  client.showNow();  // the last frame too reaches the screen
  if (options.autoplay && autoplayResult(eng) == AutoplayResult::Playing) {
    engine::logError("Autoplay: the run ended before the level did");
    status = 1;
  }
  const AutoplayResult result = autoplayResult(eng);
  const char* outcome = result == AutoplayResult::Won ? "won" : result == AutoplayResult::Lost ? "lost" : "none";
  if (replaying) {
    // As the recorded run exited: a level that was not won fails.
    status = result == AutoplayResult::Won ? 0 : 1;
    if (outcome != replay.outcome || frames != replay.frames) {
      engine::logError("Replay: ended ", outcome, " after ", frames, " frames; the recording ended ", replay.outcome,
                       " after ", replay.frames);
      status = 1;
    } else {
      engine::log("Replay: ended ", outcome, " after ", frames, " frames, as recorded");
    }
    if (eng.system<ReplayPlayer>().driftFrame()) status = 1;
  }
  if (recording) {
    std::string error;
    ReplayRecorder& recorder = eng.system<ReplayRecorder>();
    recorder.stop();
    ReplayHeader h = recorder.header();
    h.version = versionLine();
    h.frames = frames;
    h.outcome = outcome;
    if (writeReplay(options.record, h, recorder.frames(), error)) {
      engine::log("Recorded ", frames, " frames to ", options.record);
    } else {
      engine::logError("Recording not written: ", error);
      status = 1;
    }
  }
  if (!options.screenshot.empty() && !shot) {
    engine::logError("Screenshot not written: no frame was drawn");
    status = 1;
  }
  if (client.windowed() && !state.empty()) {
    const engine::Vec2 size = client.windowedSize();
    engine::Settings::writeFile(state / kRememberedWindow,
                                {{"windowWidth", std::to_string(static_cast<int>(size.x))},
                                 {"windowHeight", std::to_string(static_cast<int>(size.y))},
                                 {"fullscreen", client.fullscreen() ? "true" : "false"}});
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  engine::log("Ran ", frames, " frames (", eng.time(), " s of game time) in ", wall, " s; last scene \"",
              eng.activeScene().name(), "\"");
  return status;
}

}  // namespace app
