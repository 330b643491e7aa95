// The desktop client in a real window under a private X server.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <set>

#include "app/client.hpp"
#include "engine/image/texture.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/ad_mediation.hpp"
#include "engine/platform/android_bridge.hpp"
#include "engine/render/platform_overlay.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/window.hpp"
#include "engine/ui/canvas.hpp"
#include "tests/app/menu_scene.hpp"
#include "tests/app/street_scene.hpp"
#include "tests/app/xvfb.hpp"
#include "tests/support/test_world.hpp"

namespace {

// A file that does not decode is recorded as a failure and returned as null, so callers still have
// to assert the result before using it.
std::shared_ptr<engine::Texture> readPng(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  auto t = engine::Texture::decode(bytes, &error);
  EXPECT_TRUE(t) << file << ": " << error;
  return t;
}

size_t distinctColours(const engine::Texture& t) {
  std::set<uint32_t> seen;
  const auto& p = *t.pixels();
  // Four bytes make a pixel; the first three are packed into one number and the alpha is left out.
  // Red 10, green 20, blue 30 become 10 + 5120 + 1966080 = 1971210.
  for (size_t i = 0; i + 3 < p.size(); i += 4) seen.insert(p[i] | p[i + 1] << 8 | p[i + 2] << 16);
  return seen.size();
}

// One game in one window: a world whose build list starts with the test menu, and its client.
struct Session {
  // The scenes must be registered before MainMenu can be loaded by name. A fatal assertion cannot
  // be used in a constructor, so the result is kept in opened and each test asserts it first.
  explicit Session(int width = 1280, int height = 720) {
    test::addMenuScenes(world.engine());
    engine::WindowConfig config;
    config.width = width;
    config.height = height;
    // Without vsync the frames do not wait for a display, so long runs finish quickly.
    config.vsync = false;
    std::string error;
    opened = client.openWindow(config, error);
    EXPECT_TRUE(opened) << error;
    world.engine().loadScene("MainMenu");
  }

  // The time step is fixed, so 120 frames are two seconds of game time however fast the machine
  // is.
  void run(int frames) {
    for (int i = 0; i < frames; ++i) {
      client.frame(1.0 / 60.0);
      client.present();
    }
  }

  engine::Window& window() { return *world.engine().findSystem<engine::RenderSystem>()->window(); }
  const std::string& sceneName() { return world.engine().activeScene().name(); }

  // A left click where the window shows this reference-screen point, as SDL reports clicks.
  void clickAt(const engine::Vec2& reference) {
    // The point goes from reference units to pixels and then to window points, the unit SDL
    // reports. Pixels count from the bottom here and SDL counts from the top, hence the flip: at
    // 720 pixels and a scale of 1, a height of 200 becomes y = 520.
    const engine::Vec2 size = window().drawableSize();
    const engine::Vec2 px = engine::Canvas::referenceToWindow(reference, size);
    const engine::Vec2 scale = window().pixelsPerPoint();
    SDL_Event e{};
    e.button.windowID = SDL_GetWindowID(window().sdlWindow());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(px.x / scale.x);
    e.button.y = static_cast<int>((size.y - px.y) / scale.y);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.state = SDL_PRESSED;
    SDL_PushEvent(&e);
    // Press and release get a frame each, so the press has been handled before the release
    // arrives. The same event is then reused with only its type and state changed.
    run(1);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    run(1);
  }

  // A key going down or up, as SDL reports it to the window; one frame runs.
  void key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    // Only the scancode is filled in and the keycode stays 0, so this helper reaches just the code
    // that goes by scancodes.
    e.key.keysym.scancode = code;
    e.key.windowID = SDL_GetWindowID(window().sdlWindow());
    SDL_PushEvent(&e);
    run(1);
  }

  // The world must stay above the client, which is built from its engine. Members are destroyed in
  // reverse order, so the client also goes first.
  test::TestWorld world;
  app::Client client{world.engine()};
  bool opened = false;
};

class ClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A fatal failure in SetUp makes the test framework skip the test body, so no test tries to
    // open a window without a display.
    ASSERT_TRUE(test::Xvfb::ensure(error)) << error;
  }
};

