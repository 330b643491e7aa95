/*
 * Builds on-screen vehicle controls on demand, a stretched canvas root and named child buttons.
 * What the scene already supplies is used first, and only what is absent gets created.
 */
#include "engine/vehicle/vehicle_canvas.hpp"

#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"

namespace engine {

void makeControlCanvas(GameObject& g) {
  if (!g.getComponentInParent<Canvas>()) g.addComponent<Canvas>();
  rectTransformOf(g).stretch();
}

Button* controlButton(GameObject& g, const std::string& name, const Vec2& anchor, const Vec2& position,
                      const Vec2& size, Color color) {
  // A button found by name keeps its own place, size and colour; those arguments apply only to one
  // created here.
  if (Transform* t = g.transform().find(name)) {
    if (Button* b = t->gameObject().getComponent<Button>()) return b;
    logWarning("Control canvas ", g.name(), ": child \"", name, "\" has no button; one is added");
    return t->gameObject().addComponent<Button>();
  }
  GameObject* b = Engine::current().createObject(name, &g.scene());
  b->transform().setParent(&g.transform(), false);
  rectTransformOf(*b).place(anchor, position, size);
  b->addComponent<Image>()->color = color;
  return b->addComponent<Button>();
}

}  // namespace engine
