#pragma once
// Named string settings: defaults registered in code, overridden by <prefix><KEY> in the
// environment (the prefix is the game's; without one the environment is not read), overridden
// again by --set key=value on the command line.
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Settings {
 public:
  static void setDefault(const std::string& key, const std::string& value);
  // A command-line override; wins over the environment and the default.
  static void set(const std::string& key, const std::string& value);
  // Parses "key=value"; false (and nothing set) when there is no '=' or the key is empty.
  static bool setFromArgument(const std::string& keyEqualsValue);
  static std::string get(const std::string& key, const std::string& fallback = "");
  // The setting as a whole number in [min, max]; anything else (text, a fraction, NaN, a number
  // out of range) gives fallback and an error line naming the setting.
  static int getInt(const std::string& key, int fallback, int min = std::numeric_limits<int>::min(),
                    int max = std::numeric_limits<int>::max());
  static bool has(const std::string& key);
  // Every key with a default, in key order, with that default (for --help).
  static std::vector<std::pair<std::string, std::string>> defaults();
  // Drops the overrides (not the defaults); tests start from a clean slate.
  static void clearOverrides();
  // The prefix of environment overrides ("GAME_" reads GAME_FEEDURL for "feedUrl"); empty, the
  // start value: none are read.
  static void setEnvironmentPrefix(const std::string& prefix);
  // The variable that overrides key; empty when there is no prefix.
  static std::string environmentName(const std::string& key);
};

}  // namespace engine
