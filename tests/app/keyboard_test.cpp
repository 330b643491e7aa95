// The keyboard reaches the same controls a finger does.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <set>

#include "app/client.hpp"
#include "app/keyboard.hpp"
#include "engine/render/window.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/slider.hpp"
#include "tests/app/xvfb.hpp"
#include "tests/support/test_world.hpp"

namespace {

struct Hud : engine::Component {
  int paused = 0;
  void PauseGame() { ++paused; }
  const engine::Operations& operations() const override {
    static const engine::Operations t = engine::Operations(Component::operations()).add("PauseGame", &Hud::PauseGame);
    return t;
  }
};

// A press-and-hold control of the game's kind: a widget that takes pointers and is not a button.
struct Pedal : engine::Widget {
  bool down = false;
  int presses = 0;
  bool handlesPointer() const override { return true; }
  void onPointerDown(const engine::PointerEvent&) override {
    down = true;
    ++presses;
  }
  void onPointerUp(const engine::PointerEvent&) override { down = false; }
};

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(test::Xvfb::ensure(error)) << error;
    world.engine().addScene("Hud", [this](engine::Scene& s) {
      engine::GameObject* canvas = s.createObject("Canvas");
      canvas->addComponent<engine::Canvas>();
      hud = canvas->addComponent<Hud>();
      auto add = [&](const char* name, engine::Vec2 at) {
        engine::GameObject* g = s.createObject(name);
        g->transform().setParent(&canvas->transform(), false);
        engine::rectTransformOf(*g).place({0.5f, 0.5f}, at, {120, 120});
        return g;
      };
      pause = add("PauseBtn", {-400, 0})->addComponent<engine::Button>();
      pause->onClick.addCall(hud, "PauseGame");
      pedal = add("GasBtn", {0, 0})->addComponent<Pedal>();
      brake = add("BrakeBtn", {150, 0})->addComponent<engine::Button>();  // a pedal as the car package builds it
      stick = add("MoveStick", {400, 0})->addComponent<engine::Joystick>();
      lever = add("LiftLever", {0, -250})->addComponent<engine::Slider>();
      lever->direction = engine::RangeWidget::Direction::BottomToTop;
      lever->setValueWithoutNotify(0.5f);
    });
    engine::WindowConfig config;
    config.vsync = false;
    ASSERT_TRUE(client.openWindow(config, error)) << error;
    world.engine().loadScene("Hud");
    run(2);
  }

  void run(int frames) {
    for (int i = 0; i < frames; ++i) {
      client.frame(1.0 / 60.0);
      client.present();
    }
  }

  void key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
    run(1);
  }

  test::TestWorld world;
  app::Client client{world.engine()};
  Hud* hud = nullptr;
  engine::Button* pause = nullptr;
  Pedal* pedal = nullptr;
  engine::Button* brake = nullptr;
  engine::Joystick* stick = nullptr;
  engine::Slider* lever = nullptr;
};

TEST_F(KeyboardTest, AButtonWiredToAnActionTakesItsKey) {
  app::Keyboard labels;
  EXPECT_EQ(pause->shortcut, engine::KeyCode::P);
  EXPECT_EQ(labels.labelFor(*pause), "P");
  key(SDL_SCANCODE_P, true);
  key(SDL_SCANCODE_P, false);
  EXPECT_EQ(hud->paused, 1);
  key(SDL_SCANCODE_O, true);
  key(SDL_SCANCODE_O, false);
  EXPECT_EQ(hud->paused, 1) << "other keys leave it alone";
}

TEST_F(KeyboardTest, MovementKeysHoldThePedalAndPushTheStickUntilReleased) {
  app::Keyboard labels;
  EXPECT_EQ(labels.labelFor(*pedal), "W");
  key(SDL_SCANCODE_W, true);
  run(3);
  EXPECT_TRUE(pedal->down);
  EXPECT_EQ(pedal->presses, 1) << "held, not pressed again every frame";
  EXPECT_FLOAT_EQ(stick->axisY(), 1.0f);
  key(SDL_SCANCODE_D, true);
  EXPECT_GT(stick->axisX(), 0.5f);
  key(SDL_SCANCODE_W, false);
  EXPECT_FALSE(pedal->down);
  key(SDL_SCANCODE_D, false);
  run(1);
  EXPECT_FLOAT_EQ(stick->axisX(), 0.0f);
  EXPECT_FLOAT_EQ(stick->axisY(), 0.0f);
  EXPECT_FALSE(stick->isHeld());

  // A plain button with nothing to click is a pedal too: held while its key is.
  EXPECT_EQ(labels.labelFor(*brake), "S");
  key(SDL_SCANCODE_S, true);
  run(1);
  EXPECT_TRUE(brake->isHeld());
  key(SDL_SCANCODE_S, false);
  EXPECT_FALSE(brake->isHeld());
}

TEST_F(KeyboardTest, LiftKeysSlideTheLeverWithinItsRange) {
  key(SDL_SCANCODE_E, true);
  run(15);  // a quarter second of sixtieths
  key(SDL_SCANCODE_E, false);
  EXPECT_NEAR(lever->value(), 0.5f + 16.0f / 60, 0.02f);
  key(SDL_SCANCODE_Q, true);
  run(90);
  key(SDL_SCANCODE_Q, false);
  EXPECT_FLOAT_EQ(lever->value(), 0.0f) << "held past the bottom, it stays at the bottom";
}

TEST(KeyboardHelp, ListsEveryTapActionOnce) {
  const auto lines = app::helpLines();
  for (const app::KeyAction& a : app::keyActions()) {
    if (a.operations.empty()) continue;
    const std::string line = app::keyName(a.key) + ": " + a.help;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
  }
  // No two actions share a key.
  std::set<engine::KeyCode> keys;
  for (const app::KeyAction& a : app::keyActions()) EXPECT_TRUE(keys.insert(a.key).second) << app::keyName(a.key);
}

}  // namespace
