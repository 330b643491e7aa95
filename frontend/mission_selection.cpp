/*
 * Runs the mission screen from the preference store: awake repairs the stored progress and caches
 * it in MissionOpen, and update opens that many buttons and refreshes the coin text and the unlock
 * offer. Pressing a mission passes its name to ChangeScene, which turns it into a number, stores
 * the choice in the run state and loads the level screen. Coins come in through the rewarded video
 * and go out through UnlockLevels, both by way of the same stored balance.
 */
#include "frontend/mission_selection.hpp"

#include "engine/platform/ad_mediation.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "frontend/name_number.hpp"
#include "frontend/menu_support.hpp"
#include "services/mediata_orvik_utills.hpp"
#include "state/constants.hpp"
#include "state/game_data.hpp"
#include "state/scenes.hpp"

namespace game {

using engine::Prefs;

// Zero, negative and absent values (read as 0) become 1, so the first mission is open from the
// start; 5 and above become 4; 1 to 4 pass unchanged.
int MissionSelection::repairedMissionOpen(int stored) {
  if (stored <= 0) return 1;
  if (stored >= 5) return 4;
  return stored;
}

void MissionSelection::awake() {
  MediataOrvikUtills::showAd(1);
  const int stored = Prefs::getInt(keys::missionOpen, 0);
  // Writes only when the repair changed something, so a valid stored value is left untouched.
  if (repairedMissionOpen(stored) != stored) Prefs::setInt(keys::missionOpen, repairedMissionOpen(stored));
  MissionOpen = Prefs::getInt(keys::missionOpen, 0);
}

void MissionSelection::update() {
  const int cash = Prefs::getInt(keys::cashPref, 0);
  if (coinsText) coinsText->text = "Your Coins : " + std::to_string(cash);

  // Capped by the number of wired buttons, since the stored progress knows nothing of the list: 4
  // open missions with 3 buttons gives 3.
  const int open = std::min<int>(MissionOpen, static_cast<int>(levelsContent.size()));
  for (int i = 0; i < open; ++i) {
    const auto& button = levelsContent[static_cast<size_t>(i)];
    if (!button) continue;
    button->interactable = true;
    // The overlay is taken by position as the second child, so the order of a button's children
    // matters; the count check guards buttons that have fewer than two.
    if (button->transform().childCount() > 1) button->transform().getChild(1)->gameObject().setActive(false);
  }

  // These are the very values UnlockLevels writes, so once everything is open the offer is
  // withdrawn.
  if (Prefs::getInt(keys::missionOpen, 0) == 4 && Prefs::getInt(keys::levelOpen, 0) == 20) {
    engine::logDebug("unlock Level Deactive");
    if (unLockLevelMainBtn) unLockLevelMainBtn->gameObject().setActive(false);
  }
  // The balance is compared with the price here; UnlockLevels subtracts without looking at it. A
  // price equal to the balance is still affordable.
  if (unLockLevelPanelBtn) unLockLevelPanelBtn->interactable = cash >= unlockLevelsPrice;
}

void MissionSelection::ChangeScene(std::string levelName) {
  click();
  OnLoading();
  // The prefix "Mission" has seven characters, so "Mission3" leaves "3" and yields 3, while
  // "Mission" alone or "Mission3b" yields no number.
  const std::optional<int> mission = numberAfter(levelName, 7);
  if (!mission) {
    engine::logError("Mission button \"", levelName, "\" does not end in a mission number; nothing loaded");
    return;
  }
  // The choice is stored before the scene change is requested, so it is already in place for the
  // level screen.
  state::select({.mission = *mission});
  engine::log("Mission", *mission);
  engine::SceneManager::loadScene(scenes::kLevelScreen);
}

void MissionSelection::OnBtnBack() {
  click();
  OnLoading();
  // Goes back by scene index, which relies on the preceding screen sitting directly before this
  // one in the scene order.
  engine::SceneManager::loadScene(engine::SceneManager::activeSceneIndex() - 1);
}

void MissionSelection::OnLoading() {
  setShown(loading, true);
  setShown(bg, false);
  setShown(scroll, false);
  setShown(btns, false);
}

void MissionSelection::UnlockLevels() {
  Prefs::setInt(keys::missionOpen, 4);
  Prefs::setInt(keys::levelOpen, 20);
  addCashPref(-unlockLevelsPrice);
}

void MissionSelection::ShowRewardedVideo() { MediataOrvikUtills::showRewardedVideo(); }

// Reached through the subscription MenuScreen holds while enabled, and also callable by name
// through operations().
void MissionSelection::RewardedVideoCompleted() {
  addCashPref(freeCoinsOnVideo);
  for (const auto& object : RewardedVideoObjects) setShown(object, false);
}

void MissionSelection::ActivateObject(engine::GameObject* obj) {
  if (obj) obj->setActive(true);
}

void MissionSelection::DeactivateObject(engine::GameObject* obj) {
  if (obj) obj->setActive(false);
}

const engine::Operations& MissionSelection::operations() const {
  static const engine::Operations table =
      engine::Operations(Component::operations())
          .add("ChangeScene", &MissionSelection::ChangeScene)
          .add("OnBtnBack", &MissionSelection::OnBtnBack)
          .add("OnLoading", &MissionSelection::OnLoading)
          .add("UnlockLevels", &MissionSelection::UnlockLevels)
          .add("ShowRewardedVideo", &MissionSelection::ShowRewardedVideo)
          .add("RewardedVideoCompleted", &MissionSelection::RewardedVideoCompleted)
          .add("ActivateObject", &MissionSelection::ActivateObject)
          .add("DeactivateObject", &MissionSelection::DeactivateObject);
  return table;
}

}  // namespace game
