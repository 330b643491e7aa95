/*
 * Runs the main menu: shows the stored coin balance, starts the scene loads behind its buttons and
 * hands ads, rating and feedback to the services. The operations table exposes the methods by
 * name. ShowRewardedVideo only requests a video; completion comes back through the subscription
 * held between onEnable and onDisable, and that pays the coins. The static flag set by btn_play
 * outlives the scene, so awake can tell a return to the menu from the first visit.
 */
#include "frontend/main_menu.hpp"

#include "engine/audio/audio.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/ad_mediation.hpp"
#include "engine/platform/application.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/text.hpp"
#include "frontend/menu_support.hpp"
#include "services/local_interstitial_call.hpp"
#include "services/mediata_orvik_utills.hpp"
#include "state/constants.hpp"
#include "state/game_data.hpp"
#include "state/scenes.hpp"

namespace game {

using engine::Prefs;

void MainMenu::awake() {
  // The banner is asked for twice, once directly and once through the facade, as the menu
  // always has; the mediation service shows one banner either way.
  engine::AdMediation::showBanner(0);
  MediataOrvikUtills::showBanner();
  if (backGorundMusic) engine::dontDestroyOnLoad(backGorundMusic.get());
  // On the first visit the flag is still false and the music is left alone. The lookup is by name,
  // so renaming the music object would stop its removal on a return.
  if (isBackToMainMenu)
    if (engine::GameObject* music = engine::GameObject::find("BackgroundMusic")) engine::destroy(music);
  // A source on this object replaces the assigned one; without it the assigned reference stays.
  if (auto* source = getComponent<engine::AudioSource>()) audioSource = source;
}

// The callback captures this, so the subscription has to end in onDisable; otherwise a finished
// video could call into a menu that is disabled or gone.
void MainMenu::onEnable() {
  rewarded_.subscribe([this] { RewardedVideoCompleted(); });
}

void MainMenu::onDisable() {
  rewarded_.unsubscribe();
}

void MainMenu::update() {
  // The balance is read from the store each frame, so coins added by a video or by CoinsAlteration
  // appear at the next update.
  const int cash = Prefs::getInt(keys::cashPref, 0);
  if (coinsText) coinsText->text = "Your Coins : " + std::to_string(cash);
  if (coinsTextMain) coinsTextMain->text = "\t" + std::to_string(cash);
  // The back key asks to leave the game, unless a panel's own back button took it.
  if (engine::backKeyLeftToScreen()) MediataOrvikUtills::showExitAd();
  // Checked each frame, so a bonus unlocked while the menu is open takes effect without a reload.
  if (Prefs::getInt(keys::bonusUnlock, 0) == 1) {
    if (BonusUnlockStuff) BonusUnlockStuff->setActive(false);
    for (const auto& level : BonusLevels)
      if (level) unlockButton(*level);
  }
}

void MainMenu::btn_play() {
  isBackToMainMenu = true;
  if (audioSource && buttonSound) audioSource->playOneShot(buttonSound);
  if (loadingScreen) loadingScreen->setActive(true);
  // Play leads to the next scene in build order, so reordering the scenes changes its destination.
  engine::SceneManager::loadScene(engine::SceneManager::activeSceneIndex() + 1);
}

void MainMenu::begin() { engine::SceneManager::loadScene(scenes::kSingleSceneMenu); }

void MainMenu::btn_robotLevels() {
  if (audioSource && buttonSound) audioSource->playOneShot(buttonSound);
  // The choice is recorded before the load starts, since the level setup reads it from the
  // selection statics.
  state::select({.mission = 1, .level = 1});
  if (loadingScreen) loadingScreen->setActive(true);
  engine::SceneManager::loadSceneAsync(scenes::kRobotLevels);
}

void MainMenu::PlayBonus(int value) {
  state::select({.mission = 1, .level = value});
  engine::SceneManager::loadSceneAsync(scenes::kGameplay);
  if (loadingScreen) loadingScreen->setActive(true);
}

void MainMenu::Exit() {
  LocalInterstitialCall::CallExitAd();
  MediataOrvikUtills::showAd(0);
}

void MainMenu::btn_yes() { engine::Application::quit(); }

void MainMenu::btn_no() {
  if (exitDialogue) exitDialogue->setActive(false);
  for (const auto& object : UIobjects)
    if (object) object->setActive(true);
}

void MainMenu::QuitThisApp() {
  engine::log("quit");
  engine::Application::quit();
}

void MainMenu::more_apps() { LocalInterstitialCall::CallMoreApps(); }
void MainMenu::rate_us() { MediataOrvikUtills::openRateApp(); }
void MainMenu::sendfeedback() { MediataOrvikUtills::sendFeedbackEmail(); }
void MainMenu::feedback() {}
void MainMenu::ShowRewardedVideo() { MediataOrvikUtills::showRewardedVideo(); }

void MainMenu::RewardedVideoCompleted() {
  addCashPref(freeCoinsOnVideo);
  for (const auto& object : RewardedVideoObjects)
    if (object) object->setActive(false);
}

// Moves the balance in steps of 1000 with a floor of zero: at 400, "-" first stores -600, which
// the last line turns into 0.
void MainMenu::CoinsAlteration(std::string sign) {
  if (sign == "+") Prefs::addInt(keys::cashPref, 1000);
  else if (sign == "-") Prefs::addInt(keys::cashPref, -1000);
  if (Prefs::getInt(keys::cashPref, 0) < 0) Prefs::setInt(keys::cashPref, 0);
}

void MainMenu::ActivateObject(engine::GameObject* obj) {
  if (obj) obj->setActive(true);
}

void MainMenu::DeactivateObject(engine::GameObject* obj) {
  if (obj) obj->setActive(false);
}

// The table is built once, on the first call, and shared by the menus after that. The play button
// is listed under its Op constant so that the key map and the table keep the same name.
const engine::Operations& MainMenu::operations() const {
  static const engine::Operations table = engine::Operations(Component::operations())
                                              .add(Op::btn_play, &MainMenu::btn_play)
                                              .add("begin", &MainMenu::begin)
                                              .add("PlayBonus", &MainMenu::PlayBonus)
                                              .add("btn_robotLevels", &MainMenu::btn_robotLevels)
                                              .add("Exit", &MainMenu::Exit)
                                              .add("btn_yes", &MainMenu::btn_yes)
                                              .add("btn_no", &MainMenu::btn_no)
                                              .add("QuitThisApp", &MainMenu::QuitThisApp)
                                              .add("more_apps", &MainMenu::more_apps)
                                              .add("rate_us", &MainMenu::rate_us)
                                              .add("sendfeedback", &MainMenu::sendfeedback)
                                              .add("feedback", &MainMenu::feedback)
                                              .add("ShowRewardedVideo", &MainMenu::ShowRewardedVideo)
                                              .add("RewardedVideoCompleted", &MainMenu::RewardedVideoCompleted)
                                              .add("CoinsAlteration", &MainMenu::CoinsAlteration)
                                              .add("ActivateObject", &MainMenu::ActivateObject)
                                              .add("DeactivateObject", &MainMenu::DeactivateObject);
  return table;
}

}  // namespace game
