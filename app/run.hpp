#pragma once
// The game's frame loop: in a window when one opens, headless otherwise.
#include <filesystem>

namespace app {

struct Options;

// The whole program after the command line was read: returns the process exit code.
int run(const Options& options);
// The defaults of every setting the game has (the product's and the desktop client's).
void registerSettings(const Options& options);
// $XDG_CONFIG_HOME/metromorph/settings.toml (or under ~/.config); empty without a config folder.
std::filesystem::path settingsFile();

}  // namespace app
