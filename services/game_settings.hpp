#pragma once
// The game's product settings: title, package, store, feeds, promotion server, privacy and
// share addresses, the mediation service's configuration. Defaults live here; "--set key=value"
// and METROMORPH_<KEY> override them.
#include <filesystem>

namespace game {

struct GameSettings {
  // Registers the defaults. The feed addresses point at the demo feed in the content folder, so
  // a fresh install shows the more-games row without a server. Safe to call more than once.
  static void registerDefaults(const std::filesystem::path& contentDir);
  // registerDefaults with the running engine's content folder (components call it on waking).
  static void ensure();
};

}  // namespace game
