#pragma once
// An object's icon on the minimap. The client draws every shown marker from above; game code
// only ever removes one (by call or by the by-name operation "RemoveMarker").
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/image/sprite.hpp"

namespace engine {

class MinimapMarker : public Component {
 public:
  SpritePtr icon;
  Color color = Color::white();
  float size = 8.0f;           // on the minimap, in reference units
  bool rotateWithObject = false;

  // Takes the icon off the map. With destroyMarker the component itself is removed (at the end of
  // the frame, as every removal); without it the marker stays hidden until show().
  void remove(bool destroyMarker);
  void show() { removed_ = false; }
  bool isShown() const { return !removed_ && isActiveAndEnabled(); }

  // Every marker to draw: active, enabled and not removed.
  static std::vector<MinimapMarker*> shown();

  const Operations& operations() const override;

 private:
  void RemoveMarker(bool destroyMarker) { remove(destroyMarker); }
  bool removed_ = false;
};

}  // namespace engine
