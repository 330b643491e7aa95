/*
 * Puts together the parts that menu scenes share, using the widget kit for the boxes, labels and
 * images. A function that takes a parent or canvas builds its objects under it and returns the
 * object or text the caller still has to work with. Loading overlays and offer panels come back
 * inactive and wait to be activated. A lock overlay copies its button's size and caption once, so
 * the button needs both before the lock is added.
 */
#include "content/menu_pieces.hpp"

#include "engine/graphics/camera.hpp"

namespace content::menu_pieces {

using engine::Color;
using engine::GameObject;
using engine::Text;
using engine::Vec2;
using namespace widgets;

GameObject* camera(engine::Scene& scene, Color background) {
  GameObject* cam = scene.createObject("Main Camera");
  cam->setTag("MainCamera");
  auto* c = cam->addComponent<engine::Camera>();
  c->backgroundColor = background;
  cam->transform().setPosition({0, 1.5f, -6});
  return cam;
}

// c is dereferenced here, so it must not be null.
GameObject* of(engine::Component* c) { return &c->gameObject(); }

// No earlier clip of the same name is looked for, so each call creates and adds one again.
engine::AudioClipPtr sound(const std::string& name, float seconds) {
  auto clip = engine::AudioClip::silent(name, seconds);
  engine::AudioClip::add(clip);
  return clip;
}

engine::AudioClipPtr clickSound() { return sound("ui_click", 0.08f); }

GameObject* lockOverlay(GameObject* button, const std::string& name) {
  const engine::Vec2 size = engine::rectTransformOf(*button).sizeDelta;
  GameObject* lock = box(button, name, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0.06f, 0.07f, 0.1f, 0.92f});
  engine::rectTransformOf(*lock).stretch();
  // The dimmed face hides the button's dark caption, so the lock says it again in light grey,
  // right over it, beside a padlock: a locked tile still tells what it opens.
  std::string caption;
  // Used when the button has no "Text" child; the caption then stays empty.
  float fontSize = 24;
  if (engine::Transform* t = button->transform().find("Text"))
    if (auto* text = t->gameObject().getComponent<Text>()) {
      caption = text->text;
      fontSize = text->fontSize;
    }
  // A tall tile has room for the padlock above its caption, a flat button only at its left end. A
  // 240 x 240 tile puts it at {0, 60}, a 260 x 70 button at {-104, 4}.
  const bool tall = size.y >= 150;
  const engine::Vec2 padlockAt = tall ? engine::Vec2{0, size.y * 0.25f} : engine::Vec2{-size.x * 0.5f + 26, 4};
  GameObject* padlock = widget(lock, "Padlock", {0.5f, 0.5f}, padlockAt, {28, 36});
  const Color steel{0.85f, 0.85f, 0.9f, 1};
  image(padlock, "ShackleLeft", {0.5f, 1}, {-9, -2}, {4, 16}, steel);
  image(padlock, "ShackleRight", {0.5f, 1}, {9, -2}, {4, 16}, steel);
  image(padlock, "ShackleTop", {0.5f, 1}, {0, -2}, {22, 4}, steel);
  image(padlock, "Body", {0.5f, 0}, {0, 0}, {28, 22}, {0.95f, 0.75f, 0.25f, 1});
  image(padlock, "Keyhole", {0.5f, 0}, {0, 7}, {4, 9}, {0.15f, 0.1f, 0.05f, 1});
  label(lock, "Caption", caption, {0.5f, 0.5f}, {0, 0}, size, fontSize)->color = {0.86f, 0.88f, 0.92f, 1};
  // Along the bottom edge, clear of the caption it locks.
  label(lock, "Icon", "LOCKED", {0.5f, 0}, {0, 4}, {120, 18}, 13)->color = {0.95f, 0.75f, 0.25f, 1};
  return lock;
}

Text* walletBadge(GameObject* parent, const std::string& labelName, const std::string& text, Vec2 anchor,
                  Vec2 position) {
  GameObject* wallet = box(parent, "Wallet", anchor, position, {200, 50}, kPanel);
  GameObject* coin = box(wallet, "CoinIcon", {0, 0.5f}, {10, 0}, {34, 34}, menuButton().background);
  // The menus' coins ("CashPref"), told apart from a level's cash score by name.
  label(coin, "Text", "C", {0.5f, 0.5f}, {0, 0}, {34, 34}, 22)->color = Color::black();
  Text* count = label(wallet, labelName, text, {0, 0.5f}, {56, 0}, {80, 40}, 24);
  // Left alignment keeps the first digit in place as the number gets longer.
  count->alignment = engine::TextAnchor::MiddleLeft;
  label(wallet, "Unit", "COINS", {1, 0.5f}, {-8, 0}, {60, 30}, 14)->color = {0.95f, 0.75f, 0.25f, 1};
  return count;
}

GameObject* loadingOverlay(GameObject* canvas, const std::string& name) {
  GameObject* loading = modal(box(canvas, name, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 0, 0.9f}));
  engine::rectTransformOf(*loading).stretch();
  label(loading, "Text", "Loading...", {0.5f, 0.5f}, {0, 0}, {400, 60}, 36);
  loading->setActive(false);
  return loading;
}

GameObject* offerPanel(GameObject* canvas, const std::string& name, const std::string& message, Vec2 size) {
  GameObject* panel = modal(box(canvas, name, {0.5f, 0.5f}, {0, 0}, size, kPanel));
  label(panel, "Offer", message, {0.5f, 1}, {0, -60}, {size.x - 40, 80}, 26);
  panel->setActive(false);
  return panel;
}

// Measures from the middle of the row, in float so that an even count gets its half step. Four
// items 240 wide with a gap of 30 land at -405, -135, 135 and 405; a single item lands at 0.
float rowX(int i, int count, float width, float gap) {
  return (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * (width + gap);
}

}  // namespace content::menu_pieces
