#pragma once
// Named string settings: defaults registered in code, overridden by a settings file (TOML), by
// <prefix><KEY> in the environment (the prefix is the game's; without one the environment is not
// read), and again by --set key=value on the command line.
#include <filesystem>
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
  // "true"/"false" (also 1/0, yes/no, on/off); anything else is one warning and the fallback.
  static bool getBool(const std::string& key, bool fallback);
  // A finite number in [min, max]; anything else gives fallback and an error line naming it.
  static double getNumber(const std::string& key, double fallback, double min = std::numeric_limits<double>::lowest(),
                          double max = std::numeric_limits<double>::max());

  enum class FileResult { Loaded, Missing, Bad };
  enum class Layer { File, Defaults };
  // Reads a settings file of `key = value` lines (strings, numbers, true/false) into the layer
  // above the defaults, replacing what an earlier file gave (Layer::Defaults: over the defaults
  // themselves, for what the game remembered from the last run). A missing file is no error; a file
  // that does not parse is one error line naming its line, and none of it is used. A key that is
  // not a setting, or a value that is a table or a list, is a warning naming its line and skipped.
  static FileResult loadFile(const std::filesystem::path& file, Layer layer = Layer::File);
  // Writes these keys with their values (as TOML, numbers and true/false unquoted) to file
  // through a temporary file and a rename; false with an error line when it cannot.
  static bool writeFile(const std::filesystem::path& file, const std::vector<std::pair<std::string, std::string>>& values);
  static bool has(const std::string& key);
  // Every key with a default, in key order, with that default (for --help).
  static std::vector<std::pair<std::string, std::string>> defaults();
  // Drops the overrides and the file's values (not the defaults); tests start from a clean slate.
  static void clearOverrides();
  // The prefix of environment overrides ("GAME_" reads GAME_FEEDURL for "feedUrl"); empty, the
  // start value: none are read.
  static void setEnvironmentPrefix(const std::string& prefix);
  // The variable that overrides key; empty when there is no prefix.
  static std::string environmentName(const std::string& key);
};

}  // namespace engine
