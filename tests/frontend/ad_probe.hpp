#pragma once
// What the screens asked of the ad simulator, the Java bridge and the address opener, read
// from their records; and the player's side of a rewarded video.
#include <string>
#include <vector>

#include "engine/core/settings.hpp"
#include "engine/platform/ad_mediation.hpp"
#include "engine/platform/android_bridge.hpp"
#include "engine/platform/application.hpp"

namespace frontend_test {

class AdProbe {
 public:
  AdProbe() { clear(); }

  void clear() {
    engine::AdMediation::clearCalls();
    engine::AdMediation::finishPanel();
    bridgeStart_ = engine::AndroidJavaClass::calls().size();
  }
  std::vector<int> placements(const std::string& operation) const {
    std::vector<int> out;
    for (const auto& c : engine::AdMediation::calls())
      if (c.operation == operation) out.push_back(c.argument);
    return out;
  }
  std::vector<int> interstitials() const { return placements("showInterstitial"); }
  std::vector<int> banners() const { return placements("showBanner"); }
  int bannerHides() const { return static_cast<int>(placements("hideBanner").size()); }
  bool initialized() const { return engine::AdMediation::initialized(); }
  bool consent() const { return engine::AdMediation::consent(); }
  std::vector<std::string> pluginCalls() const {
    std::vector<std::string> out;
    const auto& calls = engine::AndroidJavaClass::calls();
    for (size_t i = bridgeStart_; i < calls.size(); ++i) out.push_back(calls[i].method);
    return out;
  }
  const std::vector<std::string>& openedAddresses() const { return engine::Application::openedURLs(); }

  void setRewardedVideoAvailable(bool on) { engine::Settings::set("adRewardedAvailable", on ? "1" : "0"); }
  // A rewarded video plays to its end, whoever asked for it.
  void completeRewardedVideo() {
    engine::AdMediation::finishPanel();
    engine::AdMediation::loadRewardedVideo(4);
    engine::AdMediation::showRewardedVideo(4);
    engine::AdMediation::finishPanel();
  }
  // The player watches whatever video is on screen to its end.
  void finishShownRewardedVideo() { engine::AdMediation::finishPanel(); }

 private:
  size_t bridgeStart_ = 0;
};

}  // namespace frontend_test
