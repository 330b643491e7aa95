#pragma once
// Keeps an open-ended windowed run at a steady frame rate. Several of the game's rules move a
// fixed fraction per frame, so a display that does not block on vsync (a virtual X server, a
// compositor that drops the request) would otherwise run them several times too fast.
#include <functional>

namespace app {

class FramePacer {
 public:
  using Clock = std::function<double()>;           // seconds, monotonic
  using Sleep = std::function<void(double seconds)>;

  // The steady clock and the thread's sleep unless told otherwise (tests inject both).
  explicit FramePacer(double framesPerSecond, Clock clock = {}, Sleep sleep = {});

  // Waits until the next frame is due and returns the time since the previous one (the first call
  // returns one period). Frames that come late are not made up: a stall starts a new rhythm.
  double pace();
  void setRate(double framesPerSecond);
  double rate() const { return rate_; }

  // The cap for a window: the display's refresh rate while vsync is on, 60 when the display does
  // not say or vsync was refused.
  static double capFor(int displayHz, bool vsyncOn);

 private:
  double rate_;
  Clock clock_;
  Sleep sleep_;
  double next_ = -1;  // when the next frame is due; < 0 before the first
  double last_ = 0;
};

}  // namespace app
