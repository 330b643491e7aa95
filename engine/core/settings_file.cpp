// The settings file layer of Settings: TOML read with toml++.
#include <charconv>
#include <cmath>
#include <fstream>
#include <system_error>

#include <toml++/toml.h>

#include "engine/core/log.hpp"
#include "engine/core/settings.hpp"

namespace engine {

namespace detail {
// Defined in settings.cpp. They return references to the live maps, so what loadFile writes is
// seen by the next Settings::get.
std::map<std::string, std::string>& settingsFileValues();
std::map<std::string, std::string>& settingsDefaults();
bool settingHasDefault(const std::string& key);
}  // namespace detail

namespace {
// to_chars gives the shortest text that reads back as the same double, so 2.0 becomes "2", which
// getInt accepts too; 32 characters are enough for any double.
std::string text(double v) {
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

// The value as Settings keeps it, or nothing for tables, lists and dates.
std::optional<std::string> settingValue(const toml::node& node) {
  if (auto s = node.as_string()) return s->get();
  if (auto i = node.as_integer()) return std::to_string(i->get());
  if (auto f = node.as_floating_point()) return text(f->get());
  if (auto b = node.as_boolean()) return b->get() ? "true" : "false";
  return std::nullopt;
}

// True when the whole text is one number: "3 " and "3x" fail, as does empty text.
template <class T>
bool parsed(const std::string& v, T& out) {
  const auto r = std::from_chars(v.data(), v.data() + v.size(), out);
  return !v.empty() && r.ec == std::errc() && r.ptr == v.data() + v.size();
}
bool wholeNumber(const std::string& v, long long& out) { return parsed(v, out); }
// Refuses "inf" and "nan", so writeFile stores such text as a string.
bool number(const std::string& v, double& out) { return parsed(v, out) && std::isfinite(out); }
}  // namespace

Settings::FileResult Settings::loadFile(const std::filesystem::path& file, Layer layer) {
  // Remembered values are read whole before any reaches the defaults, so a bad file changes none.
  std::map<std::string, std::string> values;
  auto& fileLayer = detail::settingsFileValues();
  // Cleared before the file is looked at, so a missing or bad file also drops what an earlier one
  // gave.
  if (layer == Layer::File) fileLayer.clear();
  std::error_code ec;
  // With an error code exists() does not throw; a path that cannot be checked counts as missing.
  if (!std::filesystem::exists(file, ec)) {
    if (layer == Layer::File) log("No settings file at ", file.string(), ": the defaults");
    return FileResult::Missing;
  }
  toml::table table;
  try {
    table = toml::parse_file(file.string());
  } catch (const toml::parse_error& e) {
    logError("Settings file ", file.string(), ": line ", e.source().begin.line, ": ", e.description(),
             "; none of it is used, the defaults are");
    return FileResult::Bad;
  }
  // Walks the top level only: a [section] arrives as one table node and is skipped with a warning.
  for (const auto& [key, node] : table) {
    const std::string name(key.str());
    const auto line = key.source().begin.line;
    const auto value = settingValue(node);
    if (!value) {
      logWarning("Settings file ", file.string(), ": line ", line, ": ", name,
                 " is not a text, a number or true/false; skipped");
      continue;
    }
    if (!detail::settingHasDefault(name)) {
      logWarning("Settings file ", file.string(), ": line ", line, ": no setting is called ", name, "; skipped");
      continue;
    }
    values[name] = *value;
  }
  auto& target = layer == Layer::File ? fileLayer : detail::settingsDefaults();
  // Merges key by key, so defaults the file does not mention keep their values.
  for (auto& [k, v] : values) target[k] = v;
  log(layer == Layer::File ? "Settings from " : "Remembered settings from ", file.string());
  return FileResult::Loaded;
}

bool Settings::writeFile(const std::filesystem::path& file,
                         const std::vector<std::pair<std::string, std::string>>& values) {
  toml::table table;
  // The order of the tests decides the type: "42" would also pass as a floating-point number, so
  // whole numbers are tried first.
  for (const auto& [key, value] : values) {
    if (value == "true" || value == "false") table.insert_or_assign(key, value == "true");
    else if (long long n = 0; wholeNumber(value, n)) table.insert_or_assign(key, n);
    else if (double d = 0; number(value, d)) table.insert_or_assign(key, d);
    else table.insert_or_assign(key, value);
  }
  std::error_code ec;
  // A failure here shows up below, when the temporary file cannot be opened.
  std::filesystem::create_directories(file.parent_path(), ec);
  const auto temporary = file.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << table << '\n';
    // Stream errors stick, so this one test also covers a failed open or write. The enclosing
    // block closes the file before the rename.
    if (!out.flush()) {
      logError("Cannot write ", temporary);
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  // The old file stays untouched until this step, so a failed write leaves the previous settings
  // in place.
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    logError("Cannot write ", file.string(), ": ", ec.message());
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace engine
