/*
 * Resolves named string settings from four layers: overrides, environment, file values and
 * defaults, the first that has the key winning. Each layer but the environment is a map shared by
 * the whole process, reached through an accessor, and no lock guards them. The typed getters parse
 * what get returns and fall back, with an error line, when the text does not fit.
 */
#include "engine/core/settings.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/log.hpp"

namespace engine {
namespace {
// Built on first use, so static initialisers in other files can already register defaults.
std::map<std::string, std::string>& defaultValues() {
  static std::map<std::string, std::string> m;
  return m;
}
std::map<std::string, std::string>& overrides() {
  static std::map<std::string, std::string> m;
  return m;
}
std::map<std::string, std::string>& fileValues() {
  static std::map<std::string, std::string> m;
  return m;
}
std::string& environmentPrefix() {
  static std::string prefix;
  return prefix;
}
const char* environmentValue(const std::string& key) {
  const std::string name = Settings::environmentName(key);
  return name.empty() ? nullptr : std::getenv(name.c_str());
}
}  // namespace

namespace detail {
// The file layer and the defaults, filled by settings_file.cpp.
std::map<std::string, std::string>& settingsFileValues() { return fileValues(); }
std::map<std::string, std::string>& settingsDefaults() { return defaultValues(); }
bool settingHasDefault(const std::string& key) { return defaultValues().count(key) != 0; }
}  // namespace detail

void Settings::setEnvironmentPrefix(const std::string& prefix) { environmentPrefix() = prefix; }

// With prefix "GAME_", "audio.volume" becomes GAME_AUDIO_VOLUME. Keys that differ just in case or
// punctuation share one variable.
std::string Settings::environmentName(const std::string& key) {
  if (environmentPrefix().empty()) return {};
  std::string name = environmentPrefix();
  for (char c : key) name += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(c)) : '_';
  return name;
}

void Settings::setDefault(const std::string& key, const std::string& value) { defaultValues()[key] = value; }
void Settings::set(const std::string& key, const std::string& value) { overrides()[key] = value; }

// Splits at the first '=', so "url=a=b" sets url to "a=b", and "url=" sets an empty value.
bool Settings::setFromArgument(const std::string& kv) {
  const auto eq = kv.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  set(kv.substr(0, eq), kv.substr(eq + 1));
  return true;
}

// An empty value still counts as found and hides the layers below it; the typed getters then give
// their fallback.
std::string Settings::get(const std::string& key, const std::string& fallback) {
  if (auto it = overrides().find(key); it != overrides().end()) return it->second;
  if (const char* env = environmentValue(key)) return env;
  if (auto it = fileValues().find(key); it != fileValues().end()) return it->second;
  if (auto it = defaultValues().find(key); it != defaultValues().end()) return it->second;
  return fallback;
}

int Settings::getInt(const std::string& key, int fallback, int min, int max) {
  const std::string v = get(key);
  if (v.empty()) return fallback;
  int n = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  // Requiring the parse to end at the last character rejects "12px" and "3.5", which would
  // otherwise read as 12 and 3; a number too large for int sets ec.
  if (ec == std::errc() && end == v.data() + v.size() && n >= min && n <= max) return n;
  logError("Setting \"", key, "\" is \"", v.substr(0, 40), "\", not a whole number from ", min, " to ", max, "; ",
           fallback, " is used");
  return fallback;
}

// The comparison is case-sensitive: "True" logs an error and gives the fallback.
bool Settings::getBool(const std::string& key, bool fallback) {
  const std::string v = get(key);
  if (v.empty()) return fallback;
  if (v == "true" || v == "1" || v == "yes" || v == "on") return true;
  if (v == "false" || v == "0" || v == "no" || v == "off") return false;
  logError("Setting \"", key, "\" is \"", v.substr(0, 40), "\", not true or false; ", fallback ? "true" : "false",
           " is used");
  return fallback;
}

double Settings::getNumber(const std::string& key, double fallback, double min, double max) {
  const std::string v = get(key);
  if (v.empty()) return fallback;
  double n = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  // from_chars accepts "inf" and "nan", hence the isfinite test. The fallback itself is not
  // checked against the range.
  if (ec == std::errc() && end == v.data() + v.size() && std::isfinite(n) && n >= min && n <= max) return n;
  logError("Setting \"", key, "\" is \"", v.substr(0, 40), "\", not a number from ", min, " to ", max, "; ",
           fallback, " is used");
  return fallback;
}

bool Settings::has(const std::string& key) {
  return overrides().count(key) || environmentValue(key) || fileValues().count(key) || defaultValues().count(key);
}

std::vector<std::pair<std::string, std::string>> Settings::defaults() {
  return {defaultValues().begin(), defaultValues().end()};
}

// The environment prefix stays set, so variables still apply afterwards.
void Settings::clearOverrides() {
  overrides().clear();
  fileValues().clear();
}

}  // namespace engine
