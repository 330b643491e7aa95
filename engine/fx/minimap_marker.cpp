/*
 * Keeps a removed flag apart from the enabled state, and gathers the markers that pass both afresh
 * on each call.
 */
#include "engine/fx/minimap_marker.hpp"

namespace engine {

void MinimapMarker::remove(bool destroyMarker) {
  removed_ = true;
  if (destroyMarker) destroy(this);
}

std::vector<MinimapMarker*> MinimapMarker::shown() {
  std::vector<MinimapMarker*> out;
  for (MinimapMarker* m : findObjectsOfType<MinimapMarker>())
    if (m->isShown()) out.push_back(m);
  return out;
}

const Operations& MinimapMarker::operations() const {
  // Built on the first call, then shared by later ones.
  static const Operations t = Operations(Component::operations()).add("RemoveMarker", &MinimapMarker::RemoveMarker);
  return t;
}

}  // namespace engine
