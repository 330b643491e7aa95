// metromorph: the game. In a window when a display exists; headless it runs the same frames
// without a window and prints the log.
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/run.hpp"
#include "engine/core/log.hpp"
#include "engine/core/settings.hpp"

int main(int argc, char** argv) {
  // The log is read as it happens, also when it goes to a file or a pipe.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  app::Options options;
  std::string error;
  if (!app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "metromorph: %s\n%s", error.c_str(), app::usage().c_str());
    return 2;
  }
  if (options.version) {
    std::printf("%s\n", app::versionLine().c_str());
    return 0;
  }
  if (options.help) {
    app::registerSettings(options);
    std::printf("%s", app::usage(engine::Settings::defaults()).c_str());
    return 0;
  }
  engine::LogLevel level = engine::LogLevel::Info;
  engine::parseLogLevel(options.logLevel, level);
  engine::Log::setLevel(level);
  for (const auto& kv : options.settings) engine::Settings::setFromArgument(kv);
  return app::run(options);
}
