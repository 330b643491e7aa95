/*
 * Covers coroutines that components start and the engine resumes: waits on game time, on real
 * time, on frame phases and on other routines. The Waiter component writes a line to its log as it
 * passes each point, and the tests step the world frame by frame and compare the log. The later
 * tests check what ends a routine or keeps it from starting.
 */
#include <gtest/gtest.h>

#include "tests/support/test_world.hpp"

using namespace engine;

namespace {
struct Waiter : Component {
  std::vector<std::string> log;
  float resumedAt = -1;
  Routine waitThree() {
    log.push_back("begin");
    co_await seconds(3);
    log.push_back("after 3 s");
    resumedAt = Time::time();
  }
  Routine child() {
    co_await seconds(1);
    log.push_back("child done");
  }
  Routine parent() {
    log.push_back("parent begin");
    // startRoutine sets the child going at once, and the parent sleeps until the child has
    // finished.
    co_await startRoutine(child());
    log.push_back("parent resumed");
  }
  Routine realWait() {
    co_await realSeconds(1);
    log.push_back("real done");
  }
  Routine frames() {
    co_await nextFrame();
    log.push_back("frame " + std::to_string(Time::frameCount()));
    co_await endOfFrame();
    log.push_back("end of frame " + std::to_string(Time::frameCount()));
    co_await fixedStep();
    log.push_back("fixed");
  }
  Routine forever() {
    // Has no end of its own, so it stops only when something outside stops it.
    for (;;) {
      co_await nextFrame();
      log.push_back("tick");
    }
  }
};
}  // namespace

TEST(Routines, WaitScaledSecondsAndStandStillAtTimeScaleZero) {
  test::TestWorld w;
  w.loadEmptyScene();
  auto* c = w.engine().createObject("w")->addComponent<Waiter>();
  c->startRoutine(c->waitThree());
  EXPECT_EQ(c->log, std::vector<std::string>{"begin"}) << "a routine runs to its first wait at once";

  w.step(60);  // 1 s
  w.engine().setTimeScale(0);
  // The 3 s wait counts game time, so these frames add nothing to it.
  w.step(600);  // 10 s of real time, no game time
  EXPECT_EQ(c->log.size(), 1u);
  w.engine().setTimeScale(1);
  w.step(119);  // 1.98 s more: 2.98 in all
  EXPECT_EQ(c->log.size(), 1u);
  // 60 + 119 + 2 = 181 unpaused steps, just past the 180 that make 3 s.
  w.step(2);
  ASSERT_EQ(c->log.size(), 2u);
  // Started at 1/60 s (the scene's first frame); due 3 s of game time later.
  EXPECT_NEAR(c->resumedAt, 3.0f + 1.0f / 60, 1.0f / 60 + 1e-4f);
}

TEST(Routines, AwaitAnotherRoutineAndRealTime) {
  test::TestWorld w;
  w.loadEmptyScene();
  auto* c = w.engine().createObject("w")->addComponent<Waiter>();
  c->startRoutine(c->parent());
  // Slows the child's wait, although it has already begun, to about 120 steps for its 1 s; the
  // real-time wait still ends after about 60.
  w.engine().setTimeScale(0.5f);
  c->startRoutine(c->realWait());
  w.step(61);  // 1.01 s real, 0.5 s scaled
  EXPECT_EQ(c->log, (std::vector<std::string>{"parent begin", "real done"}));
  // 123 steps in all, about 1.03 s of game time, so the child ends and the parent resumes after
  // it.
  w.step(62);
  EXPECT_EQ(c->log, (std::vector<std::string>{"parent begin", "real done", "child done", "parent resumed"}));
}

TEST(Routines, FrameAwaitablesResumeInTheirPhases) {
  test::TestWorld w;
  w.loadEmptyScene();
  auto* c = w.engine().createObject("w")->addComponent<Waiter>();
  const auto f = w.engine().frameCount();
  c->startRoutine(c->frames());
  w.step();
  // Both entries carry the same frame number: the end-of-frame wait resumes within the frame that
  // nextFrame woke up in.
  EXPECT_EQ(c->log, (std::vector<std::string>{"frame " + std::to_string(f + 1), "end of frame " + std::to_string(f + 1)}));
  w.step(3);
  EXPECT_EQ(c->log.back(), "fixed");
}

TEST(Routines, StopWithTheObjectNotWithTheComponent) {
  test::TestWorld w;
  w.loadEmptyScene();
  GameObject* g = w.engine().createObject("w");
  auto* c = g->addComponent<Waiter>();
  RoutineHandle h = c->startRoutine(c->forever());
  c->setEnabled(false);
  w.step(2);
  EXPECT_EQ(c->log.size(), 2u) << "disabling the component leaves its routines running";
  // Takes effect at once: the handle reports the stop before another frame has run.
  g->setActive(false);
  EXPECT_FALSE(h.running());
  g->setActive(true);
  w.step(2);
  EXPECT_EQ(c->log.size(), 2u) << "a deactivated object's routines stay stopped";

  RoutineHandle again = c->startRoutine(c->forever());
  c->stopRoutine(again);
  EXPECT_FALSE(again.running());
  c->startRoutine(c->forever());
  w.engine().destroy(g);
  w.step(3);
  // Covers all three routines: the one stopped by deactivation, the one stopped by its handle and
  // the one whose object was destroyed. None may stay behind in the scheduler.
  EXPECT_EQ(w.engine().scheduler().routineCount(), 0u);
}

TEST(Routines, RefusedOnAnInactiveObject) {
  test::TestWorld w;
  w.loadEmptyScene();
  GameObject* g = w.engine().createObject("w");
  auto* c = g->addComponent<Waiter>();
  g->setActive(false);
  // Calling waitThree only creates the routine and does not run its body, so the refusal leaves no
  // "begin" in the log.
  RoutineHandle h = c->startRoutine(c->waitThree());
  EXPECT_FALSE(h.running());
  EXPECT_TRUE(c->log.empty());
  EXPECT_TRUE(w.log().contains(LogLevel::Error, "inactive"));
}
