#pragma once
// Small pieces every menu screen uses: showing wired objects that may be missing, the
// multi-scene layout's coin balance, and a screen's hold on the rewarded-video event.
#include <functional>

#include "engine/core/engine.hpp"

namespace game {

// Shows or hides a wired object; an empty reference is skipped.
inline void setShown(const engine::Ref<engine::GameObject>& object, bool on) {
  if (object) object->setActive(on);
}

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
