#pragma once
// What Metro Morph calls the things the engine leaves unnamed: its data folder, the prefix of its
// settings in the environment (METROMORPH_<KEY>), the tag of the player and the driving kit's fly
// button. Header-only, so the test world names its engines as the game does without linking the
// game's libraries.
#include "engine/core/engine.hpp"
#include "engine/core/settings.hpp"

namespace game {

struct ProductNames {
  static constexpr const char* dataFolder = "metromorph";
  static constexpr const char* settingsPrefix = "METROMORPH_";
  static constexpr const char* playerTag = "Player";
  static constexpr const char* flyButton = "FlyBtn";

  // An engine about to be made, named as the product.
  static void name(engine::EngineConfig& config) {
    config.dataFolderName = dataFolder;
    config.playerTag = playerTag;
    config.flyButtonName = flyButton;
  }
  // Settings read their environment overrides under the product's prefix (process-wide).
  static void useSettingsPrefix() { engine::Settings::setEnvironmentPrefix(settingsPrefix); }
};

}  // namespace game
