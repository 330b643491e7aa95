#pragma once
// The root of a tree of widgets. Canvases draw in order of sortingOrder (then creation), and
// within one canvas the widgets draw in hierarchy order, later ones on top.
#include <vector>

#include "engine/ui/widget.hpp"

namespace engine {

class Canvas : public Component {
 public:
  int sortingOrder = 0;

  void awake() override;

  // Top-level canvases (none above them) that are active and enabled, bottom first.
  static std::vector<Canvas*> rootCanvases();
  // Widgets of this canvas that are shown, back to front: active objects, enabled widgets,
  // nothing under a disabled canvas. The client draws from this; hit tests read it.
  std::vector<Widget*> visibleWidgets();
  // Every shown widget of every canvas, back to front.
  static std::vector<Widget*> allVisibleWidgets();
  // The shown widgets a key can reach: all of them, or from the topmost shown modal backdrop on.
  static std::vector<Widget*> keyReachableWidgets();

  // Reference screen <-> window pixels (bottom-left origin, y up). The reference screen is
  // scaled uniformly to fit the window and centred, so widgets keep their shape on any aspect.
  static Vec2 windowToReference(const Vec2& windowPoint, const Vec2& windowSize);
  static Vec2 referenceToWindow(const Vec2& referencePoint, const Vec2& windowSize);
  static float referenceScale(const Vec2& windowSize);

 private:
  void collect(Transform& t, std::vector<Widget*>& out);
};

}  // namespace engine
