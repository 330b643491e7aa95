/*
 * Gathers the widgets on show into back-to-front lists and converts points between the window and
 * a fixed reference screen. Root canvases are sorted, then each tree is walked parent first, so
 * the last entry is the topmost. The lists are rebuilt on each call.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <iterator>

#include "engine/ui/event_system.hpp"

namespace engine {

void Canvas::awake() {
  // A canvas spans its parent box (the whole screen at the top), so anything laid out under it,
  // or put on its own object, is placed against that box and not against a default 100 x 100.
  if (!getComponent<RectTransform>()) gameObject().addComponent<RectTransform>()->stretch();
  // Any scene with widgets can take pointers.
  gameObject().engine().system<EventSystem>();
}

std::vector<Canvas*> Canvas::rootCanvases() {
  std::vector<Canvas*> roots;
  for (Canvas* c : findObjectsOfType<Canvas>()) {
    if (!c->enabled()) continue;
    // A parent canvas counts even when it is disabled, so switching it off does not turn its inner
    // canvases into roots.
    bool nested = false;
    for (Transform* t = c->transform().parent(); t && !nested; t = t->parent())
      nested = t->gameObject().getComponent<Canvas>() != nullptr;
    if (!nested) roots.push_back(c);
  }
  // The stable sort keeps canvases with equal sortingOrder in the order they were found.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

void Canvas::collect(Transform& t, std::vector<Widget*>& out) {
  GameObject& g = t.gameObject();
  if (!g.activeInHierarchy()) return;
  // The walk's own canvas was checked by visibleWidgets. An enabled inner canvas adds its widgets
  // in place, and its sortingOrder is not consulted.
  if (&g != &gameObject())
    if (Canvas* inner = g.getComponent<Canvas>(); inner && !inner->enabled()) return;
  for (Widget* w : g.getComponents<Widget>())
    if (w->enabled()) out.push_back(w);
  for (Transform* child : t.children()) collect(*child, out);
}

std::vector<Widget*> Canvas::visibleWidgets() {
  std::vector<Widget*> out;
  if (isActiveAndEnabled()) collect(transform(), out);
  return out;
}

std::vector<Widget*> Canvas::allVisibleWidgets() {
  std::vector<Widget*> out;
  for (Canvas* c : rootCanvases()) {
    auto part = c->visibleWidgets();
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

std::vector<Widget*> Canvas::keyReachableWidgets() {
  std::vector<Widget*> out = allVisibleWidgets();
  for (auto it = out.rbegin(); it != out.rend(); ++it)
    if ((*it)->modal) {
      // A reverse iterator's base is one past its element, hence the step back. With the modal at
      // index 3 of 5, entries 0 to 2 go and the modal stays.
      out.erase(out.begin(), std::prev(it.base()));
      break;
    }
  return out;
}

float Canvas::referenceScale(const Vec2& windowSize) {
  // A window without area gets scale 1, which also keeps windowToReference from dividing by zero.
  if (windowSize.x <= 0 || windowSize.y <= 0) return 1.0f;
  return std::min(windowSize.x / kReferenceScreen.x, windowSize.y / kReferenceScreen.y);
}

Vec2 Canvas::windowToReference(const Vec2& p, const Vec2& windowSize) {
  const float s = referenceScale(windowSize);
  // A window twice the reference width at equal height has scale 1 and a margin of half a
  // reference width on each side.
  const Vec2 margin = (windowSize - kReferenceScreen * s) * 0.5f;
  return (p - margin) / s;
}

Vec2 Canvas::referenceToWindow(const Vec2& p, const Vec2& windowSize) {
  const float s = referenceScale(windowSize);
  const Vec2 margin = (windowSize - kReferenceScreen * s) * 0.5f;
  return p * s + margin;
}

}  // namespace engine
