/*
 * Registers two scenes whose builder functions run when a scene is loaded, not when it is added.
 * The menu is a canvas over a two-block street, its widgets made by one helper; clicking its
 * button loads build index 1. That index is NextScene only if the engine had no scenes before
 * addMenuScenes ran. playButton() finds the button by object name, so the name there and in the
 * builder must match.
 */
#include "tests/app/menu_scene.hpp"

#include "engine/image/texture.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/street_scene.hpp"

namespace test {
namespace {
using engine::Vec2;

// Parents the object before placing it, so anchor and position are read against the parent. Anchor
// (0.5, 1) with position (0, -90) is the point (640, 630) on a 1280 x 720 canvas, y counting up.
template <class T>
T* widget(engine::Scene& scene, const char* name, engine::Transform& parent, Vec2 anchor, Vec2 position, Vec2 size) {
  engine::GameObject* g = scene.createObject(name);
  g->transform().setParent(&parent, false);
  T* w = g->addComponent<T>();
  engine::rectTransformOf(*g).place(anchor, position, size);
  return w;
}
}  // namespace

void addMenuScenes(engine::Engine& engine) {
  engine.addScene("MainMenu", [](engine::Scene& scene) {
    buildStreetScene(scene, 2);
    engine::GameObject* root = scene.createObject("Canvas");
    root->addComponent<engine::Canvas>();
    engine::rectTransformOf(*root).stretch();

    auto* title = widget<engine::Text>(scene, "Title", root->transform(), {0.5f, 1}, {0, -90}, {900, 100});
    title->text = "Metro Morph";
    title->fontSize = 72;
    title->alignment = engine::TextAnchor::MiddleCenter;
    title->color = engine::Color::white();

    // A checkered badge: a sprite cut from a texture, drawn through the texture path.
    engine::Texture checks(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        checks.setPixel(x, y, (x + y) % 2 ? engine::Color{0.95f, 0.8f, 0.1f, 1} : engine::Color{0.1f, 0.1f, 0.1f, 1});
    auto* badge = widget<engine::Image>(scene, "Badge", root->transform(), {0, 1}, {120, -120}, {128, 128});
    badge->sprite = checks.wholeSprite();

    auto* play = widget<engine::Image>(scene, "PlayButton", root->transform(), {0.5f, 0}, {0, 160}, {320, 110});
    play->color = {0.1f, 0.7f, 0.25f, 1};
    auto* button = play->gameObject().addComponent<engine::Button>();
    // Captures nothing, so the listener can outlive the builder's local pointers.
    button->onClick.addListener([] { engine::SceneManager::loadScene(1); });
    // A child of the button with the button's own size, so the centred text stays in its middle
    // wherever the button is moved.
    auto* label = widget<engine::Text>(scene, "Label", play->transform(), {0.5f, 0.5f}, {0, 0}, {320, 110});
    label->text = "PLAY";
    label->fontSize = 48;
    label->alignment = engine::TextAnchor::MiddleCenter;
  });
  engine.addScene("NextScene", [](engine::Scene& scene) { buildStreetScene(scene, 1); });
}

engine::Button* playButton() {
  engine::GameObject* g = engine::GameObject::find("PlayButton");
  return g ? g->getComponent<engine::Button>() : nullptr;
}

}  // namespace test
