/*
 * Builds interface objects in layers. child creates an object in its parent's scene, object and
 * widget give it a stretched or a placed rectangle, and image, label, button and the rest add
 * components to that. keyed, modal and hidden change a finished object and hand it back, so calls
 * can be nested round one another in a single expression.
 */
#include "content/widgets.hpp"

#include <algorithm>

#include "engine/image/texture.hpp"

namespace content::widgets {

using engine::GameObject;

namespace {
GameObject* child(GameObject* parent, const std::string& name) {
  // The scene is taken from the parent, so the parent must not be null.
  GameObject* g = parent->scene().createObject(name);
  g->transform().setParent(&parent->transform(), false);
  return g;
}
}  // namespace

const ButtonLook& menuButton() {
  // Made once, on the first call, and kept until the program ends, so the reference stays valid
  // for any caller that holds on to it. The size of 0 leaves the caption to be fitted by button.
  static const ButtonLook look{{0.95f, 0.62f, 0.1f, 1}, engine::Color::black(), 0};
  return look;
}

const ButtonLook& hudButton() {
  static const ButtonLook look{{0.15f, 0.45f, 0.85f, 0.9f}, engine::Color::white(), 24};
  return look;
}

GameObject* canvas(engine::Scene& scene, const std::string& name) {
  GameObject* g = scene.createObject(name);
  g->addComponent<engine::Canvas>();
  engine::rectTransformOf(*g).stretch();
  return g;
}

GameObject* object(GameObject* parent, const std::string& name) {
  GameObject* g = child(parent, name);
  engine::rectTransformOf(*g).stretch();
  return g;
}

GameObject* widget(GameObject* parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 position,
                   engine::Vec2 size) {
  GameObject* g = child(parent, name);
  engine::rectTransformOf(*g).place(anchor, position, size);
  return g;
}

engine::Image* image(GameObject* parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 position,
                     engine::Vec2 size, engine::Color color) {
  auto* img = widget(parent, name, anchor, position, size)->addComponent<engine::Image>();
  img->color = color;
  return img;
}

GameObject* box(GameObject* parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 position,
                engine::Vec2 size, engine::Color color) {
  return &image(parent, name, anchor, position, size, color)->gameObject();
}

GameObject* panel(GameObject* parent, const std::string& name, engine::Color color) {
  GameObject* g = object(parent, name);
  // With a clear colour the panel gets no image at all, so calling modal on it changes nothing.
  if (color.a > 0) g->addComponent<engine::Image>()->color = color;
  return g;
}

engine::Text* label(GameObject* parent, const std::string& name, const std::string& text, engine::Vec2 anchor,
                    engine::Vec2 position, engine::Vec2 size, float fontSize) {
  auto* t = widget(parent, name, anchor, position, size)->addComponent<engine::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = engine::TextAnchor::MiddleCenter;
  return t;
}

GameObject* button(GameObject* parent, const std::string& name, const std::string& caption,
                   engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, const ButtonLook& look) {
  GameObject* g = box(parent, name, anchor, position, size, look.background);
  g->addComponent<engine::Button>();
  // A fixed size wins; otherwise the caption takes 45 percent of the height, up to 28. A height of
  // 44 gives 19.8 and 60 gives 27, while 90 would give 40.5 and is held at 28.
  const float fontSize = look.fontSize > 0 ? look.fontSize : std::min(28.0f, size.y * 0.45f);
  label(g, "Text", caption, {0.5f, 0.5f}, {0, 0}, size, fontSize)->color = look.caption;
  return g;
}

engine::Button* holdButton(GameObject* parent, const std::string& name, const std::string& caption,
                           engine::Vec2 anchor, engine::Vec2 position) {
  const engine::Vec2 size{110, 110};
  GameObject* g = box(parent, name, anchor, position, size, {0.2f, 0.2f, 0.2f, 0.7f});
  auto* b = g->addComponent<engine::Button>();
  label(g, "Text", caption, {0.5f, 0.5f}, {0, 0}, size, 24);
  return b;
}

void drivingPedals(GameObject* canvas) {
  // The pedals are placed by their anchors alone, with no offset, so they keep their share of the
  // canvas at any size: 0.92 of a width of 1280 is 1177.6.
  holdButton(canvas, "GasBtn", "GAS", {0.92f, 0.2f}, {0, 0});
  holdButton(canvas, "BrakeBtn", "BRAKE", {0.8f, 0.15f}, {0, 0});
  holdButton(canvas, "LeftBtn", "<", {0.08f, 0.18f}, {0, 0});
  holdButton(canvas, "RightBtn", ">", {0.2f, 0.18f}, {0, 0});
}

engine::Image* bar(GameObject* parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 position,
                   engine::Color color) {
  engine::Image* img = image(parent, name, anchor, position, {300, 24}, color);
  img->type = engine::Image::Type::Filled;
  return img;
}

GameObject* keyed(GameObject* button, engine::KeyCode key) {
  // An object without a Button comes back unchanged and no error is raised.
  if (auto* b = button->getComponent<engine::Button>()) b->shortcut = key;
  return button;
}

GameObject* modal(GameObject* backdrop) {
  if (auto* img = backdrop->getComponent<engine::Image>()) img->modal = true;
  return backdrop;
}

GameObject* hidden(GameObject* object) {
  object->setActive(false);
  return object;
}

engine::SpritePtr solidSprite(const std::string& name, int width, int height, engine::Color color) {
  engine::Texture texture(width, height, color);
  texture.name = name;
  auto sprite = texture.wholeSprite();
  // The name is set on a copy, which leaves the texture's own sprite as it was. The texture is a
  // local that ends with this call, so the returned sprite must not depend on it.
  auto named = std::make_shared<engine::Sprite>(*sprite);
  named->name = name;
  return named;
}

}  // namespace content::widgets
