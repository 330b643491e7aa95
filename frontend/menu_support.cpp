/*
 * Keeps the stored coin balance, opens locked buttons, and ties a screen's rewarded-video handler
 * to its enabled time: onEnable subscribes, onDisable drops the subscription, and the event in
 * between reaches the derived screen's RewardedVideoCompleted.
 */
#include "frontend/menu_support.hpp"

#include "engine/audio/audio.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/ad_mediation.hpp"
#include "engine/platform/application.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/ui/button.hpp"
#include "state/game_data.hpp"

namespace game {

int cashPref() { return engine::Prefs::getInt(keys::cashPref, 0); }
void addCashPref(int delta) { engine::Prefs::addInt(keys::cashPref, delta); }

void unlockButton(engine::Button& button) {
  button.interactable = true;
  if (engine::Transform* lock = button.transform().find("Lock")) lock->gameObject().setActive(false);
}

void RewardedVideoSubscription::subscribe(std::function<void()> handler) {
  // Only one id is kept, so the old subscription has to go first; overwriting its id would leave a
  // handler that could no longer be removed.
  unsubscribe();
  id_ = engine::AdMediation::subscribeRewardedVideoCompleted(std::move(handler));
}

void RewardedVideoSubscription::unsubscribe() {
  // Zero stands for no subscription, which makes a repeated unsubscribe harmless.
  if (id_ != 0) engine::AdMediation::unsubscribeRewardedVideoCompleted(id_);
  id_ = 0;
}

void MenuScreen::onEnable() {
  rewarded_.subscribe([this] { RewardedVideoCompleted(); });
}

void MenuScreen::onDisable() { rewarded_.unsubscribe(); }

void MenuScreen::click() {
  if (!buttonSound) return;
  if (auto* source = getComponent<engine::AudioSource>()) source->playOneShot(buttonSound);
}

}  // namespace game
