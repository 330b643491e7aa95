/*
 * Shows the five levels of one mission and turns a pressed button into a global level number. On
 * waking it reads and repairs the stored open count, which each update then spreads over the
 * buttons. A press combines the number in the button's name with the mission, records the choice
 * and only then loads the loading scene. Level numbers run on across missions, five to each.
 */
#include "frontend/level_selection.hpp"

#include <algorithm>

#include "engine/platform/ad_mediation.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/ui/button.hpp"
#include "frontend/name_number.hpp"
#include "frontend/menu_support.hpp"
#include "services/mediata_orvik_utills.hpp"
#include "state/constants.hpp"
#include "state/game_data.hpp"
#include "state/scenes.hpp"

namespace game {

using engine::Prefs;

// An absent key is read as 0 by awake and so becomes 1, which leaves the first level open to a new
// player.
int LevelSelection::repairedLevelOpen(int stored) {
  if (stored <= 0) return 1;
  if (stored >= 25) return 25;
  return stored;
}

// Each earlier mission uses up five of the open count. With 12 open, mission 2 gets 12 - 10 + 5 =
// 7, so its five buttons all open; mission 3 gets 2, and mission 4 gets -3, which opens none.
int LevelSelection::openLevelsIn(int open, int mission) { return open - mission * 5 + 5; }

int LevelSelection::shownMission() { return std::max(1, state::MissionSelection::MissionSelect); }

void LevelSelection::awake() {
  const int stored = Prefs::getInt(keys::levelOpen, 0);
  engine::log("Open LevelOpen Level: ", stored);
  if (repairedLevelOpen(stored) != stored) Prefs::setInt(keys::levelOpen, repairedLevelOpen(stored));
  levelOpen = Prefs::getInt(keys::levelOpen, 0);
}

void LevelSelection::update() {
  const int mission = shownMission();
  const int open = openLevelsIn(levelOpen, mission);
  for (int i = 0; i < 5 && i < static_cast<int>(levelsContent.size()); ++i) {
    const auto& button = levelsContent[static_cast<size_t>(i)];
    if (!button) continue;
    const bool isOpen = i < open;
    button->interactable = isOpen;
    // Children 1 and 2 show only while the level is closed; the count check lets a button have
    // fewer children.
    for (int child : {1, 2})
      if (button->transform().childCount() > child)
        button->transform().getChild(child)->gameObject().setActive(!isOpen);
    if (static_cast<size_t>(i) < briefings.size()) engine::setShown(briefings[static_cast<size_t>(i)], isOpen);
  }
  // The unlock button stays until the mission's last level is open, for mission 2 while the stored
  // count is below 10.
  if (unlockLevelBtn) unlockLevelBtn->setActive(Prefs::getInt(keys::levelOpen, 0) < mission * 5);
}

void LevelSelection::OnBtnLevel(std::string levelName) {
  click();
  OnLoading();
  const std::optional<int> level = numberAfter(levelName, 5);
  if (!level) {
    engine::logError("Level button \"", levelName, "\" does not end in a level number; nothing loaded");
    return;
  }
  // The number within the mission becomes the global one: level 3 of mission 2 is 3 + 10 - 5 = 8.
  state::select({.level = *level + shownMission() * 5 - 5});
  engine::log("Level Slected", LevelSelect);
  MediataOrvikUtills::showAd(5);
  engine::SceneManager::loadScene(scenes::kLoading);
}

void LevelSelection::OnBtnBack() {
  OnLoading();
  click();
  engine::SceneManager::loadScene(engine::SceneManager::activeSceneIndex() - 1);
}

void LevelSelection::OnLoading() {
  if (loading) loading->setActive(true);
}

void LevelSelection::SceneChange(int SceneNo) {
  click();
  engine::SceneManager::loadScene(SceneNo);
}

void LevelSelection::ShowRewardedVideo() { MediataOrvikUtills::showRewardedVideo(); }

void LevelSelection::RewardedVideoCompleted() {
  Prefs::addInt(keys::levelOpen, 1);
  if (watchVideoPanel) watchVideoPanel->setActive(false);
}

const engine::Operations& LevelSelection::operations() const {
  static const engine::Operations table =
      engine::Operations(Component::operations())
          .add("OnBtnLevel", &LevelSelection::OnBtnLevel)
          .add("OnBtnBack", &LevelSelection::OnBtnBack)
          .add("OnLoading", &LevelSelection::OnLoading)
          .add("SceneChange", &LevelSelection::SceneChange)
          .add("ShowRewardedVideo", &LevelSelection::ShowRewardedVideo)
          .add("RewardedVideoCompleted", &LevelSelection::RewardedVideoCompleted);
  return table;
}

}  // namespace game
