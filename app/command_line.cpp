#include "app/command_line.hpp"

#include <charconv>
#include <cmath>

#include "engine/core/log.hpp"

namespace app {
namespace {
// The longest run a number on the command line may ask for: a week of frames at 60 a second.
constexpr long kMaxSeconds = 7L * 24 * 60 * 60;
constexpr long kMaxFrames = kMaxSeconds * 60;

// The whole text as a number in [min, max]: no spaces, no sign but a minus, nothing after it.
bool toLong(const std::string& s, long min, long max, long& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size() && out >= min && out <= max;
}
// The same for a decimal number; NaN and infinity ("nan", "inf") are no number of seconds.
bool toDouble(const std::string& s, double min, double max, double& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size() && std::isfinite(out) && out >= min &&
         out <= max;
}
}  // namespace

std::string usage() {
  return "usage: metromorph [--headless] [--level N] [--scene NAME] [--autoplay]\n"
         "                  [--frames N | --seconds S] [--data-dir DIR] [--screenshot FILE]\n"
         "                  [--set key=value]... [--seed N] [--log-level debug|info|warning|error]\n";
}

bool parseCommandLine(const std::vector<std::string>& args, Options& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    std::string v;
    long n = 0;
    if (a == "--headless") o.headless = true;
    else if (a == "--autoplay") o.autoplay = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--level") {
      if (!value(v)) return false;
      if (!toLong(v, 1, 20, n)) {
        error = "--level takes a level number from 1 to 20, not \"" + v + "\"";
        return false;
      }
      o.level = static_cast<int>(n);
    } else if (a == "--scene") {
      if (!value(o.scene)) return false;
      if (o.scene.empty()) {
        error = "--scene needs a scene name";
        return false;
      }
    } else if (a == "--frames") {
      if (!value(v)) return false;
      if (!toLong(v, 0, kMaxFrames, n)) {
        error = "--frames takes a count of frames from 0 to " + std::to_string(kMaxFrames) + ", not \"" + v + "\"";
        return false;
      }
      o.frames = n;
    } else if (a == "--seconds") {
      if (!value(v)) return false;
      double s = 0;
      if (!toDouble(v, 0, static_cast<double>(kMaxSeconds), s)) {
        error = "--seconds takes a number of seconds from 0 to " + std::to_string(kMaxSeconds) + ", not \"" + v + "\"";
        return false;
      }
      o.seconds = s;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return false;
    } else if (a == "--set") {
      if (!value(v)) return false;
      const auto eq = v.find('=');
      if (eq == std::string::npos || eq == 0) {
        error = "--set takes key=value, not \"" + v + "\"";
        return false;
      }
      o.settings.push_back(v);
    } else if (a == "--seed") {
      if (!value(v)) return false;
      if (!toLong(v, 0, 0xffffffffL, n)) {
        error = "--seed takes a whole number from 0 to 4294967295, not \"" + v + "\"";
        return false;
      }
      o.seed = static_cast<uint32_t>(n);
    } else if (a == "--log-level") {
      if (!value(o.logLevel)) return false;
      engine::LogLevel l;
      if (!engine::parseLogLevel(o.logLevel, l)) {
        error = "--log-level takes debug, info, warning or error, not \"" + o.logLevel + "\"";
        return false;
      }
    } else {
      error = "unknown argument \"" + a + "\"";
      return false;
    }
  }
  if (o.frames && o.seconds) {
    error = "--frames and --seconds cannot be used together";
    return false;
  }
  return true;
}

}  // namespace app
