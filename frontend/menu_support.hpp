#pragma once
// Small pieces every menu screen uses: the multi-scene layout's coin balance, a screen's hold on
// the rewarded-video event, and the base of the selection screens. (engine::setShown shows wired
// objects that may be missing.)
#include <functional>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/engine.hpp"

namespace engine {
class Button;
}  // namespace engine

namespace game {

// "CashPref", the coins of the multi-scene layout.
int cashPref();
void addCashPref(int delta);

// Opens a locked button: it takes presses again and its "Lock" overlay child, if any, goes.
void unlockButton(engine::Button& button);

// A screen listens to the rewarded-video-completed event only while it is active.
class RewardedVideoSubscription {
 public:
  void subscribe(std::function<void()> handler);
  void unsubscribe();

 private:
  int id_ = 0;
};

// What the vehicle, mission and level screens share: the click of their buttons and the rewarded
// video they offer, which pays only while the screen is active. The back key (Esc) is their back
// button's key, so it goes wherever that button goes.
class MenuScreen : public engine::Component {
 public:
  engine::AudioClipPtr buttonSound;

  void onEnable() override;
  void onDisable() override;

  // The screen's own reward for a watched video.
  virtual void RewardedVideoCompleted() = 0;

 protected:
  // buttonSound once through the audio source on the screen's object.
  void click();

 private:
  RewardedVideoSubscription rewarded_;
};

}  // namespace game
