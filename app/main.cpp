// metromorph: the game. Headless it runs the same frames without a window and prints the log.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "content/build_list.hpp"
#include "engine/core/engine.hpp"

int main(int argc, char** argv) {
  app::Options options;
  std::string error;
  if (!app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "metromorph: %s\n%s", error.c_str(), app::usage().c_str());
    return 2;
  }
  if (options.help) {
    std::printf("%s", app::usage().c_str());
    return 0;
  }
  engine::LogLevel level = engine::LogLevel::Info;
  engine::parseLogLevel(options.logLevel, level);
  engine::Log::setLevel(level);
  for (const auto& kv : options.settings) engine::Settings::setFromArgument(kv);

  engine::EngineConfig config;
  config.dataDir = options.dataDir;
  config.seed = options.seed;
  engine::Engine eng(config);
  content::registerBuildList(eng);

  const std::string first = options.scene.empty() ? eng.sceneName(0) : options.scene;
  if (!eng.loadScene(first)) {
    std::fprintf(stderr, "metromorph: no scene named \"%s\"\n", first.c_str());
    return 2;
  }

  const double dt = 1.0 / 60.0;
  long frameLimit = -1;
  if (options.frames) frameLimit = *options.frames;
  if (options.seconds) frameLimit = static_cast<long>(*options.seconds / dt + 0.5);
  if (frameLimit < 0 && !options.headless) frameLimit = -1;

  engine::log("Metro Morph starting headless in \"", first, "\"",
              frameLimit >= 0 ? " for " + std::to_string(frameLimit) + " frames" : std::string());
  const auto wallStart = std::chrono::steady_clock::now();
  long frames = 0;
  while ((frameLimit < 0 || frames < frameLimit) && !eng.quitRequested()) {
    eng.frame(dt);
    ++frames;
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  engine::log("Ran ", frames, " frames (", eng.time(), " s of game time) in ", wall, " s; last scene \"",
              eng.activeScene().name(), "\"");
  return 0;
}
