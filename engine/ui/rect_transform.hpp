#pragma once
// Layout of a widget in the reference screen: 1280 x 720 units, origin at the bottom-left, y up
// (the same sense as camera screen points). The client scales this onto the real window.
#include "engine/core/engine.hpp"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vec2 size() const { return {width, height}; }
  // Edges count as inside, so a press on a button's border still lands.
  bool contains(const Vec2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  bool operator==(const Rect&) const = default;
};

inline constexpr Vec2 kReferenceScreen{1280.0f, 720.0f};

// The box of a widget relative to its parent's box (or to the whole reference screen at the top).
// Anchors are fractions of the parent box; the pivot is a fraction of this box; the anchored
// position moves the pivot away from the anchor point; sizeDelta is what the box adds to the span
// of its anchors (with both anchors at one point it is simply the size).
//
// The object's transform still counts: its local x, y move the box in reference units and its
// local scale scales the box and everything under it about the pivot, so generic code that moves
// or scales objects (tweens) works on widgets too.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  // Anchors, pivot and size in one call: a box of this size with anchors and pivot at `anchor`.
  void place(const Vec2& anchor, const Vec2& position, const Vec2& size);
  // Anchors spanning the whole parent, with no margins.
  void stretch();

  // The box in the parent's layout space, before this object's own scale.
  Rect localRect() const;
  // The box on the reference screen, after every scale above and including this one.
  Rect screenRect() const;
  // Where the pivot lands on the reference screen.
  Vec2 screenPoint() const;
  // The size the layout gives this box (sizeDelta plus the span of the anchors).
  Vec2 size() const { return localRect().size(); }
  // The nearest RectTransform above this one, or null at the top of a tree.
  RectTransform* parentRect() const;

  // From this box's own layout space (the space its children are laid out in) to the screen.
  Vec2 toScreen(const Vec2& local) const;

 private:
  Rect parentLayoutRect() const;
};

// The RectTransform of an object, added on first use so widgets never lack one.
RectTransform& rectTransformOf(GameObject& object);

}  // namespace engine
