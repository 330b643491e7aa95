#pragma once
// The bridge to static methods of Android Java classes. The desktop build has no Java: the
// methods a game relies on are registered here with desktop answers, and every call is
// recorded. A call to a method nobody registered is logged as an error and does nothing.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "engine/core/process_statics.hpp"

namespace engine {

class AndroidJavaClass {
 public:
  using Method = std::function<void(const std::vector<std::string>& args)>;
  struct Call {
    std::string className;
    std::string method;
    std::vector<std::string> args;
    bool operator==(const Call&) const = default;
  };

  explicit AndroidJavaClass(std::string className) : className_(std::move(className)) {}
  const std::string& className() const { return className_; }
  void callStatic(const std::string& method, const std::vector<std::string>& args = {}) const;

  static void registerStatic(const std::string& className, const std::string& method, Method fn);
  static bool hasStatic(const std::string& className, const std::string& method);
  static const std::vector<Call>& calls() { return calls_; }

 private:
  std::string className_;
  inline static std::vector<Call> calls_;
  inline static std::map<std::pair<std::string, std::string>, Method> methods_;
  static inline const auto statics_ = engine::ProcessStatics::keep(calls_, methods_);
};

// Native dialogs of the desktop build, as plain data the client draws: a short toast and the
// exit confirmation. Toasts fade after a few seconds of real time.
class NativeDialogs {
 public:
  static void showToast(const std::string& text, double seconds = 2.5);
  static const std::string& toast() { return toast_; }
  static double toastSecondsLeft() { return toastLeft_; }

  static void showExitDialog();
  static bool exitDialogShowing() { return exitDialog_; }
  // The player's answer: yes quits the application, no closes the dialog.
  static void answerExitDialog(bool quit);

  static void tick(double seconds);

  static void resetStatics() { statics_.reset(); }

 private:
  inline static std::string toast_;
  inline static double toastLeft_ = 0;
  inline static bool exitDialog_ = false;
  static inline const auto statics_ = engine::ProcessStatics::keep(toast_, toastLeft_, exitDialog_);
};

}  // namespace engine
