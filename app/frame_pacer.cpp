#include "app/frame_pacer.hpp"

#include <chrono>
#include <thread>

namespace app {

FramePacer::FramePacer(double framesPerSecond, Clock clock, Sleep sleep)
    : rate_(framesPerSecond > 0 ? framesPerSecond : 60), clock_(std::move(clock)), sleep_(std::move(sleep)) {
  if (!clock_) {
    const auto start = std::chrono::steady_clock::now();
    clock_ = [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  }
  if (!sleep_) sleep_ = [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); };
}

void FramePacer::setRate(double framesPerSecond) {
  if (framesPerSecond > 0) rate_ = framesPerSecond;
}

double FramePacer::capFor(int displayHz, bool vsyncOn) { return vsyncOn && displayHz > 0 ? displayHz : 60; }

double FramePacer::pace() {
  const double period = 1.0 / rate_;
  double now = clock_();
  if (next_ < 0) {
    next_ = now + period;
    last_ = now;
    return period;
  }
  if (now < next_) {
    sleep_(next_ - now);
    now = clock_();
  }
  // On time (or a sleep that overslept a little): keep the rhythm. More than a period late: the
  // frame took long; start again from now rather than rushing to catch up.
  next_ = now - next_ > period ? now + period : next_ + period;
  const double dt = now - last_;
  last_ = now;
  return dt;
}

}  // namespace app
