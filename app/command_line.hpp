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
  std::optional<int> level;
  std::string scene;
  std::optional<long> frames;
  std::optional<double> seconds;
  std::string dataDir;
  std::string screenshot;
  std::vector<std::string> settings;  // key=value
  std::optional<uint32_t> seed;
  std::string logLevel = "info";
};

// Parses argv; on a bad argument returns false with a message in error.
bool parseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error);
std::string usage();

}  // namespace app
