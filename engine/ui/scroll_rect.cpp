/*
 * Lays out rows of children and slides a content box behind a view. LayoutGroup sets child
 * positions and may resize its own box; ScrollRect measures how far the content exceeds the view
 * and turns scrollbar values into an offset. Dragging changes only the scrollbars, and refresh
 * then moves the content from them, so they hold the scroll position. clipRectOf gives the area
 * left visible by the masking views above a widget.
 */
#include "engine/ui/scroll_rect.hpp"

namespace engine {

void LayoutGroup::rebuild() {
  float along = padding;
  float across = 0;
  for (Transform* child : transform().children()) {
    GameObject& g = child->gameObject();
    if (!g.activeSelf()) continue;
    auto* r = g.getComponent<RectTransform>();
    if (!r) continue;
    // With both anchors at one point, sizeDelta is the child's full size, which the next line
    // relies on.
    r->anchorMin = r->anchorMax = r->pivot = {0, 1};
    const Vec2 size = r->sizeDelta;
    if (horizontal) {
      r->anchoredPosition = {along, -padding};
      along += size.x + spacing;
      across = std::max(across, size.y);
    } else {
      r->anchoredPosition = {padding, -along};
      along += size.y + spacing;
      across = std::max(across, size.x);
    }
  }
  if (!fitContent) return;
  // Drops the spacing after the last child: two children 100 wide, padding 10 and spacing 5 leave
  // along at 220, so the total is 225. With no children the max keeps it at twice the padding.
  const float total = std::max(padding, along - spacing) + padding;
  RectTransform& own = rectTransformOf(gameObject());
  // Only an axis the anchors do not stretch can take a size of its own.
  if (horizontal && own.anchorMin.x == own.anchorMax.x) own.sizeDelta.x = total;
  if (!horizontal && own.anchorMin.y == own.anchorMax.y) own.sizeDelta.y = total;
}

Vec2 ScrollRect::overflow() {
  GameObject* c = content.get();
  if (!c) return {0, 0};
  const Vec2 view = rectTransform().size();
  const Vec2 inner = rectTransformOf(*c).size();
  return glm::max(inner - view, Vec2(0, 0));
}

void ScrollRect::refresh() {
  GameObject* c = content.get();
  if (!c) return;
  RectTransform& r = rectTransformOf(*c);
  const Vec2 over = overflow();
  // The content hangs from the view's top-left corner and slides left and up from there.
  r.anchorMin.x = r.anchorMax.x = r.pivot.x = 0;
  r.anchorMin.y = r.anchorMax.y = r.pivot.y = 1;
  // With 400 units of overflow, a value of 0.25 puts the content 100 units to the left.
  if (horizontal) r.anchoredPosition.x = -(horizontalScrollbar ? horizontalScrollbar->value() : 0) * over.x;
  if (vertical) r.anchoredPosition.y = (verticalScrollbar ? verticalScrollbar->value() : 0) * over.y;
  // The handles show how much of the content is in view, on either axis.
  const Vec2 view = rectTransform().size();
  const Vec2 inner = r.size();
  if (horizontalScrollbar && view.x > 0) horizontalScrollbar->size = inner.x > 0 ? clamp01(view.x / inner.x) : 1.0f;
  if (verticalScrollbar && view.y > 0) verticalScrollbar->size = inner.y > 0 ? clamp01(view.y / inner.y) : 1.0f;
}

void ScrollRect::onPointerDrag(const PointerEvent& e) {
  const Vec2 over = overflow();
  // Dividing by the overflow makes the content move as far as the finger, and the test for
  // overflow prevents a division by zero.
  if (horizontal && horizontalScrollbar && over.x > 0)
    horizontalScrollbar->setValue(horizontalScrollbar->value() - e.delta.x / over.x);
  if (vertical && verticalScrollbar && over.y > 0)
    verticalScrollbar->setValue(verticalScrollbar->value() + e.delta.y / over.y);
  refresh();
}

std::optional<Rect> clipRectOf(Widget& widget) {
  std::optional<Rect> clip;
  for (Transform* t = widget.transform().parent(); t; t = t->parent()) {
    auto* view = t->gameObject().getComponent<ScrollRect>();
    if (!view || !view->mask || !view->isActiveAndEnabled()) continue;
    const Rect r = view->screenRect();
    if (!clip) {
      clip = r;
      continue;
    }
    const Vec2 lo = glm::max(clip->min(), r.min());
    // Boxes that do not meet give a clip of zero size here, not a negative one.
    const Vec2 hi = glm::max(lo, glm::min(clip->max(), r.max()));
    clip = Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  return clip;
}

}  // namespace engine
