// The frame cap's pacing, on a clock of the test's own: no wall-clock timing.
#include <gtest/gtest.h>

#include "app/frame_pacer.hpp"

namespace {

// A clock that the pacer's sleeps move forward, plus the work each frame takes.
struct FakeTime {
  double now = 100;
  double slept = 0;
  app::FramePacer pacer(double rate) {
    return app::FramePacer(rate, [this] { return now; }, [this](double s) {
      slept += s;
      now += s;
    });
  }
};

TEST(FramePacer, HoldsTheCapWhateverTheFramesCost) {
  struct Case {
    double rate;
    double work;  // seconds a frame takes before it is paced
    double framesPerSecond;
  };
  // A frame far cheaper than the period waits out the rest (210 frames' worth of work a second
  // still runs at 60); one dearer than the period is not slowed further.
  for (const Case c : {Case{60, 1.0 / 210, 60}, Case{60, 0.001, 60}, Case{144, 0.002, 144}, Case{60, 0.025, 40}}) {
    FakeTime t;
    app::FramePacer pacer = t.pacer(c.rate);
    pacer.pace();
    const double start = t.now;
    int frames = 0;
    double total = 0;
    while (t.now - start < 10) {
      t.now += c.work;
      total += pacer.pace();
      ++frames;
    }
    EXPECT_NEAR(frames / (t.now - start), c.framesPerSecond, 0.5) << c.rate << " Hz, work " << c.work;
    EXPECT_NEAR(total, t.now - start, 1e-9) << "the frame times add up to the time that passed";
  }
}

TEST(FramePacer, AStallStartsANewRhythmInsteadOfRushing) {
  FakeTime t;
  app::FramePacer pacer = t.pacer(60);
  pacer.pace();
  t.now += 0.5;  // a level loading
  EXPECT_NEAR(pacer.pace(), 0.5 + 0, 1e-9);
  // The next frames are a full period apart again, not bunched up to make up for the stall.
  for (int i = 0; i < 5; ++i) {
    t.now += 0.001;
    EXPECT_NEAR(pacer.pace(), 1.0 / 60, 1e-9) << i;
  }
}

TEST(FramePacer, CapsAtTheDisplaysRateOrSixty) {
  EXPECT_EQ(app::FramePacer::capFor(144, true), 144);
  EXPECT_EQ(app::FramePacer::capFor(60, true), 60);
  EXPECT_EQ(app::FramePacer::capFor(0, true), 60) << "a display that does not say";
  EXPECT_EQ(app::FramePacer::capFor(144, false), 60) << "vsync refused or off";
}

}  // namespace
