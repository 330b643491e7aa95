#pragma once
// The user's own folders for a product, by the XDG base-directory rules:
//   Data   $XDG_DATA_HOME   or ~/.local/share
//   Config $XDG_CONFIG_HOME or ~/.config
//   Cache  $XDG_CACHE_HOME  or ~/.cache
//   State  $XDG_STATE_HOME  or ~/.local/state
// each followed by the product's folder name. A variable that is empty or holds a relative path
// is ignored, as the rules ask. With neither the variable nor an absolute HOME there is no
// folder: callers then run without one (the game without saving) and never fall back to a shared
// temporary folder another user could have prepared.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class UserFolder { Data, Config, Cache, State };

// The folder (not created), or nullopt when it cannot be known or product is not a plain
// folder name.
std::optional<std::filesystem::path> userFolder(UserFolder kind, std::string_view product);

// Makes path and any missing folder above it, each new one readable by its owner only (0700, as
// the XDG rules ask); folders that exist keep their modes. False with the reason when it cannot.
bool makeUserFolder(const std::filesystem::path& path, std::string* error = nullptr);

// "data", "config", "cache", "state": for log lines.
const char* userFolderName(UserFolder kind);
// The environment variable of that kind ("XDG_DATA_HOME", ...).
const char* userFolderVariable(UserFolder kind);

}  // namespace engine
