#pragma once
// The advertising-mediation service, as a simulator of our own. It records every call (tests
// read them), shows interstitials and rewarded videos as full-screen panels for a few seconds
// of real time and banners as a strip (the desktop client draws them from panel()), and fires
// the rewarded-video-completed event when a video has played to its end.
//
// Configuration comes from settings: "adRewardedAvailable" ("0" turns videos off),
// "adRateUsUrl", "adSupportEmail", "adInterstitialSeconds", "adRewardedSeconds".
#include <functional>
#include <string>
#include <vector>

#include "engine/core/operations.hpp"
#include "engine/core/process_statics.hpp"

namespace engine {

struct AdCall {
  std::string operation;  // "initialize", "showInterstitial", "showBanner", "hideBanner",
                          // "isRewardedVideoAvailable", "showRewardedVideo", "loadRewardedVideo"
  int argument = -1;      // the placement, or the consent flag (1 / 0) of "initialize"
  bool operator==(const AdCall&) const = default;
};
enum class AdPanelKind { None, Interstitial, RewardedVideo };
// What is on screen now, as plain data for the client.
struct AdPanel {
  AdPanelKind kind = AdPanelKind::None;
  int placement = -1;
  double secondsLeft = 0;
};

namespace detail {
struct AdMediationState {
  std::vector<AdCall> calls;
  AdPanel panel;
  int bannerPlacement = -1;
  bool initialized = false;
  bool consent = false;
  bool videoLoaded = true;
  Event completed;
};
}  // namespace detail

class AdMediation {
 public:
  using Call = AdCall;
  using PanelKind = AdPanelKind;
  using Panel = AdPanel;

  static void initialize(bool userConsent);
  static void showInterstitial(int placement);
  static void showBanner(int placement);
  static void hideBanner();
  static bool isRewardedVideoAvailable(int placement);
  static void showRewardedVideo(int placement);
  static void loadRewardedVideo(int placement);
  // Any number of subscribers; subscribe returns the id to unsubscribe with.
  static int subscribeRewardedVideoCompleted(std::function<void()> handler);
  static void unsubscribeRewardedVideoCompleted(int id);
  static size_t rewardedVideoCompletedSubscribers() { return state_.completed.listenerCount(); }
  static std::string rateUsUrl();
  static std::string supportEmail();

  // --- the simulator ---
  static const std::vector<Call>& calls() { return state_.calls; }
  static void clearCalls() { state_.calls.clear(); }
  static const Panel& panel() { return state_.panel; }
  static bool bannerShowing() { return state_.bannerPlacement >= 0; }
  static int bannerPlacement() { return state_.bannerPlacement; }
  static bool initialized() { return state_.initialized; }
  static bool consent() { return state_.consent; }
  // Advances the panel's countdown (the engine does it every frame in real time).
  static void tick(double seconds);
  // Ends the panel now, as the player's close button or the video's end would: a rewarded
  // video that ends this way completes and fires the event.
  static void finishPanel();

  static void resetStatics() { statics_.reset(); }

 private:
  using State = detail::AdMediationState;
  static void record(const char* operation, int argument);
  static void showPanel(PanelKind kind, int placement, double seconds);
  inline static State state_;
  static inline const auto statics_ = engine::ProcessStatics::keep(state_);
};

}  // namespace engine
