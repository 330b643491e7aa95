#include "frontend/menu_support.hpp"

#include "engine/platform/ad_mediation.hpp"
#include "engine/store/key_value_store.hpp"
#include "state/game_data.hpp"

namespace game {

int cashPref() { return engine::Prefs::getInt(keys::cashPref, 0); }
void addCashPref(int delta) { engine::Prefs::setInt(keys::cashPref, cashPref() + delta); }

void RewardedVideoSubscription::subscribe(std::function<void()> handler) {
  unsubscribe();
  id_ = engine::AdMediation::subscribeRewardedVideoCompleted(std::move(handler));
}

void RewardedVideoSubscription::unsubscribe() {
  if (id_ != 0) engine::AdMediation::unsubscribeRewardedVideoCompleted(id_);
  id_ = 0;
}

}  // namespace game
