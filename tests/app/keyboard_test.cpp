// The keyboard reaches the same controls a finger does, and its key list (F1) shows them all.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>

#include "app/client.hpp"
#include "app/help_overlay.hpp"
#include "app/keyboard.hpp"
#include "engine/platform/ad_mediation.hpp"
#include "engine/render/platform_overlay.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/render/window.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/slider.hpp"
#include "tests/app/touch_pad_probe.hpp"
#include "tests/app/virtual_pad.hpp"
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

  // One frame, read before it is shown.
  engine::Pixels frame() {
    client.frame(1.0 / 60.0);
    const engine::Vec2 size = world.engine().system<engine::RenderSystem>().window()->drawableSize();
    engine::Pixels p = engine::readFramebuffer(static_cast<int>(size.x), static_cast<int>(size.y));
    client.present();
    return p;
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

// A pad on SDL's virtual joystick, plugged in while the game runs: its buttons, trigger and stick
// reach the same controls the keys do, its glyphs show while it was used last, and pulling it out
// lets go of what it held.
TEST_F(KeyboardTest, AGamepadPressesTheControlsTheKeysDo) {
  test::VirtualPad pad;
  ASSERT_EQ(pad.error(), "");
  run(2);
  ASSERT_EQ(client.gamepads(), 1);
  auto button = [&](SDL_GameControllerButton b, bool down) {
    pad.button(b, down);
    run(1);
  };
  auto axis = [&](SDL_GameControllerAxis a, float value) {
    pad.axis(a, value);
    run(1);
  };

  button(SDL_CONTROLLER_BUTTON_START, true);
  button(SDL_CONTROLLER_BUTTON_START, false);
  EXPECT_EQ(hud->paused, 1) << "Start is the pause key";

  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
  run(2);
  EXPECT_TRUE(pedal->down) << "the right trigger holds the gas pedal";
  EXPECT_EQ(pedal->presses, 1);
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  EXPECT_FALSE(pedal->down);

  // The stick leans the on-screen stick by as much as it leans (SDL's y grows downwards).
  axis(SDL_CONTROLLER_AXIS_LEFTX, 0.4f);
  axis(SDL_CONTROLLER_AXIS_LEFTY, -0.3f);
  run(1);
  EXPECT_NEAR(stick->axisX(), 0.4f, 0.02f);
  EXPECT_NEAR(stick->axisY(), 0.3f, 0.02f);

  // Glyphs follow the device used last.
  app::Keyboard& shown = *client.keyboard();
  EXPECT_EQ(shown.labelFor(*pause), "Start");
  EXPECT_EQ(shown.labelFor(*pedal), "RT");
  key(SDL_SCANCODE_O, true);
  key(SDL_SCANCODE_O, false);
  EXPECT_EQ(shown.labelFor(*pause), "P");

  // Pulled out while the trigger is held: the pedal is let go and the stick comes back.
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
  EXPECT_TRUE(pedal->down);
  ASSERT_TRUE(pad.unplug()) << SDL_GetError();
  run(2);
  EXPECT_EQ(client.gamepads(), 0);
  EXPECT_FALSE(pedal->down);
  EXPECT_FLOAT_EQ(stick->axisX(), 0.0f);
}

struct Shape {
  const char* name;
  engine::Vec2 window;
  bool banner;
};

// The right stick: it aims the rifle's crosshair while that shows (and keeps it on the screen),
// else drags the look pad, else scrolls a list; it never does two of these at once.
TEST_F(KeyboardTest, ThePadsRightStickAimsElseLooksElseScrolls) {
  auto add = [&](const char* name, engine::Vec2 at, engine::Vec2 size) {
    engine::GameObject* g = engine::GameObject::create(name);
    g->transform().setParent(&hud->transform(), false);
    engine::rectTransformOf(*g).place({0.5f, 0.5f}, at, size);
    return g;
  };
  engine::GameObject* cross = add("CrossHair", {0, 100}, {36, 36});
  cross->addComponent<engine::Image>();
  auto* look = add("LookPad", {-300, 250}, {300, 150})->addComponent<engine::TouchPad>();
  auto* probe = engine::GameObject::create("Probe")->addComponent<test::TouchPadProbe>();
  probe->pad = look;
  engine::GameObject* view = add("IconView", {300, 250}, {300, 60});
  engine::GameObject* row = engine::GameObject::create("IconRow");
  row->transform().setParent(&view->transform(), false);
  engine::rectTransformOf(*row).place({0, 1}, {0, 0}, {900, 60});
  auto* bar = add("IconBar", {300, 200}, {300, 8})->addComponent<engine::Scrollbar>();
  auto* list = view->addComponent<engine::ScrollRect>();
  list->content = row;
  list->horizontalScrollbar = bar;

  test::VirtualPad pad;
  ASSERT_EQ(pad.error(), "");
  run(2);
  auto lean = [&](float x) {
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, x);
    run(1);
  };
  const float start = engine::rectTransformOf(*cross).screenPoint().x;
  lean(1);
  run(9);  // ten frames at full lean
  EXPECT_NEAR(engine::rectTransformOf(*cross).screenPoint().x - start, app::Keyboard::kLookSpeed * 10 / 60, 2);
  EXPECT_EQ(probe->most, 0.0f) << "aiming leaves the look pad alone";
  EXPECT_EQ(bar->value(), 0.0f);
  run(120);
  EXPECT_FLOAT_EQ(engine::rectTransformOf(*cross).screenPoint().x, engine::kReferenceScreen.x) << "it stays on the screen";

  cross->setActive(false);
  run(2);
  EXPECT_GT(probe->most, 0.0f) << "without the crosshair the stick looks around";
  EXPECT_EQ(bar->value(), 0.0f);

  look->gameObject().setActive(false);
  run(10);
  EXPECT_GT(bar->value(), 0.1f) << "without a look pad it scrolls the row towards its right end";
  lean(0);
  const float rest = bar->value();
  run(5);
  EXPECT_FLOAT_EQ(bar->value(), rest) << "centred, it stops";
}