TEST_F(ClientTest, MenuDrawsItsSceneAndWidgetsAndAClickOnPlayLoadsTheNextScene) {
  Session game;
  ASSERT_TRUE(game.opened);
  // Two seconds pass without input, and the menu must still be the active scene.
  game.run(120);
  ASSERT_EQ(game.sceneName(), "MainMenu");

  test::TempDir dir;
  // Nothing here creates the "shots" folder, so the save has to make it.
  const auto file = dir.path() / "shots" / "menu.png";
  std::string error;
  ASSERT_TRUE(game.client.saveScreenshot(file, error)) << error;
  auto shot = readPng(file);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), 1280);
  EXPECT_EQ(shot->height(), 720);
  EXPECT_GT(distinctColours(*shot), 200u) << "a street, a sky and text give many colours";

  // The play button is drawn where the hit test looks for it: its green face inside its box.
  engine::Button* play = test::playButton();
  ASSERT_TRUE(play);
  const engine::Rect r = play->screenRect();
  // A point 12 units inside the corner falls on the button's face and not on its edge. The
  // conversion uses the window's real size, so the sample also checks that drawing and layout
  // agree.
  const engine::Vec2 face = engine::Canvas::referenceToWindow({r.x + 12, r.y + 12}, {1280, 720});
  const engine::Color c = shot->getPixel(static_cast<int>(face.x), static_cast<int>(face.y));
  EXPECT_NEAR(c.r, 0.1f, 0.05f);
  EXPECT_NEAR(c.g, 0.7f, 0.05f);
  EXPECT_NEAR(c.b, 0.25f, 0.05f);

  game.clickAt(r.center());
  game.run(1);
  EXPECT_EQ(game.sceneName(), "NextScene");
}

// The reference screen is fitted into windows of any shape; a click lands on the button in each,
// and one just beside it does nothing.
TEST_F(ClientTest, ClicksFindThePlayButtonInWindowsOfOtherShapes) {
  struct Case {
    int width, height;
  };
  // The shapes are 4:3, a very wide 8:3, and 16:9 at half the default size, so both the fitting
  // and the scaling are exercised.
  for (const Case& c : {Case{960, 720}, Case{1600, 600}, Case{640, 360}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    Session game(c.width, c.height);
    ASSERT_TRUE(game.opened);
    game.run(2);
    engine::Button* play = test::playButton();
    ASSERT_TRUE(play);
    const engine::Rect r = play->screenRect();
    // The miss has to come first, because a hit leaves the menu.
    game.clickAt({r.x - 20, r.center().y});
    game.run(1);
    EXPECT_EQ(game.sceneName(), "MainMenu");
    // Close to the corner on purpose: a small error in scale or offset would miss here, while a
    // click in the centre would forgive it.
    game.clickAt({r.x + 8, r.y + 8});
    game.run(1);
    EXPECT_EQ(game.sceneName(), "NextScene");
  }
}

}  // namespace

