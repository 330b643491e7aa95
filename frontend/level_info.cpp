#include "frontend/level_info.hpp"

#include "engine/ui/button.hpp"
#include "frontend/menu_support.hpp"
#include "frontend/menus.hpp"
#include "state/constants.hpp"
#include "state/game_data.hpp"
#include "state/scenes.hpp"

namespace game {

void levelInfo::StartGame() {
  if (menus* menu = engine::findObjectOfType<menus>()) menu->playClick();
  // The whole choice, mission included: the level setup and the unlock rule read the selection
  // statics, so otherwise this layout would start whatever level was selected last.
  state::select({.mission = missionOf(levelNumb), .level = levelNumb});
  engine::SceneManager::loadSceneAsync(scenes::kLoading);
}

const engine::Operations& levelInfo::operations() const {
  static const engine::Operations table =
      engine::Operations(Component::operations()).add("StartGame", &levelInfo::StartGame);
  return table;
}

void levelInitializer::awake() {
  const int open = gameData::GetCurrentLevel();
  for (int i = 0; i < open && i < static_cast<int>(levels.size()); ++i)
    if (levelInfo* level = levels[static_cast<size_t>(i)].get())
      if (auto* button = level->getComponent<engine::Button>()) unlockButton(*button);
}

}  // namespace game
