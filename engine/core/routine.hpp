#pragma once
// Resumable routines: C++20 coroutines run by the engine between frames.
//
//   Routine hudscript::Intro() {
//     co_await seconds(3);          // scaled game time; stands still at time scale 0
//     co_await startRoutine(Fade()); // waits for another routine
//   }
//
// A routine belongs to the component that started it and stops when that component's object is
// deactivated or removed (disabling only the component does not stop it).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.hpp"

namespace engine {

class Component;
class Scheduler;

namespace detail {
struct RoutineState;
}

class Routine {
 public:
  struct promise_type {
    std::shared_ptr<detail::RoutineState> state;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();
  // Hands the coroutine to the scheduler.
  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

namespace detail {
enum class Wait { Ready, Seconds, RealSeconds, NextFrame, EndOfFrame, FixedStep, Until, Routine };

struct RoutineState {
  Routine::Handle handle;
  Ref<Component> owner;
  Scheduler* scheduler = nullptr;
  Wait wait = Wait::Ready;
  double until = 0;
  uint64_t frame = 0;  // frame in which the wait began
  std::function<bool()> predicate;
  std::vector<std::weak_ptr<RoutineState>> waiters;
  bool running = false;
  bool finished = false;
  bool stopRequested = false;
};
}  // namespace detail

// A started routine: query it, stop it, or co_await it from another routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
  bool running() const;
  explicit operator bool() const { return !state_.expired(); }

  bool await_ready() const noexcept;
  void await_suspend(Routine::Handle waiter) const;
  void await_resume() const noexcept {}

  const std::weak_ptr<detail::RoutineState>& state() const { return state_; }

 private:
  std::weak_ptr<detail::RoutineState> state_;
};

namespace detail {
struct WaitAwaiter {
  Wait wait;
  double amount = 0;
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
}  // namespace detail

// Seconds of scaled game time.
inline detail::WaitAwaiter seconds(double t) { return {detail::Wait::Seconds, t, {}}; }
// Seconds of real time, unaffected by the time scale.
inline detail::WaitAwaiter realSeconds(double t) { return {detail::Wait::RealSeconds, t, {}}; }
// Resumes after Update of the next frame.
inline detail::WaitAwaiter nextFrame() { return {detail::Wait::NextFrame, 0, {}}; }
// Resumes at the end of this frame, after drawing.
inline detail::WaitAwaiter endOfFrame() { return {detail::Wait::EndOfFrame, 0, {}}; }
// Resumes after the next physics step.
inline detail::WaitAwaiter fixedStep() { return {detail::Wait::FixedStep, 0, {}}; }
// Checked once a frame in the routine phase, from the next frame on.
inline detail::WaitAwaiter waitUntil(std::function<bool()> p) { return {detail::Wait::Until, 0, std::move(p)}; }
inline detail::WaitAwaiter waitWhile(std::function<bool()> p) {
  return {detail::Wait::Until, 0, [p = std::move(p)] { return !p(); }};
}

// Runs routines and delayed by-name calls for one engine.
class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;

  RoutineHandle start(Component& owner, Routine routine);
  void stop(const RoutineHandle& h);
  void stopAll(const Component& owner);
  size_t routineCount() const;

  void invoke(Component& target, const std::string& operation, double delay, double repeatRate);
  void cancelInvoke(const Component& target, const std::string* operation);
  bool isInvoking(const Component& target, const std::string* operation) const;

  // Frame phases, called by the engine.
  void runFramePhase();
  void runEndOfFrame();
  void runFixedStep();
  void clear();

  // Clocks the awaiters read; set by the engine each frame.
  double time = 0;
  double realtime = 0;
  uint64_t frame = 0;

 private:
  friend struct detail::WaitAwaiter;
  friend class RoutineHandle;
  void resume(const std::shared_ptr<detail::RoutineState>& s);
  void finish(detail::RoutineState& s);
  void resumeWhere(const std::function<bool(const detail::RoutineState&)>& ready);
  void runInvokes();
  void prune();

  struct Invocation {
    Ref<Component> target;
    std::string operation;
    double due;
    double rate;  // <= 0: once
    bool cancelled = false;
  };
  std::vector<std::shared_ptr<detail::RoutineState>> routines_;
  std::vector<Invocation> invocations_;
  int depth_ = 0;
};

}  // namespace engine