namespace {

// The window's size in the unit the overlay lays itself out in: 2560 pixels at 2 pixels per point
// are 1280 points.
engine::Vec2 windowPoints(Session& game) {
  const engine::Vec2 size = game.window().drawableSize(), scale = game.window().pixelsPerPoint();
  return {size.x / scale.x, size.y / scale.y};
}

// A click at a point given in window points (as the overlay lays itself out).
void clickAtPoints(Session& game, const engine::Vec2& points) {
  // Points count from the top and pixels from the bottom, so y is flipped. The result goes on to
  // reference units because that is what clickAt takes; clickAt then turns it back into the same
  // spot in the window.
  const engine::Vec2 scale = game.window().pixelsPerPoint();
  const engine::Vec2 px{points.x * scale.x, game.window().drawableSize().y - points.y * scale.y};
  game.clickAt(engine::Canvas::windowToReference(px, game.window().drawableSize()));
}

TEST_F(ClientTest, AnInterstitialCoversTheGameUntilItsCloseButtonIsPressed) {
  // The panel state is static and outlives a Session. It is cleared before and after, so that a
  // panel left by one test cannot take the presses of another.
  engine::AdMediation::resetStatics();
  Session game;
  ASSERT_TRUE(game.opened);
  game.run(2);
  engine::AdMediation::showInterstitial(1);
  game.run(1);
  std::string error;
  test::TempDir dir;
  ASSERT_TRUE(game.client.saveScreenshot(dir.path() / "ad.png", error)) << error;
  auto shot = readPng(dir.path() / "ad.png");
  ASSERT_TRUE(shot);
  // Rows count from the bottom, so this is the lower left corner, where the street would show if
  // the panel did not cover the whole window.
  const engine::Color corner = shot->getPixel(5, 5);
  EXPECT_LT(corner.r + corner.g + corner.b, 0.5f) << "the panel's dark face, not the street";

  const engine::Rect play = test::playButton()->screenRect();
  // Aimed at PLAY under the panel: a press that leaked through would load the next scene.
  game.clickAt(play.center());
  game.run(1);
  EXPECT_EQ(game.sceneName(), "MainMenu") << "the panel took the press";
  EXPECT_EQ(engine::AdMediation::panel().kind, engine::AdPanelKind::Interstitial);

  // The position comes from the overlay's own layout, so the test follows the button if it moves.
  clickAtPoints(game, engine::PlatformOverlay::layout(windowPoints(game)).panelClose.centre());
  EXPECT_EQ(engine::AdMediation::panel().kind, engine::AdPanelKind::None);
  // The very click that did nothing before now works, which shows that the panel was what held it
  // back.
  game.clickAt(play.center());
  game.run(1);
  EXPECT_EQ(game.sceneName(), "NextScene");
  engine::AdMediation::resetStatics();
}

TEST_F(ClientTest, TheExitDialogShowsItsKeysAndClosesOnNoAndTheBackKeyButNotOnEnter) {
  engine::NativeDialogs::resetStatics();
  Session game;
  ASSERT_TRUE(game.opened);
  game.run(1);
  engine::NativeDialogs::showExitDialog();
  // Gives PLAY the Enter key, so that an Enter leaking past the dialog would change the scene.
  // Without a shortcut the check on the scene would prove nothing.
  test::playButton()->shortcut = engine::KeyCode::Return;
  game.key(SDL_SCANCODE_RETURN, true);
  game.key(SDL_SCANCODE_RETURN, false);
  game.run(1);
  EXPECT_EQ(game.sceneName(), "MainMenu") << "Enter did not press PLAY under the dialog";
  EXPECT_TRUE(engine::NativeDialogs::exitDialogShowing()) << "nor did it answer the dialog";
  EXPECT_FALSE(game.world.engine().quitRequested());
  // Yes and No show their keys' badges, dark in the buttons' top-right corners.
  {
    const auto l = engine::PlatformOverlay::layout(windowPoints(game));
    std::string error;
    test::TempDir dir;
    ASSERT_TRUE(game.client.saveScreenshot(dir.path() / "exit.png", error)) << error;
    auto shot = readPng(dir.path() / "exit.png");
    ASSERT_TRUE(shot);
    const float px = game.window().pixelsPerPoint().x;
    const int height = game.window().drawableSize().y;
    for (const auto& b : {l.dialogYes, l.dialogNo}) {
      int dark = 0;
      // Scans a square of 16 by 16 points, 2 points in from the button's top right corner. Each
      // dark sample adds 1, so more than 40 of the 256 must be dark.
      for (float y = b.min.y + 2; y < b.min.y + 18; ++y)
        for (float x = b.max.x - 18; x < b.max.x - 2; ++x) {
          // The picture's rows count from the bottom.
          const engine::Color c = shot->getPixel(static_cast<int>(x * px), height - 1 - static_cast<int>(y * px));
          dark += c.r + c.g + c.b < 0.6f;
        }
      EXPECT_GT(dark, 40) << "a badge at " << b.max.x;
    }
  }
  game.key(SDL_SCANCODE_N, true);
  game.key(SDL_SCANCODE_N, false);
  EXPECT_FALSE(engine::NativeDialogs::exitDialogShowing()) << "N is No";
  EXPECT_FALSE(engine::Input::getKey(engine::KeyCode::N)) << "the game did not see it";
  EXPECT_FALSE(game.world.engine().quitRequested());
  engine::NativeDialogs::showExitDialog();

  // The checks come while the key is still down, when getKey would be true had the press reached
  // the game.
  game.key(SDL_SCANCODE_ESCAPE, true);
  EXPECT_FALSE(engine::NativeDialogs::exitDialogShowing());
  EXPECT_FALSE(engine::Input::getKey(engine::KeyCode::Escape)) << "the game did not see the back key";
  game.key(SDL_SCANCODE_ESCAPE, false);

  // Opened again to try the third way out, a mouse click on No. Closing must not ask to quit,
  // whichever way was used.
  engine::NativeDialogs::showExitDialog();
  const auto l = engine::PlatformOverlay::layout(windowPoints(game));
  clickAtPoints(game, l.dialogNo.centre());
  EXPECT_FALSE(engine::NativeDialogs::exitDialogShowing());
  EXPECT_FALSE(game.world.engine().quitRequested());

  engine::NativeDialogs::resetStatics();
}

TEST_F(ClientTest, TheExitDialogQuitsOnYesByItsButtonOrItsKey) {
  for (const bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "Y" : "the Yes button");
    engine::NativeDialogs::resetStatics();
    // Each round needs its own engine: the quit asked for in the first would otherwise satisfy the
    // check in the second.
    Session game;
    ASSERT_TRUE(game.opened);
    game.run(1);
    engine::NativeDialogs::showExitDialog();
    if (byKey) {
      game.key(SDL_SCANCODE_Y, true);
      game.key(SDL_SCANCODE_Y, false);
    } else {
      clickAtPoints(game, engine::PlatformOverlay::layout(windowPoints(game)).dialogYes.centre());
    }
    EXPECT_FALSE(engine::NativeDialogs::exitDialogShowing());
    EXPECT_TRUE(game.world.engine().quitRequested());
  }
  engine::NativeDialogs::resetStatics();
}

