#pragma once
// A window onto a camera's view (a minimap): the client draws what `camera` sees into the widget's
// box, a frame round it and, over it, every shown minimap marker where the camera sees it, held
// at the box's edge when it lies outside, so the way to something far off still shows.
#include "engine/fx/minimap_marker.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/ui/widget.hpp"

namespace engine {

class MinimapView : public Graphic {
 public:
  MinimapView() { raycastTarget = false; }
  Ref<Camera> camera;  // an inset camera: drawn only here, never as the view
  Color frame{0.05f, 0.06f, 0.08f, 0.9f};
  float frameWidth = 4;  // reference units

  // Where a world point shows in the box (reference units), held inside it less `margin`; the
  // second value is false when the point was outside and was pulled in to the edge.
  std::pair<Vec2, bool> place(const Vec3& world, float margin = 0) const;
  Rect box() { return screenRect(); }
};

}  // namespace engine
