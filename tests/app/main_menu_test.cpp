// The game's own main menu in the window: what a player sees first and the first click.
#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <set>

#include "app/client.hpp"
#include "content/build_list.hpp"
#include "engine/image/texture.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/window.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "tests/app/xvfb.hpp"
#include "tests/support/test_world.hpp"

namespace {

// Drives the client's real frame loop from the first scene to the second, with key and mouse input
// pushed into SDL's own event queue. SetUp needs a display before the window and the build list
// before scene 0; a fatal failure there skips the test body. Pushed events wait until run() steps
// the client, so each press and each release is followed by frames. The world and client last for
// the whole test, so its stages build on each other: the dialog has to be answered before PLAY can
// be clicked.
class MainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(test::Xvfb::ensure(error)) << error;
    content::registerBuildList(world.engine());
    engine::WindowConfig config;
    config.vsync = false;
    ASSERT_TRUE(client.openWindow(config, error)) << error;
    ASSERT_TRUE(world.engine().loadScene(0));
  }

  void run(int frames) {
    for (int i = 0; i < frames; ++i) {
      client.frame(1.0 / 60.0);
      client.present();
    }
  }

  // Dereferences both lookups unchecked, so call it only after SetUp has opened the window.
  engine::Window& window() { return *world.engine().findSystem<engine::RenderSystem>()->window(); }

  // A left click at the middle of a widget's box, as SDL reports one.
  void click(engine::Widget& w) {
    const engine::Vec2 size = window().drawableSize();
    const engine::Vec2 px = engine::Canvas::referenceToWindow(w.screenRect().center(), size);
    const engine::Vec2 scale = window().pixelsPerPoint();
    SDL_Event e{};
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(px.x / scale.x);
    // Canvas pixels count up from the bottom, SDL's points down from the top. At 2 pixels per
    // point in a 1440-pixel-high window, px.y = 320 gives (1440 - 320) / 2 = 560.
    e.button.y = static_cast<int>((size.y - px.y) / scale.y);
    e.type = SDL_MOUSEBUTTONDOWN;
    SDL_PushEvent(&e);
    run(1);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    // Two frames: one handles the release, the next lets a scene load that it asked for take
    // place.
    run(2);
  }

  // Declared before client, which holds on to this world's engine: members are built in this order
  // and destroyed in reverse.
  test::TestWorld world;
  app::Client client{world.engine()};
};

TEST_F(MainMenuTest, StartsOnTheMenuShowsItAndPlayLoadsTheNextScene) {
  run(120);
  ASSERT_EQ(world.engine().activeScene().name(), "MainMenu");

  test::TempDir dir;
  std::string error;
  ASSERT_TRUE(client.saveScreenshot(dir.path() / "menu.png", error)) << error;
  std::ifstream in(dir.path() / "menu.png", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto shot = engine::Texture::decode(bytes, &error);
  ASSERT_TRUE(shot) << error;
  std::set<uint32_t> colours;
  const auto& p = *shot->pixels();
  // Packs red, green and blue into one key and leaves alpha out, so (255, 128, 0) becomes 255 +
  // 128 * 256 = 33023.
  for (size_t i = 0; i + 3 < p.size(); i += 4) colours.insert(p[i] | p[i + 1] << 8 | p[i + 2] << 16);
  EXPECT_GT(colours.size(), 100u) << "a sky, buttons and texts, not a blank window";

  // A first launch asks for consent over the menu; Enter answers the dialog (its OK), and does not
  // press PLAY behind it.
  engine::GameObject* dialog = engine::GameObject::find("ConsentDialog");
  ASSERT_TRUE(dialog && dialog->activeInHierarchy());
  SDL_Event key{};
  key.key.keysym.scancode = SDL_SCANCODE_RETURN;
  key.key.keysym.sym = SDLK_RETURN;
  key.type = SDL_KEYDOWN;
  SDL_PushEvent(&key);
  run(1);
  key.type = SDL_KEYUP;
  SDL_PushEvent(&key);
  run(3);
  EXPECT_EQ(world.engine().activeScene().name(), "MainMenu") << "Enter went through the dialog to PLAY";
  EXPECT_FALSE(dialog->activeInHierarchy());
  EXPECT_EQ(engine::Prefs::getInt("setConsent", 0), 1);

  engine::GameObject* play = engine::GameObject::find("Play");
  ASSERT_TRUE(play);
  auto* button = play->getComponent<engine::Button>();
  ASSERT_TRUE(button);
  ASSERT_EQ(world.engine().system<engine::EventSystem>().buttonAt(button->screenRect().center()), button)
      << "nothing covers the play button";
  click(*button);
  EXPECT_EQ(world.engine().activeScene().buildIndex(), 1) << world.engine().activeScene().name();
}

}  // namespace
