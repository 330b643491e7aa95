#include "engine/platform/android_bridge.hpp"

#include "engine/core/log.hpp"
#include "engine/platform/ad_mediation.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/platform_clock.hpp"

namespace engine {

void AndroidJavaClass::callStatic(const std::string& method, const std::vector<std::string>& args) const {
  calls_.push_back({className_, method, args});
  auto it = methods_.find({className_, method});
  if (it == methods_.end()) {
    logError("Java bridge: no static method ", className_, ".", method);
    return;
  }
  const Method fn = it->second;  // the method may register others
  fn(args);
}

void AndroidJavaClass::registerStatic(const std::string& className, const std::string& method, Method fn) {
  methods_[{className, method}] = std::move(fn);
}

bool AndroidJavaClass::hasStatic(const std::string& className, const std::string& method) {
  return methods_.count({className, method}) != 0;
}

void NativeDialogs::showToast(const std::string& text, double seconds) {
  log("Toast: ", text);
  toast_ = text;
  // A new toast replaces the text and the remaining time of the one showing; there is no queue.
  toastLeft_ = seconds;
  PlatformClock::ensure();
}

void NativeDialogs::showExitDialog() {
  log("Exit dialog shown");
  exitDialog_ = true;
}

void NativeDialogs::answerExitDialog(bool quit) {
  // Without a dialog up the answer is ignored, so a repeated yes cannot quit.
  if (!exitDialog_) return;
  exitDialog_ = false;
  if (quit) Application::quit();
}

void NativeDialogs::tick(double seconds) {
  if (toastLeft_ <= 0) return;
  toastLeft_ -= seconds;
  if (toastLeft_ <= 0) {
    toastLeft_ = 0;
    toast_.clear();
  }
}

void PlatformClock::poll() {
  const double dt = Engine::current().unscaledDeltaTime();
  AdMediation::tick(dt);
  NativeDialogs::tick(dt);
}

}  // namespace engine
