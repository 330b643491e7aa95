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

GameObject* of(engine::Component* c) { return &c->gameObject(); }

engine::AudioClipPtr sound(const std::string& name, float seconds) {
  auto clip = engine::AudioClip::silent(name, seconds);
  engine::AudioClip::add(clip);
  return clip;
}

engine::AudioClipPtr clickSound() { return sound("ui_click", 0.08f); }

GameObject* lockOverlay(GameObject* button, const std::string& name) {
  GameObject* lock = box(button, name, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0.1f, 0.1f, 0.1f, 0.75f});
  engine::rectTransformOf(*lock).stretch();
  // Along the bottom edge, clear of the caption it locks.
  label(lock, "Icon", "LOCKED", {0.5f, 0}, {0, 4}, {120, 18}, 13);
  return lock;
}

Text* walletBadge(GameObject* parent, const std::string& labelName, const std::string& text, Vec2 anchor,
                  Vec2 position) {
  GameObject* wallet = box(parent, "Wallet", anchor, position, {200, 50}, kPanel);
  GameObject* coin = box(wallet, "CoinIcon", {0, 0.5f}, {10, 0}, {34, 34}, menuButton().background);
  label(coin, "Text", "$", {0.5f, 0.5f}, {0, 0}, {34, 34}, 22)->color = Color::black();
  Text* count = label(wallet, labelName, text, {0, 0.5f}, {56, 0}, {140, 40}, 24);
  count->alignment = engine::TextAnchor::MiddleLeft;
  return count;
}

GameObject* loadingOverlay(GameObject* canvas, const std::string& name) {
  GameObject* loading = box(canvas, name, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 0, 0.9f});
  engine::rectTransformOf(*loading).stretch();
  label(loading, "Text", "Loading...", {0.5f, 0.5f}, {0, 0}, {400, 60}, 36);
  loading->setActive(false);
  return loading;
}

GameObject* offerPanel(GameObject* canvas, const std::string& name, const std::string& message, Vec2 size) {
  GameObject* panel = box(canvas, name, {0.5f, 0.5f}, {0, 0}, size, kPanel);
  label(panel, "Offer", message, {0.5f, 1}, {0, -60}, {size.x - 40, 80}, 26);
  panel->setActive(false);
  return panel;
}

float rowX(int i, int count, float width, float gap) {
  return (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * (width + gap);
}

}  // namespace content::menu_pieces
