/*
 * Serves templates, JSON records and files by name, from process-wide maps and the content folder.
 * Both loadBytes and loadJson find their file through locate, which turns a name into a path.
 * Typed loads use the loaders, the cache and the set of failed names kept here, with the last two
 * keyed by type and name, so two kinds of resource may share a name.
 */
#include "engine/core/resources.hpp"

#include <fstream>
#include <iterator>

#include "engine/core/content_folder.hpp"

namespace engine {
namespace {
std::map<std::string, Template>& templates() {
  static std::map<std::string, Template> m;
  return m;
}
std::map<std::string, nlohmann::json>& records() {
  static std::map<std::string, nlohmann::json> m;
  return m;
}
// Without a running engine the folder is searched for, so resources can be loaded before one
// exists.
std::filesystem::path contentRoot() {
  return Engine::exists() ? Engine::current().contentDir() : findContentDir({});
}
}  // namespace

std::map<std::type_index, Resources::Loader>& Resources::loaders() {
  static std::map<std::type_index, Loader> m;
  return m;
}

// The type in the key is what makes the cast back from void in load correct; an entry must be
// stored under its own type.
std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& Resources::cache() {
  static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> m;
  return m;
}

std::set<std::pair<std::type_index, std::string>>& Resources::failed() {
  static std::set<std::pair<std::type_index, std::string>> s;
  return s;
}

void Resources::registerTemplate(const std::string& name, Template t) { templates()[name] = std::move(t); }

Template Resources::loadTemplate(const std::string& name) {
  auto it = templates().find(name);
  if (it == templates().end()) {
    logError("Template \"", name, "\" not found");
    return {};
  }
  return it->second;
}

bool Resources::hasTemplate(const std::string& name) { return templates().count(name) != 0; }

void Resources::registerJson(const std::string& name, nlohmann::json record) { records()[name] = std::move(record); }

// Extensions are tried in the order given: "ship" with {".png", ".jpg"} yields ship.png when both
// exist.
std::filesystem::path Resources::locate(const std::string& name, std::initializer_list<const char*> extensions) {
  // Names are ours, but never let one climb out of the content folder.
  if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') return {};
  const std::filesystem::path base = contentRoot() / name;
  std::error_code ec;
  for (const char* ext : extensions) {
    std::filesystem::path p = base;
    // Appends text and replaces nothing, so "level.1" becomes "level.1.json" and keeps its dot.
    p += ext;
    // With the error code, a path that cannot be examined counts as absent and does not throw.
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return {};
}

std::optional<std::vector<uint8_t>> Resources::loadBytes(const std::string& name,
                                                         std::initializer_list<const char*> extensions) {
  const auto p = locate(name, extensions);
  if (p.empty()) {
    logError("Resource \"", name, "\" not found");
    return std::nullopt;
  }
  std::ifstream in(p, std::ios::binary);
  if (!in) {
    logError("Resource \"", name, "\" cannot be read");
    return std::nullopt;
  }
  // Stream buffer iterators keep whitespace bytes; an empty file gives an empty vector, not
  // nullopt.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::optional<nlohmann::json> Resources::loadJson(const std::string& name) {
  // A registered record hides a file of the same name, and the caller gets a copy to change
  // freely.
  if (auto it = records().find(name); it != records().end()) return it->second;
  const auto p = locate(name, {".json"});
  if (p.empty()) {
    logError("Resource \"", name, "\" not found");
    return std::nullopt;
  }
  std::ifstream in(p);
  // The false turns parse exceptions off, so malformed or empty input comes back as a discarded
  // value.
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded()) {
    logError("Resource \"", name, "\" is not valid JSON");
    return std::nullopt;
  }
  return j;
}

// Loaders stay registered, so typed loads work afterwards. Clearing the failed names lets them be
// tried again, and resources still held elsewhere live on through their shared pointers.
void Resources::reset() {
  templates().clear();
  records().clear();
  cache().clear();
  failed().clear();
}

}  // namespace engine
