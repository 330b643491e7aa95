/*
 * Computes a widget's box from its anchors, pivot and parent box, then carries points from that
 * box to the reference screen. localRect asks the parent for its size, and toScreen climbs parent
 * by parent applying each scale, so both recurse to the top and nothing is cached: a changed field
 * counts at the next call.
 */
#include "engine/ui/rect_transform.hpp"

namespace engine {

void RectTransform::place(const Vec2& anchor, const Vec2& position, const Vec2& size) {
  anchorMin = anchorMax = pivot = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

void RectTransform::stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

RectTransform* RectTransform::parentRect() const {
  // Ancestors without a RectTransform are skipped, so their own position and scale do not affect
  // the layout.
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (auto* r = t->gameObject().getComponent<RectTransform>()) return r;
  return nullptr;
}

Rect RectTransform::parentLayoutRect() const {
  if (RectTransform* p = parentRect()) {
    const Rect r = p->localRect();
    // Children are laid out in the parent's own box with its minimum corner as their origin.
    return {0, 0, r.width, r.height};
  }
  return {0, 0, kReferenceScreen.x, kReferenceScreen.y};
}

Rect RectTransform::localRect() const {
  const Rect parent = parentLayoutRect();
  const Vec2 lo = parent.min() + anchorMin * parent.size();
  const Vec2 hi = parent.min() + anchorMax * parent.size();
  const Vec2 size = (hi - lo) + sizeDelta;
  const Vec3& offset = transform().localPosition();
  // In a parent 400 wide, anchors 0 to 1, sizeDelta -20 and a centred pivot give size 380, pivot
  // at 200 and left edge at 10.
  const Vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition + Vec2(offset.x, offset.y);
  const Vec2 corner = pivotAt - size * pivot;
  return {corner.x, corner.y, size.x, size.y};
}

Vec2 RectTransform::toScreen(const Vec2& local) const {
  const Rect r = localRect();
  const Vec2 pivotAt = r.min() + r.size() * pivot;
  const Vec3& s = transform().localScale();
  // Own space has the box's minimum corner as origin; scale about the pivot, then hand to the parent.
  const Vec2 inParent = pivotAt + (r.min() + local - pivotAt) * Vec2(s.x, s.y);
  if (RectTransform* p = parentRect()) return p->toScreen(inParent);
  return inParent;
}

Rect RectTransform::screenRect() const {
  const Rect r = localRect();
  const Vec2 a = toScreen({0, 0});
  const Vec2 b = toScreen({r.width, r.height});
  // A negative scale swaps the corners; sorting them keeps width and height from going negative.
  const Vec2 lo = glm::min(a, b);
  const Vec2 hi = glm::max(a, b);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 RectTransform::screenPoint() const {
  const Rect r = localRect();
  return toScreen(r.size() * pivot);
}

RectTransform& rectTransformOf(GameObject& object) {
  if (auto* r = object.getComponent<RectTransform>()) return *r;
  return *object.addComponent<RectTransform>();
}

}  // namespace engine
