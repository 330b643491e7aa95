/*
 * Records the mission a button stands for, and opens as many mission buttons as the stored
 * progress allows.
 */
#include "frontend/mission_info.hpp"

#include "engine/ui/button.hpp"
#include "frontend/menu_support.hpp"
#include "state/constants.hpp"
#include "state/game_data.hpp"

namespace game {

void missionInfo::missionStart() { state::select({.mission = missionNum}); }

const engine::Operations& missionInfo::operations() const {
  static const engine::Operations table =
      engine::Operations(Component::operations()).add("missionStart", &missionInfo::missionStart);
  return table;
}

void missionInitializer::update() {
  currentMission = gameData::GetCurrentMission();
  // Progress 3 with four buttons opens indexes 0, 1 and 2; progress 9 stops at the list's end.
  // Empty entries are skipped, and nothing here locks a button again.
  for (int i = 0; i < currentMission && i < static_cast<int>(missions.size()); ++i)
    if (missionInfo* mission = missions[static_cast<size_t>(i)].get())
      if (auto* button = mission->getComponent<engine::Button>()) unlockButton(*button);
}

}  // namespace game
