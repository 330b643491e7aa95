#pragma once
// The one door to ads, rating, feedback and analytics: turns the game's requests into calls on
// the mediation service and on the maker's Android plugin.
#include <string>
#include <vector>
#include "engine/core/process_statics.hpp"

namespace game {

class MediataOrvikUtills {
 public:
  // The plugin's Java class; set when the facade is first used.
  inline static std::string fullClassName;
  static inline const auto statics_ = engine::ProcessStatics::keep(fullClassName);

  static void showAd(int index);
  static void showExitAd();
  static void showBanner();
  static void hideBanner();
  static void showRewardedVideo();
  static void openRateApp();
  static void sendFeedbackEmail();
  static std::string MyEscapeURL(const std::string& text);
  // Never throws.
  static void logScreen(const std::string& screenName);
  static void log(const std::string& msg);

 private:
  // Sets fullClassName and makes sure the desktop answers the plugin's methods.
  static void usePlugin();
  static void callPlugin(const std::string& method, const std::vector<std::string>& args = {});
};

}  // namespace game
