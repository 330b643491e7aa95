/*
 * Checks that key, pointer and on-screen control events become readable state only when the world
 * steps a frame. The tests push events into the input system, step, and read the result through
 * the static Input calls. State carries over between steps, so the order of events and steps
 * within a test matters.
 */
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "tests/support/test_world.hpp"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
 protected:
  test::TestWorld world;
  // Members are initialised in declaration order, so world has to stay above this reference, which
  // is taken from its engine.
  InputSystem& input = world.engine().system<InputSystem>();
};

TEST_F(InputTest, KeysAreDownUpAndHeldPerFrame) {
  input.keyDown(KeyCode::Escape);
  EXPECT_FALSE(Input::getKey(KeyCode::Escape));  // not before the input phase
  world.step();
  EXPECT_TRUE(Input::getKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::backKeyDown());
  EXPECT_TRUE(Input::getKey(KeyCode::Escape));
  world.step();
  EXPECT_FALSE(Input::getKeyDown(KeyCode::Escape));  // down only in its own frame
  EXPECT_TRUE(Input::getKey(KeyCode::Escape));
  input.keyDown(KeyCode::Escape);  // key repeat while held is not a new press
  world.step();
  EXPECT_FALSE(Input::getKeyDown(KeyCode::Escape));
  input.keyUp(KeyCode::Escape);
  world.step();
  EXPECT_TRUE(Input::getKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::getKey(KeyCode::Escape));
  world.step();
  EXPECT_FALSE(Input::getKeyUp(KeyCode::Escape));

  // A tap inside one frame is still seen as a press.
  input.tapKey(KeyCode::Space);
  world.step();
  EXPECT_TRUE(Input::getKeyDown(KeyCode::Space));
  // Press and release both show in the one frame, while the held state below is already false
  // because the key ended up.
  EXPECT_TRUE(Input::getButtonDown("Jump"));
  EXPECT_TRUE(Input::getButtonUp("Jump"));
  EXPECT_FALSE(Input::getButton("Jump"));
}

TEST_F(InputTest, AxesCombineKeysAndOnScreenSticks) {
  struct Case {
    std::vector<KeyCode> keys;
    float stick;
    float horizontal;
  };
  const Case cases[] = {
      {{}, 0, 0},
      {{KeyCode::D}, 0, 1},
      {{KeyCode::LeftArrow}, 0, -1},
      {{KeyCode::A, KeyCode::D}, 0, 0},  // both sides cancel
      {{KeyCode::D, KeyCode::RightArrow}, 0, 1},  // two keys of one side count once
      {{}, 0.4f, 0.4f},
      {{KeyCode::D}, 0.5f, 1},  // clamped
  };
  for (const Case& c : cases) {
    // All rows run in one world, so keys and stick left from the row before must go first.
    // Otherwise the D of row two would cancel the LeftArrow of row three and give 0 where -1 is
    // expected.
    input.releaseAll();
    for (KeyCode k : c.keys) input.keyDown(k);
    input.setVirtualAxis("Horizontal", c.stick);
    world.step();
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), c.horizontal) << c.keys.size() << " keys, stick " << c.stick;
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0);
  }
}

TEST_F(InputTest, VirtualButtonsAndUnknownNames) {
  input.setVirtualButton("Jump", true);
  world.step();
  EXPECT_TRUE(Input::getButtonDown("Jump"));
  EXPECT_TRUE(Input::getButton("Jump"));
  input.setVirtualButton("Jump", false);
  world.step();
  EXPECT_TRUE(Input::getButtonUp("Jump"));

  // An unknown axis reads 0. Asking twice must not log twice: Throttle and Dance together make the
  // two warnings counted below.
  EXPECT_EQ(Input::getAxis("Throttle"), 0);
  EXPECT_EQ(Input::getAxis("Throttle"), 0);
  EXPECT_FALSE(Input::getButtonDown("Dance"));
  EXPECT_EQ(world.log().count(LogLevel::Warning), 2);  // one line per unknown name

  // Names only on-screen controls set stay known once let go, and after the window lost focus.
  input.setVirtualButton("Boost", true);
  input.setVirtualAxis("LookX", 0.5f);
  world.step();
  input.setVirtualButton("Boost", false);
  input.releaseAll();
  world.step(2);
  EXPECT_FALSE(Input::getButtonDown("Boost"));
  EXPECT_EQ(Input::getAxis("LookX"), 0);
  // Still two, so reading Boost and LookX after their release added no warning.
  EXPECT_EQ(world.log().count(LogLevel::Warning), 2);
}

TEST_F(InputTest, MouseIsLatchedPerFrame) {
  input.pointerDown(0, {10, 20});
  input.pointerMove(0, {30, 40});
  world.step();
  EXPECT_TRUE(Input::getMouseButtonDown());
  EXPECT_TRUE(Input::getMouseButton());
  // The position is the last one of the frame, yet both events stay in the list for readers that
  // need each step.
  EXPECT_EQ(Input::mousePosition(), (Vec2{30, 40}));
  EXPECT_EQ(input.pointerEvents().size(), 2u);
  input.pointerUp(0, {30, 40});
  world.step();
  EXPECT_TRUE(Input::getMouseButtonUp());
  EXPECT_FALSE(Input::getMouseButton());
  world.step();
  // The list covers one frame only, so a step without new events empties it.
  EXPECT_TRUE(input.pointerEvents().empty());
}

}  // namespace