// An ad panel takes every key from the screen under it. The phone's back key closes an
// interstitial as the close button does; a rewarded video plays on to earn its reward.
TEST_F(ClientTest, AnAdPanelTakesTheKeysAndTheBackKeyClosesAnInterstitialButNotARewardedVideo) {
  struct Case {
    const char* name;
    void (*show)(int placement);
    // The panel expected after the back key goes down: None means it closed, RewardedVideo means
    // it plays on.
    engine::AdPanelKind after;
  };
  const Case cases[] = {
      {"interstitial", &engine::AdMediation::showInterstitial, engine::AdPanelKind::None},
      {"rewarded video", &engine::AdMediation::showRewardedVideo, engine::AdPanelKind::RewardedVideo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::AdMediation::resetStatics();
    Session game;
    ASSERT_TRUE(game.opened);
    game.run(2);
    int rewards = 0;
    engine::AdMediation::subscribeRewardedVideoCompleted([&] { ++rewards; });
    test::playButton()->shortcut = engine::KeyCode::Return;
    c.show(2);
    game.run(1);
    game.key(SDL_SCANCODE_RETURN, true);
    game.key(SDL_SCANCODE_RETURN, false);
    game.run(1);
    EXPECT_EQ(game.sceneName(), "MainMenu") << "Enter did not press PLAY under the ad";
    game.key(SDL_SCANCODE_ESCAPE, true);
    // Read before the key is released, so it is the press itself that closes the interstitial.
    EXPECT_EQ(engine::AdMediation::panel().kind, c.after);
    EXPECT_EQ(rewards, 0) << "the back key earns no reward";
    EXPECT_FALSE(engine::Input::getKey(engine::KeyCode::Escape)) << "the screen under the ad did not see the back key";
    game.key(SDL_SCANCODE_ESCAPE, false);
    // key() has run just the one frame that delivers the release, so a leaked release would be
    // visible at this moment and gone a frame later.
    EXPECT_FALSE(engine::Input::getKeyUp(engine::KeyCode::Escape)) << "nor its release";
    // One more frame gives a late reaction to the back key the chance to show itself as a scene
    // change.
    game.run(1);
    EXPECT_EQ(game.sceneName(), "MainMenu");
  }
  engine::AdMediation::resetStatics();
}

}  // namespace
