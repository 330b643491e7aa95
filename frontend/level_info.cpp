#include "frontend/level_info.hpp"

#include "engine/ui/button.hpp"
#include "frontend/level_selection.hpp"
#include "frontend/menus.hpp"
#include "frontend/mission_selection.hpp"
#include "state/constants.hpp"
#include "state/game_data.hpp"

namespace game {

void levelInfo::StartGame() {
  if (menus* menu = engine::findObjectOfType<menus>()) menu->playClick();
  Constants::selectedLevel = levelNumb;
  // The level setup takes its level from the selection statics, so the choice goes there too;
  // otherwise this layout would start whatever level was selected last.
  LevelSelection::LevelSelect = levelNumb;
  MissionSelection::MissionSelect = (levelNumb - 1) / 5 + 1;
  engine::SceneManager::loadSceneAsync("LoadingScene");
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
      if (auto* button = level->getComponent<engine::Button>()) button->interactable = true;
}

}  // namespace game
