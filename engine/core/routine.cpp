/*
 * Runs coroutines on behalf of components and calls named operations after a delay.
 * Scheduler::start takes the frame out of the Routine and runs it at once up to its first
 * suspension; the awaiters here record in the shared RoutineState what it waits for, and the phase
 * methods resume the routines whose condition holds. The list and the promise both own that state,
 * while handles and waiters refer to it weakly. A finished state stays listed until runFramePhase
 * prunes it or clear empties the list, so indexes hold during a pass. The clocks must be set
 * before the phases run.
 */
#include "engine/core/routine.hpp"

#include <algorithm>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"

namespace engine {

using detail::RoutineState;
using detail::Wait;

// Swallowing the exception lets the coroutine go on to its final suspend, so resume() sees done()
// and finishes it, and its waiters wake as after a normal end.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    logError("A routine failed: ", e.what());
  } catch (...) {
    logError("A routine failed with an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

bool RoutineHandle::running() const {
  auto s = state_.lock();
  return s && !s->finished;
}

bool RoutineHandle::await_ready() const noexcept { return !running(); }

// A finished or empty handle does not get here, since await_ready lets the waiter run on. There is
// no time limit: finish() of the awaited routine sets this one back to Ready.
void RoutineHandle::await_suspend(Routine::Handle waiter) const {
  RoutineState& w = *waiter.promise().state;
  w.wait = Wait::Routine;
  w.frame = w.scheduler->frame;
  if (auto s = state_.lock()) s->waiters.push_back(waiter.promise().state);
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) const {
  RoutineState& s = *h.promise().state;
  Scheduler& sch = *s.scheduler;
  s.wait = wait;
  s.frame = sch.frame;
  // Counted from the clock at suspension: at time 10, seconds(3) gives until = 13.
  if (wait == Wait::Seconds) s.until = sch.time + amount;
  if (wait == Wait::RealSeconds) s.until = sch.realtime + amount;
  s.predicate = predicate;
}

Scheduler::~Scheduler() { clear(); }

void Scheduler::clear() {
  for (auto& s : routines_)
    if (s->handle) {
      // State and promise own each other until the frame is destroyed; the list still holds the
      // state for the writes that follow. Waiters are not woken.
      s->handle.destroy();
      s->handle = {};
      s->finished = true;
    }
  routines_.clear();
  invocations_.clear();
}

RoutineHandle Scheduler::start(Component& owner, Routine routine) {
  auto s = std::make_shared<RoutineState>();
  s->handle = routine.release();
  if (!s->handle) return {};
  s->handle.promise().state = s;
  s->owner = &owner;
  s->scheduler = this;
  s->frame = frame;
  routines_.push_back(s);
  RoutineHandle h{s};
  // The body runs before start() returns, so the routine may already be finished when the caller
  // gets its handle.
  resume(s);
  return h;
}

void Scheduler::resume(const std::shared_ptr<RoutineState>& s) {
  if (s->finished || !s->handle) return;
  s->running = true;
  // Set before resuming, because the awaiter overwrites it when the routine suspends again.
  s->wait = Wait::Ready;
  ++depth_;
  s->handle.resume();
  --depth_;
  s->running = false;
  if (s->handle.done() || s->stopRequested) finish(*s);
}

void Scheduler::finish(RoutineState& s) {
  if (s.finished) return;
  s.finished = true;
  // The promise holds a reference to its own state; keep it alive while the frame dies.
  std::shared_ptr<RoutineState> keep;
  if (s.handle) {
    keep = s.handle.promise().state;
    s.handle.destroy();
    s.handle = {};
  }
  // A woken waiter runs when runFramePhase next reaches it: in the same pass if it stands later in
  // the list, otherwise in the next one.
  for (auto& w : s.waiters)
    if (auto ws = w.lock())
      if (!ws->finished && ws->wait == Wait::Routine) ws->wait = Wait::Ready;
  s.waiters.clear();
}

// A routine that stops itself is still executing, so its frame cannot be destroyed here; resume()
// finishes it once control is back.
void Scheduler::stop(const RoutineHandle& h) {
  auto s = h.state().lock();
  if (!s || s->finished) return;
  if (s->running) s->stopRequested = true;  // it ends when it next suspends
  else finish(*s);
}

void Scheduler::stopAll(const Component& owner) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    auto s = routines_[i];
    if (s->finished || s->owner.get() != &owner) continue;
    if (s->running) s->stopRequested = true;
    else finish(*s);
  }
}

