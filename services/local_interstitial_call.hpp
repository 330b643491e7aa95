#pragma once
// The game's own full-screen ads from the feed: the local interstitial canvas and the more-games
// canvas, which doubles as the exit screen. Also the two small ad helpers.
#include "engine/core/engine.hpp"
#include "engine/core/process_statics.hpp"

namespace game {

class LocalInterstitialCall : public engine::Component {
 public:
  // Shared by every instance: the objects of the most recently created one.
  inline static engine::Ref<engine::GameObject> InterstAdCanvas;
  inline static engine::Ref<engine::GameObject> MoreAppsCanvas;
  inline static engine::Ref<engine::GameObject> ExitButton;
  inline static engine::Ref<LocalInterstitialCall> instance;
  static inline const auto statics_ = engine::ProcessStatics::keep(InterstAdCanvas, MoreAppsCanvas, ExitButton, instance);

  void awake() override;

  static void CallAd();
  static bool CallExitAd();
  static bool CallMoreApps();
  void ApplicationQuit();
  void showExitAd();

  const engine::Operations& operations() const override;
};

// Hides the banner when its object goes inactive.
class MyAdHandler : public engine::Component {
 public:
  void onDisable() override;
};

// A marker with no behaviour.
class OnInterstitialCalled : public engine::Component {};

}  // namespace game
