#pragma once
// The metromorph command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  bool autoplay = false;
  bool help = false;
  bool version = false;
  std::optional<int> level;
  std::string scene;
  std::optional<long> frames;
  std::optional<double> seconds;
  std::string dataDir;
  std::string contentDir;  // empty: found beside the executable or under its install prefix
  std::string screenshot;
  std::string record;  // file to write the run's input to
  std::string replay;  // file of a recorded run to play back
  std::vector<std::string> settings;  // key=value
  std::optional<uint32_t> seed;
  std::string logLevel = "info";
};

// Parses argv; on a bad argument returns false with a message in error.
bool parseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error);
// Every option and the environment the game reads; settings: the known settings with their
// defaults ("key = value" lines), listed with their environment variables.
std::string usage(const std::vector<std::pair<std::string, std::string>>& settings = {});
// "metromorph 1.2.3".
std::string versionLine();

}  // namespace app
