/*
 * Turns a folder kind and a product name into an absolute path, and creates such a path on
 * request. A lookup checks the name first, then takes its base from the kind's own variable or,
 * failing that, from HOME. Nothing on disk is touched until makeUserFolder walks the path.
 */
#include "engine/platform/user_folders.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {
struct Rule {
  const char* variable;
  const char* underHome;
  const char* name;
};

const Rule& rule(UserFolder kind) {
  // Indexed by the enum's value, so the rows must keep the order of UserFolder.
  static const Rule rules[] = {
      {"XDG_DATA_HOME", ".local/share", "data"},
      {"XDG_CONFIG_HOME", ".config", "config"},
      {"XDG_CACHE_HOME", ".cache", "cache"},
      {"XDG_STATE_HOME", ".local/state", "state"},
  };
  return rules[static_cast<int>(kind)];
}

// Only an absolute path counts; a relative one would land wherever the game was started.
std::optional<std::filesystem::path> absoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  std::filesystem::path p(value);
  if (!p.is_absolute()) return std::nullopt;
  return p;
}

// An empty name, "." or ".." would resolve to the base folder or its parent, and a slash would
// reach into another folder.
bool plainFolderName(std::string_view product) {
  if (product.empty() || product == "." || product == "..") return false;
  for (char c : product)
    if (c == '/' || c == '\0') return false;
  return true;
}
}  // namespace

std::optional<std::filesystem::path> userFolder(UserFolder kind, std::string_view product) {
  if (!plainFolderName(product)) return std::nullopt;
  const Rule& r = rule(kind);
  if (auto base = absoluteVariable(r.variable)) return (*base / product).lexically_normal();
  if (auto home = absoluteVariable("HOME")) return (*home / r.underHome / product).lexically_normal();
  return std::nullopt;
}

bool makeUserFolder(const std::filesystem::path& path, std::string* error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return true;
  std::filesystem::path built;
  for (const auto& part : path.lexically_normal()) {
    built /= part;
    // Parents that exist answer EEXIST and the walk goes on. A plain file answers the same, so the
    // finished path is tested as a directory afterwards.
    if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) {
      if (error) *error = "cannot make " + built.string() + ": " + std::strerror(errno);
      return false;
    }
  }
  if (std::filesystem::is_directory(path, ec)) return true;
  if (error) *error = path.string() + " is not a folder";
  return false;
}

const char* userFolderName(UserFolder kind) { return rule(kind).name; }
const char* userFolderVariable(UserFolder kind) { return rule(kind).variable; }

}  // namespace engine
