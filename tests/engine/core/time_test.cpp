/*
 * Runs whole frames through a test world and checks how many fixed steps result, and which clocks
 * obey the time scale and the frame cap.
 */
#include <gtest/gtest.h>

#include "tests/support/test_world.hpp"

using namespace engine;

namespace {
struct StepCounter : Component {
  int steps = 0;
  float lastDelta = -1;
  void fixedUpdate() override {
    ++steps;
    lastDelta = Time::deltaTime();
  }
};
}  // namespace

TEST(Time, FixedStepsFollowTheScaledClock) {
  struct Case {
    float scale;
    int frames;
    int steps;
  };
  // 60 frames of 1/60 s at scale 0.3 make 0.3 s of scaled time, so 15 steps of 0.02 s.
  for (const Case& c : {Case{1.0f, 60, 50}, Case{0.3f, 60, 15}, Case{0.0f, 60, 0}, Case{2.0f, 30, 50}}) {
    // A new world for each case, so no leftover scaled time reaches the next count.
    test::TestWorld w;
    w.loadEmptyScene();
    auto* counter = w.engine().createObject("c")->addComponent<StepCounter>();
    w.engine().setTimeScale(c.scale);
    w.step(c.frames);
    EXPECT_EQ(counter->steps, c.steps) << "time scale " << c.scale;
    if (c.steps > 0) {
      EXPECT_FLOAT_EQ(counter->lastDelta, 0.02f) << "deltaTime inside a physics step is the fixed step";
    }
  }
}

TEST(Time, FrameTimeIsCappedAndScaledButRealTimeIsNot) {
  test::TestWorld w;
  w.loadEmptyScene();
  w.engine().setTimeScale(0.5f);
  const double t0 = w.engine().time();
  const double r0 = w.engine().realtimeSinceStartup();
  w.engine().frame(2.0);  // a long hitch
  // The 2 s frame is capped to 1/3 s first, then halved by the scale to 1/6 s.
  EXPECT_NEAR(w.engine().deltaTime(), 0.5f / 3.0f, 1e-6);
  EXPECT_NEAR(w.engine().time() - t0, 0.5 / 3.0, 1e-6);
  EXPECT_NEAR(w.engine().realtimeSinceStartup() - r0, 2.0, 1e-9);
  EXPECT_FLOAT_EQ(w.engine().unscaledDeltaTime(), 2.0f);
}