size_t Scheduler::routineCount() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](auto& s) { return !s->finished; }));
}

void Scheduler::resumeWhere(const std::function<bool(const RoutineState&)>& ready) {
  // By index: routines started while resuming are appended and wait for a later pass.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    // A copy of the pointer, because a routine started during resume() may reallocate the list.
    auto s = routines_[i];
    if (s->finished || s->running) continue;
    Component* owner = s->owner.get();
    // A vanished or inactive owner ends the routine even when its wait is not over.
    if (!owner || !owner->gameObject().activeInHierarchy()) {
      finish(*s);
      continue;
    }
    if (ready(*s)) resume(s);
  }
}

void Scheduler::runFramePhase() {
  resumeWhere([this](const RoutineState& s) {
    switch (s.wait) {
      case Wait::Ready: return true;
      // The frame test keeps seconds(0) from resuming in the frame it began; 1e-9 absorbs
      // floating-point rounding.
      case Wait::Seconds: return s.frame < frame && time >= s.until - 1e-9;
      case Wait::RealSeconds: return s.frame < frame && realtime >= s.until - 1e-9;
      case Wait::NextFrame: return s.frame < frame;
      case Wait::Until: return s.frame < frame && s.predicate && s.predicate();
      default: return false;
    }
  });
  runInvokes();
  prune();
}

void Scheduler::runEndOfFrame() {
  resumeWhere([](const RoutineState& s) { return s.wait == Wait::EndOfFrame; });
}

void Scheduler::runFixedStep() {
  resumeWhere([](const RoutineState& s) { return s.wait == Wait::FixedStep; });
}

void Scheduler::prune() {
  std::erase_if(routines_, [](const auto& s) { return s->finished; });
}

void Scheduler::invoke(Component& target, const std::string& operation, double delay, double repeatRate) {
  if (!target.operations().has(operation)) {
    logError("Cannot invoke \"", operation, "\" on ", target.name(), ": no such operation");
    return;
  }
  invocations_.push_back({Ref<Component>(&target), operation, time + std::max(0.0, delay), repeatRate});
}

void Scheduler::cancelInvoke(const Component& target, const std::string* operation) {
  for (auto& inv : invocations_)
    if (inv.target.get() == &target && (!operation || inv.operation == *operation)) inv.cancelled = true;
}

bool Scheduler::isInvoking(const Component& target, const std::string* operation) const {
  for (const auto& inv : invocations_)
    if (!inv.cancelled && inv.target.get() == &target && (!operation || inv.operation == *operation)) return true;
  return false;
}

// With due 1.0, rate 0.5 and time 2.1, one run calls at 1.0, 1.5 and 2.0 and leaves due at 2.5.
// The guard bounds the loop when operations keep invoking without delay.
void Scheduler::runInvokes() {
  // Earliest first; a repeating call that fell behind catches up, one call per period.
  for (int guard = 0; guard < 100000; ++guard) {
    Invocation* next = nullptr;
    for (auto& inv : invocations_)
      if (!inv.cancelled && inv.due <= time + 1e-9 && (!next || inv.due < next->due)) next = &inv;
    if (!next) break;
    Component* target = next->target.get();
    if (!target) {
      next->cancelled = true;
      continue;
    }
    const std::string op = next->operation;
    // Updated before the call, so the operation can cancel its own repeat.
    if (next->rate > 0) next->due += next->rate;
    else next->cancelled = true;
    target->operations().call(*target, op, {});  // may add invocations: next is not used after this
  }
  std::erase_if(invocations_, [](const Invocation& i) { return i.cancelled || !i.target; });
}

}  // namespace engine
