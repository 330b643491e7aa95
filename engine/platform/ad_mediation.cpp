/*
 * Simulates full-screen ads as one shared panel that a clock counts down. Both show calls go
 * through showPanel, which accepts a panel only when none is up; the clock then feeds tick, which
 * calls finishPanel once the time is used up. A rewarded video also needs videoLoaded, which
 * showing one clears and loadRewardedVideo sets again. The banner is a separate placement number,
 * so it can be up together with a panel.
 */
#include "engine/platform/ad_mediation.hpp"

#include "engine/core/log.hpp"
#include "engine/core/settings.hpp"
#include "engine/platform/platform_clock.hpp"

namespace engine {

namespace {
// A panel of the simulator is modal: a length past a minute would hold the game up for good.
double secondsSetting(const char* key, int fallback) { return Settings::getInt(key, fallback, 0, 60); }
}  // namespace

void AdMediation::record(const char* operation, int argument) { state_.calls.push_back({operation, argument}); }

void AdMediation::initialize(bool userConsent) {
  record("initialize", userConsent ? 1 : 0);
  state_.initialized = true;
  state_.consent = userConsent;
  log("Ad mediation initialized, user consent ", userConsent ? "given" : "refused");
}

void AdMediation::showPanel(PanelKind kind, int placement, double seconds) {
  if (state_.panel.kind != PanelKind::None) {
    log("Ad mediation: an ad is already showing; placement ", placement, " skipped");
    return;
  }
  state_.panel = {kind, placement, seconds};
  PlatformClock::ensure();
}

void AdMediation::showInterstitial(int placement) {
  record("showInterstitial", placement);
  showPanel(PanelKind::Interstitial, placement, secondsSetting("adInterstitialSeconds", 3));
}

void AdMediation::showBanner(int placement) {
  record("showBanner", placement);
  state_.bannerPlacement = placement;
}

void AdMediation::hideBanner() {
  record("hideBanner", -1);
  state_.bannerPlacement = -1;
}

bool AdMediation::isRewardedVideoAvailable(int placement) {
  record("isRewardedVideoAvailable", placement);
  return state_.videoLoaded && Settings::get("adRewardedAvailable", "1") != "0" &&
         state_.panel.kind == PanelKind::None;
}

void AdMediation::showRewardedVideo(int placement) {
  record("showRewardedVideo", placement);
  // The call is recorded before this test, so refused requests appear in calls() too.
  if (!state_.videoLoaded || Settings::get("adRewardedAvailable", "1") == "0") {
    logWarning("Ad mediation: no rewarded video ready for placement ", placement);
    return;
  }
  // Tested here as well as in showPanel, because videoLoaded is cleared in between: a skipped
  // request must not use up the loaded video.
  if (state_.panel.kind != PanelKind::None) {
    log("Ad mediation: an ad is already showing; rewarded video skipped");
    return;
  }
  state_.videoLoaded = false;  // a shown video is used up until the next load
  showPanel(PanelKind::RewardedVideo, placement, secondsSetting("adRewardedSeconds", 5));
}

void AdMediation::loadRewardedVideo(int placement) {
  record("loadRewardedVideo", placement);
  state_.videoLoaded = true;
}

int AdMediation::subscribeRewardedVideoCompleted(std::function<void()> handler) {
  return state_.completed.addListener(std::move(handler));
}

void AdMediation::unsubscribeRewardedVideoCompleted(int id) { state_.completed.removeListener(id); }

std::string AdMediation::rateUsUrl() { return Settings::get("adRateUsUrl"); }
std::string AdMediation::supportEmail() { return Settings::get("adSupportEmail"); }

void AdMediation::tick(double seconds) {
  if (state_.panel.kind == PanelKind::None) return;
  state_.panel.secondsLeft -= seconds;
  // A 5 second panel ticked by 0.5 ends at the tenth tick.
  if (state_.panel.secondsLeft <= 0) finishPanel();
}

void AdMediation::finishPanel() {
  const Panel ended = state_.panel;
  // Cleared before the event fires, so a handler can show the next ad at once; with the old panel
  // still set, showPanel would skip it.
  state_.panel = Panel{};
  if (ended.kind == PanelKind::RewardedVideo) {
    log("Ad mediation: rewarded video completed");
    state_.completed.invoke();
  }
}

}  // namespace engine
