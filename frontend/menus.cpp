/*
 * Moves one scene through its panels: play button, vehicle cards, mission panel, then a level
 * panel, with a back handler for each step. The current position is not stored anywhere; it is
 * simply which objects are active, so a handler must both show the panel it enters and hide the
 * one it leaves where they should not overlap. The step from the vehicle cards to the mission
 * panel is taken by PlayerIndex::SelectPlayer, which switches missionSelection and playerSelection
 * on this component directly.
 */
#include "frontend/menus.hpp"
#include "frontend/menu_support.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/settings.hpp"
#include "engine/net/web_request.hpp"
#include "engine/platform/application.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "services/game_settings.hpp"
#include "state/scenes.hpp"
#include "services/mediata_orvik_utills.hpp"
#include "state/game_data.hpp"

namespace game {

namespace {
void selectionAdLog() { engine::logError("interstitial On Selecetion ID called"); }
}  // namespace

void menus::awake() {
  GameSettings::ensure();
  // Wipes the whole preference store, not just the coins, each time this component awakes with the
  // flag set.
  if (clearPrefs) engine::Prefs::deleteAll();
  MediataOrvikUtills::showBanner();
  MediataOrvikUtills::showAd(1);
}

void menus::update() {
  // Rebuilt every frame, so a purchase shows up without anyone notifying this component; a balance
  // of 1500 reads "Cash: $1500" on both labels.
  const std::string wallet = "Cash: $" + std::to_string(gameData::GetCoins());
  if (Wallet) Wallet->text = wallet;
  if (playerSelectionWallet) playerSelectionWallet->text = wallet;
}

void menus::playClick() {
  if (btnClicked) btnClicked->play();
}

void menus::OnplayBtn() {
  playClick();
  setShown(privacyPolicyButton, false);
  // playBtn refers to a Button component, so the object it sits on is what gets switched off;
  // playerSelectionBack switches it on again.
  if (playBtn) playBtn->gameObject().setActive(false);
  setShown(playerSelection, true);
  MediataOrvikUtills::showAd(2);
  selectionAdLog();
}

// Shared by the four mission handlers, which differ only in the panel they pass. The mission panel
// stays active behind the level panel.
void menus::openMission(const engine::Ref<engine::GameObject>& panel) {
  playClick();
  setShown(panel, true);
  MediataOrvikUtills::showAd(2);
  selectionAdLog();
}

void menus::onMission1() { openMission(mission1); }
void menus::onMission2() { openMission(mission2); }
void menus::onMission3() { openMission(mission3); }
void menus::onMission4() { openMission(mission4); }

void menus::playerSelectionBack() {
  setShown(privacyPolicyButton, true);
  playClick();
  setShown(playerSelection, false);
  if (playBtn) playBtn->gameObject().setActive(true);
  MediataOrvikUtills::showAd(0);
  selectionAdLog();
}

void menus::missionSelectionBack() {
  playClick();
  setShown(missionSelection, false);
  // PlayerIndex::SelectPlayer hid the vehicle cards when it opened the mission panel, so they have
  // to be brought back here.
  setShown(playerSelection, true);
  MediataOrvikUtills::showAd(0);
}

void menus::levelSelectionBack() {
  playClick();
  setShown(missionSelection, true);
  MediataOrvikUtills::showAd(0);
  selectionAdLog();
  // Nothing records which mission was opened, so all four level panels are closed; hiding one that
  // is already hidden changes nothing.
  for (const auto* panel : {&mission1, &mission2, &mission3, &mission4}) setShown(*panel, false);
}

void menus::OnBackPressed() {
  playClick();
  engine::SceneManager::loadScene(scenes::kMainMenu);
}

void menus::OnExitPressed() {
  playClick();
  // The dialogue only asks: OnExitYes quits, OnExitNo closes it and leaves the panels underneath
  // as they were.
  setShown(ExitDialogue, true);
  MediataOrvikUtills::showAd(0);
  engine::logError("interstitial On Exit called");
}

void menus::OnExitYes() {
  playClick();
  engine::Application::quit();
}

void menus::OnExitNo() {
  playClick();
  setShown(ExitDialogue, false);
}

void menus::more_apps() {
  playClick();
  // The name goes into a query string, so it is encoded; a space or an ampersand in it would
  // otherwise break the address.
  engine::Application::openURL(engine::Settings::get("storeHost") + "/store/apps/developer?id=" +
                               engine::urlEncode(engine::Settings::get("developerName")));
}

void menus::OnRateUsPressed() {
  // A value set on the component wins over the setting, which is read only when PackageName is
  // empty.
  const std::string package = PackageName.empty() ? engine::Settings::get("packageName") : PackageName;
  engine::Application::openURL(engine::Settings::get("storeHost") + "/store/apps/details?id=" +
                               engine::urlEncode(package));
}

const engine::Operations& menus::operations() const {
  // Built on the first call and shared by all instances. It starts from a copy of Component's
  // table, so the inherited entries stay available beside these.
  static const engine::Operations table = engine::Operations(Component::operations())
                                              .add("OnplayBtn", &menus::OnplayBtn)
                                              .add("onMission1", &menus::onMission1)
                                              .add("onMission2", &menus::onMission2)
                                              .add("onMission3", &menus::onMission3)
                                              .add("onMission4", &menus::onMission4)
                                              .add("playerSelectionBack", &menus::playerSelectionBack)
                                              .add("missionSelectionBack", &menus::missionSelectionBack)
                                              .add("levelSelectionBack", &menus::levelSelectionBack)
                                              .add("OnBackPressed", &menus::OnBackPressed)
                                              .add("OnExitPressed", &menus::OnExitPressed)
                                              .add("OnExitYes", &menus::OnExitYes)
                                              .add("OnExitNo", &menus::OnExitNo)
                                              .add("more_apps", &menus::more_apps)
                                              .add("OnRateUsPressed", &menus::OnRateUsPressed);
  return table;
}

}  // namespace game
