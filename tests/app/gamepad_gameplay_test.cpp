// The keyboard and a gamepad on the real "Gameplay" level: in each control set (the vehicle
// driving and flying, the robot on foot and in its three forms, the light and the heavy hero on
// foot and in flight) every button shows its key, and the keys and the pad's buttons, triggers
// and sticks press and hold the level's own on-screen controls, and let go of them when released.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <optional>

#include "app/client.hpp"
#include "app/keyboard.hpp"
#include "content/build_list.hpp"
#include "level/game_setup.hpp"
#include "engine/render/window.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/slider.hpp"
#include "tests/app/touch_pad_probe.hpp"
#include "tests/app/virtual_pad.hpp"
#include "tests/app/xvfb.hpp"
#include "player/hero_character.hpp"
#include "tests/level/gameplay_fixture.hpp"

namespace game::testing {
namespace {

enum class Form { Driving, Flying, Robot, Bike, Car, Helicopter, Hero, HeroFlying, Heavy, HeavyFlying };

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
  SDL_Scancode key = SDL_SCANCODE_UNKNOWN;  // a key instead of the pad's input
};
Case keyCase(Form form, const char* what, SDL_Scancode key, Effect effect, const char* control) {
  return {form, what, {}, effect, control, key};
}

engine::Widget* shownControl(const std::string& name) {
  for (engine::Widget* w : engine::Canvas::keyReachableWidgets())
    if (w->handlesPointer() && w->gameObject().name() == name) return w;
  return nullptr;
}

// The level played up to the set: the intro over and the vehicle or hero released.
void reach(GameplayLevel& g, Form form) {
  auto press = [&](const char* name) {
    auto* b = dynamic_cast<engine::Button*>(shownControl(name));
    ASSERT_TRUE(b) << name;
    b->press();
  };
  switch (form) {
    case Form::Driving: case Form::Flying: g.load(1); break;
    case Form::Hero: case Form::HeroFlying: g.load(16); break;  // the light hero
    case Form::Heavy: case Form::HeavyFlying: g.load(17); break;  // the heavy hero, who climbs the wall
    default: g.load(11); break;  // the robot
  }
  g.seconds(10.5);
  switch (form) {
    case Form::Flying: g.hud->OnFlyBtnPressed(); break;
    case Form::Bike: press("BikeBtn"); break;
    case Form::Car: press("CarBtn"); break;
    case Form::Helicopter: press("HeliBtn"); break;
    case Form::HeroFlying: case Form::HeavyFlying: press("HeroFlyBtn"); break;
    default: break;
  }
  g.seconds(form == Form::Bike || form == Form::Car || form == Form::Helicopter ? 5.1 : 0.1);  // the morph
}

// What the window would show on each control: the client's own keyboard names them.
std::vector<std::string> controlsWithoutAKey(app::Keyboard& keys) {
  keys.beforeFrame(0);
  std::vector<std::string> bare;
  for (engine::Widget* w : engine::Canvas::keyReachableWidgets())
    if (dynamic_cast<engine::Button*>(w) && w->handlesPointer() && keys.labelFor(*w).empty())
      bare.push_back(w->gameObject().name());
  return bare;
}

constexpr Form kEveryForm[] = {Form::Driving, Form::Flying, Form::Robot, Form::Bike, Form::Car, Form::Helicopter,
                               Form::Hero, Form::HeroFlying, Form::Heavy, Form::HeavyFlying};
constexpr const char* kFormNames[] = {"driving", "flying", "robot", "bike", "car", "helicopter",
                                      "hero", "hero flying", "heavy hero", "heavy hero flying"};

// Sticks, levers and the look pad go by the movement, lift and look keys; every button shows a key.
TEST(KeysOnTheLevel, EveryButtonOfEveryControlSetShowsAKey) {
  for (Form form : kEveryForm) {
    SCOPED_TRACE(kFormNames[static_cast<int>(form)]);
    GameplayLevel g;
    reach(g, form);
    app::Keyboard keys;
    EXPECT_EQ(controlsWithoutAKey(keys), std::vector<std::string>{});
    // And with a pad: the pad's name of the control that presses it there.
    keys.usePad(true);
    EXPECT_EQ(controlsWithoutAKey(keys), std::vector<std::string>{});
  }
}

// Each case on a fresh level in a window: the input held, what the control does, then let go.
void play(const Case& c) {
  SCOPED_TRACE(c.what);
  std::string error;
  ASSERT_TRUE(test::Xvfb::ensure(error)) << error;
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
  const bool byKey = c.key != SDL_SCANCODE_UNKNOWN;
  std::optional<test::VirtualPad> pad;
  if (!byKey) {
    pad.emplace();
    ASSERT_EQ(pad->error(), "");
  }
  run(2);
  ASSERT_EQ(client.gamepads(), byKey ? 0 : 1);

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
    if (byKey) {
      SDL_Event e{};
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.keysym.scancode = c.key;
      SDL_PushEvent(&e);
    } else if (c.input.button >= 0) {
      pad->button(c.input.button, down);
    } else {
      pad->axis(c.input.axis, down ? c.input.lean : 0);
    }
  };
  hold(true);
  run(3);
  switch (c.effect) {
    case Effect::Held: ASSERT_TRUE(button); EXPECT_TRUE(button->isHeld()) << c.control; break;
    case Effect::Pressed: EXPECT_EQ(presses, 1) << c.control; break;
    case Effect::Pushed: {
      auto* stick = dynamic_cast<engine::Joystick*>(control);
      ASSERT_TRUE(stick);
      // A key pushes all the way (the cases push right), a pad's stick by its lean.
      const float x = byKey ? 1 : c.input.axis == SDL_CONTROLLER_AXIS_LEFTX ? c.input.lean : 0;
      const float y = byKey ? 0 : c.input.axis == SDL_CONTROLLER_AXIS_LEFTY ? -c.input.lean : 0;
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

// The robot levels' own screens: the statement, play, the pause and how-to-play, each outcome.
TEST(KeysOnTheLevel, EveryButtonOfTheRobotLevelsScreensShowsAKey) {
  test::TestWorld world;
  content::registerBuildList(world.engine());
  state::select({.mission = 1, .level = 2});
  world.engine().loadScene("levels");
  world.step();
  auto* setup = engine::findObjectOfType<GameSetup>();
  ASSERT_TRUE(setup);
  app::Keyboard keys;
  auto only = [&](const engine::Ref<engine::GameObject>& dialog) {
    for (auto* d : {&setup->missionStatementDialogue, &setup->pauseDialogue, &setup->howToPlay, &setup->successDialogue,
                    &setup->timeUpDialogue, &setup->crashDialogue, &setup->gameOverDialogue})
      setShown(*d, *d == dialog);
    world.step();
  };
  EXPECT_EQ(controlsWithoutAKey(keys), std::vector<std::string>{}) << "the statement";
  setup->btn_Play();
  world.step();
  EXPECT_EQ(controlsWithoutAKey(keys), std::vector<std::string>{}) << "in play";
  for (auto* d : {&setup->pauseDialogue, &setup->howToPlay, &setup->successDialogue, &setup->timeUpDialogue,
                  &setup->crashDialogue, &setup->gameOverDialogue}) {
    only(*d);
    EXPECT_EQ(controlsWithoutAKey(keys), std::vector<std::string>{}) << (*d)->name();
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
      // Y kicks on foot, so the hero's FLY has L3 (Y still folds the vehicle's wings, above).
      {Form::Heavy, "L3 takes off", padButton(B::SDL_CONTROLLER_BUTTON_LEFTSTICK), Effect::Pressed, "HeroFlyBtn"},
      {Form::HeavyFlying, "RB: the hero's UP", padButton(B::SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), Effect::Pressed, "TakeOffBtn"},
      {Form::HeavyFlying, "A lands", padButton(B::SDL_CONTROLLER_BUTTON_A), Effect::Pressed, "LandBtn"},
  };
  for (const Case& c : cases) play(c);
}

TEST(KeysOnTheLevel, EveryControlSetAnswersItsKeys) {
  const Case cases[] = {
      keyCase(Form::Driving, "W is the gas pedal", SDL_SCANCODE_W, Effect::Held, "GasBtn"),
      keyCase(Form::Driving, "S brakes", SDL_SCANCODE_S, Effect::Held, "BrakeBtn"),
      keyCase(Form::Driving, "A steers left", SDL_SCANCODE_A, Effect::Held, "LeftBtn"),
      keyCase(Form::Driving, "D steers right", SDL_SCANCODE_D, Effect::Held, "RightBtn"),
      keyCase(Form::Driving, "P pauses", SDL_SCANCODE_P, Effect::Pressed, "PauseBtn"),
      keyCase(Form::Driving, "2 opens the second vehicle panel", SDL_SCANCODE_2, Effect::Pressed, "CarTwoBtn"),
      keyCase(Form::Flying, "E climbs", SDL_SCANCODE_E, Effect::Held, "Up"),
      keyCase(Form::Flying, "E slides the lift lever", SDL_SCANCODE_E, Effect::Slid, "LiftLever"),
      keyCase(Form::Flying, "Q descends", SDL_SCANCODE_Q, Effect::Held, "Down"),
      keyCase(Form::Flying, "W flies forward", SDL_SCANCODE_W, Effect::Held, "Forward"),
      keyCase(Form::Flying, "F folds the wings", SDL_SCANCODE_F, Effect::Pressed, "DriveBtn"),
      keyCase(Form::Robot, "D walks right", SDL_SCANCODE_D, Effect::Pushed, "LeftJoyStick"),
      keyCase(Form::Robot, "L fires", SDL_SCANCODE_L, Effect::Pressed, "FireBtn"),
      keyCase(Form::Robot, "5: the bike", SDL_SCANCODE_5, Effect::Pressed, "BikeBtn"),
      keyCase(Form::Robot, "6: the car", SDL_SCANCODE_6, Effect::Pressed, "CarBtn"),
      keyCase(Form::Robot, "7: the helicopter", SDL_SCANCODE_7, Effect::Pressed, "HeliBtn"),
      keyCase(Form::Bike, "L fires from the bike", SDL_SCANCODE_L, Effect::Pressed, "FireBtn"),
      keyCase(Form::Bike, "Tab: back to the robot", SDL_SCANCODE_TAB, Effect::Pressed, "RobotBtn"),
      keyCase(Form::Car, "L fires from the car", SDL_SCANCODE_L, Effect::Pressed, "FireBtn"),
      keyCase(Form::Car, "Tab: back to the robot", SDL_SCANCODE_TAB, Effect::Pressed, "RobotBtn"),
      keyCase(Form::Helicopter, "E lifts", SDL_SCANCODE_E, Effect::Held, "Up"),
      keyCase(Form::Helicopter, "Q lowers", SDL_SCANCODE_Q, Effect::Held, "Down"),
      keyCase(Form::Helicopter, "Tab: back to the robot", SDL_SCANCODE_TAB, Effect::Pressed, "RobotBtn"),
      keyCase(Form::Hero, "Space jumps", SDL_SCANCODE_SPACE, Effect::Held, "JumpBtn"),
      keyCase(Form::Hero, "J punches", SDL_SCANCODE_J, Effect::Pressed, "PunchBtn"),
      keyCase(Form::Hero, "K kicks", SDL_SCANCODE_K, Effect::Pressed, "KickBtn"),
      keyCase(Form::Hero, "F takes off", SDL_SCANCODE_F, Effect::Pressed, "HeroFlyBtn"),
      keyCase(Form::HeroFlying, "E: UP", SDL_SCANCODE_E, Effect::Pressed, "TakeOffBtn"),
      keyCase(Form::HeroFlying, "H lands", SDL_SCANCODE_H, Effect::Pressed, "LandBtn"),
      keyCase(Form::Heavy, "F: the heavy hero takes off", SDL_SCANCODE_F, Effect::Pressed, "HeroFlyBtn"),
      keyCase(Form::Heavy, "D walks right", SDL_SCANCODE_D, Effect::Pushed, "LeftJoyStick"),
      keyCase(Form::HeavyFlying, "E: the heavy hero's UP", SDL_SCANCODE_E, Effect::Pressed, "TakeOffBtn"),
      keyCase(Form::HeavyFlying, "H: he lands", SDL_SCANCODE_H, Effect::Pressed, "LandBtn"),
      keyCase(Form::HeavyFlying, "D turns in flight", SDL_SCANCODE_D, Effect::Pushed, "FlyJoyStick"),
  };
  for (const Case& c : cases) play(c);
}

}  // namespace
}  // namespace game::testing
