/*
 * Builds user interface objects in layers, from bare children up to complete buttons. Everything
 * except the canvas starts as a child created in its parent's scene, is parented, and then gets
 * its rectangle and components. A box is an image handed back as its object, and a button is a box
 * with a click component and a caption on top. Clicks are bound separately, once the button and
 * its target exist.
 */
#include "content/menu_widgets.hpp"

#include "engine/image/texture.hpp"

namespace content::menu_widgets {

using engine::GameObject;

namespace {
GameObject* child(GameObject* parent, const std::string& name) {
  GameObject* g = parent->scene().createObject(name);
  g->transform().setParent(&parent->transform(), false);
  return g;
}
}  // namespace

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

engine::Image* image(GameObject* parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 position,
                     engine::Vec2 size, engine::Color color) {
  GameObject* g = child(parent, name);
  engine::rectTransformOf(*g).place(anchor, position, size);
  auto* img = g->addComponent<engine::Image>();
  img->color = color;
  return img;
}

GameObject* box(GameObject* parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 position,
                engine::Vec2 size, engine::Color color) {
  // Returns the object for further building; call image instead when the component itself is
  // needed, for instance to change its colour later.
  return &image(parent, name, anchor, position, size, color)->gameObject();
}

engine::Text* label(GameObject* parent, const std::string& name, const std::string& text, engine::Vec2 anchor,
                    engine::Vec2 position, engine::Vec2 size, float fontSize) {
  GameObject* g = child(parent, name);
  engine::rectTransformOf(*g).place(anchor, position, size);
  auto* t = g->addComponent<engine::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = engine::TextAnchor::MiddleCenter;
  return t;
}

GameObject* button(GameObject* parent, const std::string& name, const std::string& caption, engine::Vec2 anchor,
                   engine::Vec2 position, engine::Vec2 size) {
  GameObject* g = box(parent, name, anchor, position, size, {0.95f, 0.62f, 0.1f, 1});
  g->addComponent<engine::Button>();
  // The caption is 45% of the button's height but never above 28: a height of 50 gives 22.5, while
  // 70 would give 31.5 and is held at 28. The child's name matters, because lockOverlay looks for
  // "Text" to copy a button's caption.
  engine::Text* t = label(g, "Text", caption, {0.5f, 0.5f}, {0, 0}, size, std::min(28.0f, size.y * 0.45f));
  t->color = engine::Color::black();
  return g;
}

// An object without a Button component is passed over silently, so a click that does nothing may
// mean the wrong object was given.
void bind(GameObject* button, engine::Component* target, const std::string& operation) {
  if (auto* b = button->getComponent<engine::Button>()) b->onClick.addCall(target, operation);
}

engine::SpritePtr solidSprite(const std::string& name, int width, int height, engine::Color color) {
  engine::Texture texture(width, height, color);
  texture.name = name;
  auto sprite = texture.wholeSprite();
  // The name goes on a copy, which leaves the sprite that wholeSprite returned as it was.
  auto named = std::make_shared<engine::Sprite>(*sprite);
  named->name = name;
  return named;
}

}  // namespace content::menu_widgets