// The F1 key list: whole, readable and clear of the ad banner in windows of every shape.
TEST_F(KeyboardTest, TheKeyListFitsWholeAboveTheBannerInWindowsOfEveryShape) {
  engine::UiRenderer& ui = *world.engine().system<engine::RenderSystem>().uiRenderer();
  const app::MeasureText measure = [&ui](float size, const std::string& text, bool bold) {
    return ui.measure(size, text, bold);
  };
  const std::vector<std::string> lines = app::helpLines();
  const Shape shapes[] = {
      {"720p with the banner", {1280, 720}, true}, {"720p", {1280, 720}, false},
      {"1080p with the banner", {1920, 1080}, true}, {"4:3 with the banner", {1024, 768}, true},
      {"small with the banner", {800, 600}, true}, {"smallest window", {320, 180}, true},
      {"ultrawide with the banner", {2560, 1080}, true}, {"tall with the banner", {1280, 1024}, true},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name);
    const float bottom = s.banner ? engine::PlatformOverlay::layout(s.window).banner.min.y : s.window.y;
    const app::HelpLayout l = app::layOutHelp(s.window, bottom, lines, measure);
    if (s.window.x >= 800) {
      EXPECT_TRUE(l.fits);
      EXPECT_GE(l.lineSize, 11.0f) << "readable";
    }
    // The panel is inside the window and above the banner, even where the type had to shrink.
    EXPECT_GE(l.min.x, 0);
    EXPECT_GE(l.min.y, 0);
    EXPECT_LE(l.max.x, s.window.x);
    if (l.fits) {
      EXPECT_LE(l.max.y, bottom);
    }
    // Every line lies whole in the panel, and no line runs into the next column.
    ASSERT_EQ(l.lines.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      const engine::Vec2 extent = measure(l.lineSize, lines[i], false);
      const engine::Vec2 a = l.lines[i], b = a + extent;
      EXPECT_LE(extent.x, l.columnWidth) << lines[i];
      if (!l.fits) continue;
      EXPECT_TRUE(a.x >= l.min.x && a.y >= l.min.y && b.x <= l.max.x && b.y <= l.max.y) << lines[i];
      for (size_t j = 0; j < lines.size(); ++j)
        if (l.lines[j].x > a.x) {
          EXPECT_LT(b.x, l.lines[j].x) << lines[i] << " runs into " << lines[j];
        }
    }
    const engine::Vec2 title = l.title + measure(l.titleSize, "Keys", true);
    EXPECT_LT(title.y, l.lines.front().y) << "the title is above the first line";
  }
}

