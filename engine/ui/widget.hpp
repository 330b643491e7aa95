#pragma once
// The base of every on-screen widget: a component under a canvas with a RectTransform.
#include "engine/ui/rect_transform.hpp"

namespace engine {

// One pointer (mouse or finger) as a widget sees it, in reference-screen units.
struct PointerEvent {
  int pointerId = 0;
  Vec2 position{0, 0};
  Vec2 delta{0, 0};      // movement since the last event of this pointer
  Vec2 pressPosition{0, 0};
  bool inside = false;   // on release: still over the widget that took the press
};

class Widget : public Component {
 public:
  // Whether the widget catches pointers over its box (and so hides what lies under it).
  bool raycastTarget = true;
  // The backdrop of a modal dialog: while it shows, only what is drawn after it (the dialog
  // itself) takes keys and shows key names; what lies behind answers nothing.
  bool modal = false;

  RectTransform& rectTransform() { return rectTransformOf(gameObject()); }
  Rect screenRect() { return rectTransform().screenRect(); }

  // Widgets that act on pointers (buttons, sliders, sticks) take the press; others only block.
  virtual bool handlesPointer() const { return false; }
  virtual void onPointerDown(const PointerEvent&) {}
  virtual void onPointerDrag(const PointerEvent&) {}
  virtual void onPointerUp(const PointerEvent&) {}

  // Makes sure of the RectTransform and of the system that routes pointers and ends frames.
  void awake() override;
};

// A widget that paints something with a colour (images, texts).
class Graphic : public Widget {
 public:
  Color color = Color::white();
};

}  // namespace engine
