#pragma once
// Rows and lists: a layout that lines up its children, and a scroll view that slides a content
// box inside its own box by the value of its scrollbars.
#include <optional>

#include "engine/ui/slider.hpp"

namespace engine {

// Lines up the active children (with a RectTransform) from the top-left corner of its own box,
// left to right or top to bottom, and grows its box along that axis to hold them.
class LayoutGroup : public Component {
 public:
  bool horizontal = true;
  float spacing = 0;
  float padding = 0;
  bool fitContent = true;

  // Lays the children out now (also done every frame before drawing).
  void rebuild();
  void lateUpdate() override { rebuild(); }
};

// Its own box is the window onto `content`; scrollbar values 0..1 say how far the content is
// slid: horizontally 0 shows the left end, vertically 0 shows the top. With `mask`, what lies
// outside the box is neither drawn nor pressed.
class ScrollRect : public Widget {
 public:
  Ref<GameObject> content;
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;
  bool horizontal = true;
  bool vertical = false;
  bool mask = true;

  // Places the content by the scrollbars now (also done every frame before drawing).
  void refresh();
  // How far the content sticks out of the box on each axis (0 when it fits).
  Vec2 overflow();

  void lateUpdate() override { refresh(); }
  bool handlesPointer() const override { return true; }
  // Dragging the view slides the content with the finger.
  void onPointerDrag(const PointerEvent& e) override;
};

// The part of the screen a widget may show in: the overlap of the boxes of every masking scroll
// view above it; none when nothing clips it.
std::optional<Rect> clipRectOf(Widget& widget);

}  // namespace engine