// Over everything else on the screen: a bright widget under it does not show through.
TEST_F(KeyboardTest, TheKeyListCoversTheButtonsAndLeavesTheBannerWhole) {
  engine::GameObject* backdrop = engine::GameObject::create("Backdrop");
  backdrop->transform().setParent(&hud->transform(), false);
  engine::rectTransformOf(*backdrop).place({0.5f, 0.5f}, {0, 0}, {1280, 720});
  backdrop->addComponent<engine::Image>()->color = {1, 0, 0, 1};
  engine::AdMediation::showBanner(1);
  run(1);
  const engine::Vec2 w = world.engine().system<engine::RenderSystem>().window()->drawableSize();
  const float bottom = app::helpBottom(w);
  engine::UiRenderer& ui = *world.engine().system<engine::RenderSystem>().uiRenderer();
  const app::HelpLayout l = app::layOutHelp(w, bottom, app::helpLines(),
                                            [&ui](float size, const std::string& text, bool bold) {
                                              return ui.measure(size, text, bold);
                                            });
  ASSERT_TRUE(l.fits);
  auto at = [](const engine::Pixels& p, engine::Vec2 point) {
    const size_t i = (static_cast<size_t>(point.y) * static_cast<size_t>(p.width) + static_cast<size_t>(point.x)) * 4;
    return std::array<int, 3>{p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]};
  };
  // Inside the panel's margin, left of the first line, halfway down: no text there.
  const engine::Vec2 inPanel{l.min.x + (l.lines.front().x - l.min.x) * 0.5f, (l.min.y + l.max.y) * 0.5f};
  const engine::Vec2 inBanner{w.x * 0.1f, (bottom + w.y) * 0.5f};

  const engine::Pixels closed = frame();
  EXPECT_GT(at(closed, inPanel)[0], 200) << "the red button is there while the list is closed";
  const auto banner = at(closed, inBanner);
  EXPECT_GT(banner[0], 200);
  EXPECT_GT(banner[1], 200) << "the banner's light strip";

  key(SDL_SCANCODE_F1, true);
  key(SDL_SCANCODE_F1, false);
  const engine::Pixels open = frame();
  const auto panel = at(open, inPanel);
  EXPECT_LT(panel[0], 20) << "nothing of the button shows through the list";
  EXPECT_LT(panel[1], 20);
  EXPECT_EQ(at(open, inBanner), banner) << "the list leaves the banner as it was";

  key(SDL_SCANCODE_F1, true);
  key(SDL_SCANCODE_F1, false);
  EXPECT_GT(at(frame(), inPanel)[0], 200) << "F1 again hides it";
  engine::AdMediation::hideBanner();
}

// The names come from the X server's keymap as it is now: switched to a French layout while the
// game runs, the pedal's badge and the key list name the keys as that keyboard shows them, and
// the keys still work by their place.
TEST_F(KeyboardTest, KeyNamesFollowTheLayoutTheServerHasNow) {
  const std::string layout = "setxkbmap -display " + test::Xvfb::display() + " ";
  // The server is the whole program's: it gets its US layout back however the test ends.
  struct Restore {
    std::string command;
    ~Restore() { (void)std::system(command.c_str()); }
  } restore{layout + "us"};
  ASSERT_EQ(std::system((layout + "fr").c_str()), 0) << "setxkbmap (x11-xkb-utils) switches the layout";
  run(3);  // the server tells the window its keymap changed
  app::Keyboard& shown = *client.keyboard();
  EXPECT_EQ(shown.labelFor(*pedal), "Z");
  const auto lines = app::helpLines([&](engine::KeyCode k) { return shown.nameOf(k); });
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Z Q S D or the arrows: move (and push the on-screen stick)"), 1);
  key(SDL_SCANCODE_W, true);
  run(1);
  EXPECT_TRUE(pedal->down) << "the key in W's place still holds the gas pedal";
  key(SDL_SCANCODE_W, false);
  ASSERT_EQ(std::system(restore.command.c_str()), 0);
  run(3);
  EXPECT_EQ(shown.labelFor(*pedal), "W");
}

TEST(KeyboardHelp, ListsEveryTapActionOnce) {
  const auto lines = app::helpLines();
  for (const app::KeyAction& a : app::keyActions()) {
    if (a.operations.empty()) continue;
    const std::string line = app::keyName(a.key) + " (pad " + app::padName(a.pad.front()) + "): " + a.help;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
  }
  // No two actions share a key.
  std::set<engine::KeyCode> keys;
  for (const app::KeyAction& a : app::keyActions()) EXPECT_TRUE(keys.insert(a.key).second) << app::keyName(a.key);
}

}  // namespace

// The list names keys as the player's layout has them, as the buttons do: on a French keyboard
// the key in W's place is Z and the one in A's place is Q.
TEST(KeyboardHelp, NamesTheKeysAsTheLayoutHasThem) {
  const auto french = [](engine::KeyCode k) {
    switch (k) {
      case engine::KeyCode::W: return std::string("Z");
      case engine::KeyCode::Z: return std::string("W");
      case engine::KeyCode::A: return std::string("Q");
      case engine::KeyCode::Q: return std::string("A");
      case engine::KeyCode::M: return std::string(",");
      default: return app::keyName(k);
    }
  };
  const auto lines = app::helpLines(french);
  auto has = [&](const std::string& line) { return std::count(lines.begin(), lines.end(), line) == 1; };
  EXPECT_TRUE(has("Z Q S D or the arrows: move (and push the on-screen stick)"));
  EXPECT_TRUE(has("A (pad LB): descend (in flight): the down button and the lift lever"));
  EXPECT_TRUE(has("W (pad R3): zoom"));
  EXPECT_TRUE(has(", (pad Back): back to the menu"));
  EXPECT_FALSE(has("M (pad Back): back to the menu"));
}
