#pragma once
// Small pieces every menu screen uses: the multi-scene layout's coin balance and a screen's
// hold on the rewarded-video event. (engine::setShown shows wired objects that may be missing.)
#include <functional>

#include "engine/core/engine.hpp"

namespace game {

// "CashPref", the coins of the multi-scene layout.
int cashPref();
void addCashPref(int delta);

// A screen listens to the rewarded-video-completed event only while it is active.
class RewardedVideoSubscription {
 public:
  void subscribe(std::function<void()> handler);
  void unsubscribe();

 private:
  int id_ = 0;
};

}  // namespace game
