/*
 * Turns the argument list into Options and builds the help and version texts. parseCommandLine
 * goes through the arguments once, checking numbers and the log level as it meets them, and
 * afterwards refuses combinations that contradict each other, so the order of options does not
 * matter. It stops at the first mistake with a message for the user, and Options may then be
 * partly filled. Apart from --set, which collects its values, a repeated option keeps its last
 * value.
 */
#include "app/command_line.hpp"

#include <charconv>
#include <cmath>

#include "engine/core/log.hpp"

namespace app {
namespace {
// The longest run a number on the command line may ask for: a week of frames at 60 a second.
constexpr long kMaxSeconds = 7L * 24 * 60 * 60;
// 604800 seconds times 60 is 36288000 frames, which fits even a 32-bit long.
constexpr long kMaxFrames = kMaxSeconds * 60;

// The whole text as a number in [min, max]: no spaces, no sign but a minus, nothing after it.
bool toLong(const std::string& s, long min, long max, long& out) {
  // from_chars may write out even when the whole text is refused: "12x" stores 12 but ends before
  // the x, so the result is false. Callers use out only after true. A number too large for long
  // comes back as an error in ec.
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size() && out >= min && out <= max;
}
// The same for a decimal number; NaN and infinity ("nan", "inf") are no number of seconds.
bool toDouble(const std::string& s, double min, double max, double& out) {
  // from_chars itself accepts "nan" and "inf", which is why isfinite is asked. Exponents are
  // allowed too: "1e3" is 1000 seconds.
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size() && std::isfinite(out) && out >= min &&
         out <= max;
}
}  // namespace

std::string versionLine() { return std::string("metromorph ") + MM_VERSION; }

std::string usage(const std::vector<std::pair<std::string, std::string>>& settings) {
  std::string text =
      "usage: metromorph [options]\n"
      "\n"
      "Options:\n"
      "  --headless            run the frames without a window (also when no display is found)\n"
      "  --level N             play level N (1 to 20) straight away\n"
      "  --scene NAME          start in the scene NAME instead of the main menu\n"
      "  --autoplay            let the built-in player play (exits 0 when the level is won)\n"
      "  --frames N            stop after N frames of 1/60 s\n"
      "  --seconds S           stop after S seconds of game time (not with --frames)\n"
      "  --data-dir DIR        keep progress, cache, log and analytics in DIR\n"
      "  --content-dir DIR     read the game's content from DIR\n"
      "  --screenshot FILE     write the last frame drawn as PNG\n"
      "  --record FILE         write what the player does to FILE, to replay it; the run\n"
      "                        ends with the level (format: docs/REPLAYS.md)\n"
      "  --replay FILE         play a recorded run back (its seed, scene and level with it);\n"
      "                        exits 0 won as recorded, 1 lost, different or drifted, 2 refused\n"
      "  --set KEY=VALUE       set a setting for this run (wins over the file and the environment)\n"
      "  --seed N              seed the game's random numbers\n"
      "  --log-level LEVEL     debug, info, warning or error (default info)\n"
      "  --version             print the version and exit\n"
      "  -h, --help            print this help and exit\n"
      "\n"
      "Keys in a window: F1 the key list, F11 or Alt+Enter fullscreen, F3 frames per second.\n"
      "\n"
      "Files:\n"
      "  $XDG_CONFIG_HOME/metromorph/settings.toml   settings (default ~/.config)\n"
      "  $XDG_DATA_HOME/metromorph/                   progress (default ~/.local/share)\n"
      "  $XDG_DATA_HOME/metromorph/replays/           replays saved from a level's end panel\n"
      "  $XDG_STATE_HOME/metromorph/                  log and analytics (default ~/.local/state)\n"
      "  $XDG_CACHE_HOME/metromorph/                  downloaded pictures (default ~/.cache)\n"
      "\n"
      "Environment:\n"
      "  METROMORPH_<KEY>      a setting (KEY in capitals: METROMORPH_FULLSCREEN=true)\n"
      "  XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_STATE_HOME, XDG_CACHE_HOME   the folders above\n"
      "  DISPLAY, WAYLAND_DISPLAY   the display to open the window on; without one, headless\n"
      "  SDL_VIDEODRIVER, SDL_AUDIODRIVER   SDL's choice of window and sound system\n";
  if (!settings.empty()) {
    text += "\nSettings (defaults < settings file < environment < --set):\n";
    for (const auto& [key, value] : settings) {
      // Up to 48 characters are shown whole; a longer value is cut to 45 plus three dots, which is
      // 48 again.
      std::string shown = value.size() > 48 ? value.substr(0, 45) + "..." : value;
      // Pads the key to a column of 20: shadowMapSize has 13 letters and gets 7 spaces. A key of
      // 20 or more gets one space, and the test also keeps the unsigned subtraction from wrapping
      // round.
      text += "  " + key + std::string(key.size() < 20 ? 20 - key.size() : 1, ' ') + shown + "\n";
    }
    text += "  (auto: chosen for the graphics; Mesa's software renderer starts with a 1024 shadow map and no\n"
            "  multisampling. shadowMapSize=0 switches shadows off.)\n";
  }
  return text;
}

// Reading starts at index 0, so args must not include the program's name.
bool parseCommandLine(const std::vector<std::string>& args, Options& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as it stands, even one starting with a dash, and moves i on so the
    // loop does not read it as an option. a still names the option afterwards, being a reference
    // to its element.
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
    else if (a == "--version") o.version = true;
    else if (a == "--level") {
      if (!value(v)) return false;
      if (!toLong(v, 1, 20, n)) {
        error = "--level takes a level number from 1 to 20, not \"" + v + "\"";
        return false;
      }
      o.level = static_cast<int>(n);
    } else if (a == "--scene") {
      if (!value(o.scene)) return false;
      // An empty name is refused because an empty scene means that none was asked for, as the
      // --replay check below relies on.
      if (o.scene.empty()) {
        error = "--scene needs a scene name";
        return false;
      }
    } else if (a == "--frames") {
      if (!value(v)) return false;
      // Zero is a valid count and differs from no --frames at all, since the option is held in an
      // optional.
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
    } else if (a == "--content-dir") {
      if (!value(o.contentDir)) return false;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return false;
    } else if (a == "--record") {
      if (!value(o.record)) return false;
    } else if (a == "--replay") {
      if (!value(o.replay)) return false;
    } else if (a == "--set") {
      if (!value(v)) return false;
      // Only the first equals sign matters: "key=" and "key=a=b" pass, "=5" and "key" do not. The
      // text is stored whole, and whether the key exists is not checked here.
      const auto eq = v.find('=');
      if (eq == std::string::npos || eq == 0) {
        error = "--set takes key=value, not \"" + v + "\"";
        return false;
      }
      o.settings.push_back(v);
    } else if (a == "--seed") {
      if (!value(v)) return false;
      // The upper bound is the largest uint32_t, so the cast below loses nothing.
      if (!toLong(v, 0, 0xffffffffL, n)) {
        error = "--seed takes a whole number from 0 to 4294967295, not \"" + v + "\"";
        return false;
      }
      o.seed = static_cast<uint32_t>(n);
    } else if (a == "--log-level") {
      if (!value(o.logLevel)) return false;
      engine::LogLevel l;
      // The parsed level serves only as a check; Options keeps the text.
      if (!engine::parseLogLevel(o.logLevel, l)) {
        error = "--log-level takes debug, info, warning or error, not \"" + o.logLevel + "\"";
        return false;
      }
    } else {
      error = "unknown argument \"" + a + "\"";
      return false;
    }
  }
  // level and seed are tested for being given, not for their value, so --seed 0 conflicts with
  // --replay as well.
  if (!o.replay.empty() && (o.autoplay || o.level || !o.scene.empty() || o.seed || !o.record.empty())) {
    error = "--replay takes its seed, scene and level from the file: not with --autoplay, --level, --scene, --seed or --record";
    return false;
  }
  // Presence counts here too: --frames 0 together with --seconds 5 is refused.
  if (o.frames && o.seconds) {
    error = "--frames and --seconds cannot be used together";
    return false;
  }
  return true;
}

}  // namespace app
