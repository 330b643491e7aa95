// A gamepad on the real "Gameplay" level: in each control set (the vehicle driving and flying,
// the robot on foot and as a helicopter, the hero on foot) the pad's buttons, triggers and sticks
// press and hold the level's own on-screen controls, and let go of them when released.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>

#include "app/client.hpp"
#include "engine/render/window.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/slider.hpp"
#include "tests/app/touch_pad_probe.hpp"
#include "tests/app/virtual_pad.hpp"
#include "tests/app/xvfb.hpp"
#include "tests/level/gameplay_fixture.hpp"

namespace game::testing {
namespace {

enum class Form { Driving, Flying, Robot, Helicopter, Hero };

// What a control of the pad does: a button, or an axis leant this far (triggers 0..1).
struct PadInput {
  int button = -1;
  int axis = -1;
  float lean = 0;
};
PadInput padButton(SDL_GameControllerButton b) { return {b, -1, 0}; }
PadInput padAxis(SDL_GameControllerAxis a, float lean) { return {-1, a, lean}; }

// What the level's control must do while the pad's control is held.
enum class Effect {
  Held,     // a press-and-hold control is held, and let go on release
  Pressed,  // a tap button is pressed once
  Pushed,   // an on-screen stick leans the same way
  Slid,     // a lever moves up
  Dragged,  // a look pad is dragged to the right
};

struct Case {
  Form form;
  const char* what;
  PadInput input;
  Effect effect;
  const char* control;  // the level's object
};

engine::Widget* shownControl(const std::string& name) {
  for (engine::Widget* w : engine::Canvas::keyReachableWidgets())
    if (w->handlesPointer() && w->gameObject().name() == name) return w;
  return nullptr;
}

// The level played up to the set: the intro over and the vehicle or hero released.
void reach(GameplayLevel& g, Form form) {
  g.load(form == Form::Driving || form == Form::Flying ? 1 : form == Form::Hero ? 16 : 11);
  g.seconds(10.5);
  if (form == Form::Flying) {
    g.hud->OnFlyBtnPressed();
    g.world.step();
  }
  if (form == Form::Helicopter) {
    auto* heli = dynamic_cast<engine::Button*>(shownControl("HeliBtn"));
    ASSERT_TRUE(heli);
    heli->press();
    g.seconds(5.1);  // the morph
  }
}

TEST(GamepadOnTheLevel, EveryControlSetAnswersThePadLikeTheKeys) {
  using B = SDL_GameControllerButton;
  const Case cases[] = {
      {Form::Driving, "the right trigger is the gas pedal", padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1), Effect::Held, "GasBtn"},
      {Form::Driving, "the left trigger brakes", padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1), Effect::Held, "BrakeBtn"},
      {Form::Driving, "the left stick steers left", padAxis(SDL_CONTROLLER_AXIS_LEFTX, -1), Effect::Held, "LeftBtn"},
      {Form::Driving, "the left stick steers right", padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.8f), Effect::Held, "RightBtn"},
      {Form::Driving, "Start pauses", padButton(B::SDL_CONTROLLER_BUTTON_START), Effect::Pressed, "PauseBtn"},
      {Form::Driving, "the D-pad opens the first vehicle panel", padButton(B::SDL_CONTROLLER_BUTTON_DPAD_UP), Effect::Pressed, "CarOneBtn"},
      {Form::Flying, "RB climbs", padButton(B::SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), Effect::Held, "Up"},
      {Form::Flying, "RB slides the lift lever", padButton(B::SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), Effect::Slid, "LiftLever"},
      {Form::Flying, "the right stick up climbs", padAxis(SDL_CONTROLLER_AXIS_RIGHTY, -1), Effect::Held, "Up"},
      {Form::Flying, "the right stick down descends", padAxis(SDL_CONTROLLER_AXIS_RIGHTY, 1), Effect::Held, "Down"},
      {Form::Flying, "the left stick flies forward", padAxis(SDL_CONTROLLER_AXIS_LEFTY, -1), Effect::Held, "Forward"},
      {Form::Flying, "Y folds the wings (drive)", padButton(B::SDL_CONTROLLER_BUTTON_Y), Effect::Pressed, "DriveBtn"},
      {Form::Robot, "the left stick walks", padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.6f), Effect::Pushed, "LeftJoyStick"},
      {Form::Robot, "RB fires", padButton(B::SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), Effect::Pressed, "FireBtn"},
      {Form::Robot, "D-pad up: the bike", padButton(B::SDL_CONTROLLER_BUTTON_DPAD_UP), Effect::Pressed, "BikeBtn"},
      {Form::Robot, "D-pad right: the car", padButton(B::SDL_CONTROLLER_BUTTON_DPAD_RIGHT), Effect::Pressed, "CarBtn"},
      {Form::Robot, "D-pad down: the helicopter", padButton(B::SDL_CONTROLLER_BUTTON_DPAD_DOWN), Effect::Pressed, "HeliBtn"},
      {Form::Helicopter, "the right stick up lifts", padAxis(SDL_CONTROLLER_AXIS_RIGHTY, -1), Effect::Held, "Up"},
      {Form::Helicopter, "LB lowers", padButton(B::SDL_CONTROLLER_BUTTON_LEFTSHOULDER), Effect::Held, "Down"},
      {Form::Helicopter, "the left stick pitches forward", padAxis(SDL_CONTROLLER_AXIS_LEFTY, -1), Effect::Held, "Forward"},
      {Form::Helicopter, "D-pad left: back to the robot", padButton(B::SDL_CONTROLLER_BUTTON_DPAD_LEFT), Effect::Pressed, "RobotBtn"},
      {Form::Hero, "A jumps", padButton(B::SDL_CONTROLLER_BUTTON_A), Effect::Held, "JumpBtn"},
      {Form::Hero, "X punches", padButton(B::SDL_CONTROLLER_BUTTON_X), Effect::Pressed, "PunchBtn"},
      {Form::Hero, "Y kicks", padButton(B::SDL_CONTROLLER_BUTTON_Y), Effect::Pressed, "KickBtn"},
      {Form::Hero, "the left stick walks", padAxis(SDL_CONTROLLER_AXIS_LEFTY, -0.7f), Effect::Pushed, "LeftJoyStick"},
      {Form::Hero, "the right stick looks around", padAxis(SDL_CONTROLLER_AXIS_RIGHTX, 1), Effect::Dragged, "lookAroundTouchPad"},
  };
  std::string error;
  ASSERT_TRUE(test::Xvfb::ensure(error)) << error;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameplayLevel g;
    reach(g, c.form);
    engine::Widget* control = shownControl(c.control);
    ASSERT_TRUE(control) << c.control << " is not shown";

    app::Client client(g.world.engine());
    engine::WindowConfig config;
    config.width = 640;
    config.height = 360;
    config.vsync = false;
    ASSERT_TRUE(client.openWindow(config, error)) << error;
    auto run = [&](int frames) {
      for (int i = 0; i < frames; ++i) {
        client.frame(1.0 / 60.0);
        client.present();
      }
    };
    test::VirtualPad pad;
    ASSERT_EQ(pad.error(), "");
    run(2);
    ASSERT_EQ(client.gamepads(), 1);

    int presses = 0;
    auto* button = dynamic_cast<engine::Button*>(control);
    // Counted only where a tap is expected: a click listener makes a pedal a tap button.
    if (button && c.effect == Effect::Pressed) button->onClick.addListener([&] { ++presses; });
    auto* lever = dynamic_cast<engine::Slider*>(control);
    const float leverBefore = lever ? lever->value() : 0;
    test::TouchPadProbe* probe = nullptr;
    if (auto* look = dynamic_cast<engine::TouchPad*>(control)) {
      probe = engine::GameObject::create("DragProbe")->addComponent<test::TouchPadProbe>();
      probe->pad = look;
    }

    auto hold = [&](bool down) {
      if (c.input.button >= 0) pad.button(c.input.button, down);
      else pad.axis(c.input.axis, down ? c.input.lean : 0);
    };
    hold(true);
    run(3);
    switch (c.effect) {
      case Effect::Held: ASSERT_TRUE(button); EXPECT_TRUE(button->isHeld()) << c.control; break;
      case Effect::Pressed: EXPECT_EQ(presses, 1) << c.control; break;
      case Effect::Pushed: {
        auto* stick = dynamic_cast<engine::Joystick*>(control);
        ASSERT_TRUE(stick);
        const float x = c.input.axis == SDL_CONTROLLER_AXIS_LEFTX ? c.input.lean : 0;
        const float y = c.input.axis == SDL_CONTROLLER_AXIS_LEFTY ? -c.input.lean : 0;
        EXPECT_NEAR(stick->axisX(), x, 0.02f);
        EXPECT_NEAR(stick->axisY(), y, 0.02f);
        break;
      }
      case Effect::Slid: ASSERT_TRUE(lever); EXPECT_GT(lever->value(), leverBefore + 0.03f); break;
      case Effect::Dragged: ASSERT_TRUE(probe); EXPECT_GT(probe->most, 0.0f); break;
    }
    hold(false);
    run(2);
    switch (c.effect) {
      case Effect::Held: EXPECT_FALSE(button->isHeld()) << c.control << " let go"; break;
      case Effect::Pressed: EXPECT_EQ(presses, 1) << c.control << " once, not again on release"; break;
      case Effect::Pushed: EXPECT_FALSE(dynamic_cast<engine::Joystick*>(control)->isHeld()) << "let go"; break;
      default: break;
    }
  }
}

}  // namespace
}  // namespace game::testing
