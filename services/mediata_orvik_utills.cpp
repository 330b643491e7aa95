/*
 * Passes requests for ads, rating, feedback and screen logging on to the engine's services. The
 * ad, rating and feedback calls run usePlugin first, which names the Java class and registers
 * desktop answers for its methods. Ads then go to AdMediation, while the dialog and the toast go
 * through callPlugin. The class holds no state but the class name.
 */
#include "services/mediata_orvik_utills.hpp"

#include <exception>

#include "engine/net/web_request.hpp"
#include "engine/platform/ad_mediation.hpp"
#include "engine/platform/analytics.hpp"
#include "engine/platform/android_bridge.hpp"
#include "engine/platform/application.hpp"

namespace game {

using engine::AdMediation;

// Can run before every call: the name is set only while empty, and a method is registered only if
// the class does not have it yet, so an existing one is kept.
void MediataOrvikUtills::usePlugin() {
  if (fullClassName.empty()) fullClassName = "com.orvik.mediataorvikutils.Utills";
  // The desktop build has no Java: the plugin's two methods answer with native dialogs.
  if (!engine::AndroidJavaClass::hasStatic(fullClassName, "showExitDialog"))
    engine::AndroidJavaClass::registerStatic(fullClassName, "showExitDialog",
                                             [](const auto&) { engine::NativeDialogs::showExitDialog(); });
  if (!engine::AndroidJavaClass::hasStatic(fullClassName, "showToast"))
    engine::AndroidJavaClass::registerStatic(fullClassName, "showToast", [](const std::vector<std::string>& args) {
      // A call without arguments shows an empty toast instead of reading past the end of the list.
      engine::NativeDialogs::showToast(args.empty() ? std::string() : args[0]);
    });
}

void MediataOrvikUtills::callPlugin(const std::string& method, const std::vector<std::string>& args) {
  // Must come first, as fullClassName is empty until then.
  usePlugin();
  engine::AndroidJavaClass(fullClassName).callStatic(method, args);
}

void MediataOrvikUtills::showAd(int index) {
  usePlugin();
  AdMediation::showInterstitial(index);
}

void MediataOrvikUtills::showExitAd() {
  // The dialog is requested before the interstitial.
  callPlugin("showExitDialog");
  showAd(0);
}

void MediataOrvikUtills::showBanner() {
  usePlugin();
  AdMediation::showBanner(0);
}

void MediataOrvikUtills::hideBanner() {
  usePlugin();
  log("Hiding Banner in Utils.");
  AdMediation::hideBanner();
}

void MediataOrvikUtills::showRewardedVideo() {
  usePlugin();
  // The check, the show and the load all use the same index. The load after the show asks for the
  // next video, so a later request can find one ready; when none is available the player gets a
  // toast.
  if (AdMediation::isRewardedVideoAvailable(4)) {
    AdMediation::showRewardedVideo(4);
    AdMediation::loadRewardedVideo(4);
  } else {
    callPlugin("showToast", {"No Video is Availble, Please Try Later."});
  }
}

void MediataOrvikUtills::openRateApp() {
  usePlugin();
  engine::Application::openURL(AdMediation::rateUsUrl());
}

void MediataOrvikUtills::sendFeedbackEmail() {
  usePlugin();
  // Subject and body are encoded before they are joined, since a bare "&" in the product name
  // would end the subject early; encoded it is "%26".
  const std::string subject =
      MyEscapeURL("Issues With: " + engine::Application::productName() + " Platform: " + engine::Application::platform());
  const std::string body = MyEscapeURL("Please Type Your Feedback Below");
  engine::Application::openURL("mailto:" + AdMediation::supportEmail() + "?subject=" + subject + "&body=" + body);
}

// Spaces as %20, never "+": mail programs show a "+" as it is.
std::string MediataOrvikUtills::MyEscapeURL(const std::string& text) { return engine::urlEncode(text); }

void MediataOrvikUtills::logScreen(const std::string& screenName) {
  // Each service has its own inner try, so a std::exception from designEvent does not keep
  // customEvent from running. Anything else thrown lands in the outer catch (...), which skips the
  // remaining steps but still lets nothing out to the caller.
  try {
    try {
      engine::Analytics::designEvent(screenName, 1.0f);
    } catch (const std::exception& e) {
      log(std::string(e.what()) + ":IN LOG SCREEN:");
    }
    log("Screen logged to the analytics service.");
    try {
      engine::Analytics::customEvent(screenName);
    } catch (const std::exception& e) {
      log(std::string(e.what()) + ":IN LOG SCREEN:");
    }
    log("Screen logged to the engine analytics.");
  } catch (const std::exception& e) {
    log(std::string("Error While Loging Screen::") + e.what());
  } catch (...) {
    log("Error While Loging Screen::unknown error");
  }
}

void MediataOrvikUtills::log(const std::string& msg) { engine::log(msg); }

}  // namespace game
