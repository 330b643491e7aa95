#include "engine/fx/minimap_view.hpp"

#include <algorithm>

namespace engine {

std::pair<Vec2, bool> MinimapView::place(const Vec3& world, float margin) const {
  auto* self = const_cast<MinimapView*>(this);
  const Rect r = self->screenRect();
  const Camera* cam = camera.get();
  if (!cam || r.width <= 0 || r.height <= 0) return {{r.x + r.width / 2, r.y + r.height / 2}, false};
  const Vec3 p = cam->worldToScreenPoint(world, {r.width, r.height});
  const Vec2 centre{r.width / 2, r.height / 2};
  Vec2 d{p.x - centre.x, p.y - centre.y};
  if (p.z < 0) d = -d;  // behind a perspective camera: the other way
  const Vec2 half{std::max(r.width / 2 - margin, 0.0f), std::max(r.height / 2 - margin, 0.0f)};
  // Pulled in along the line from the centre, so it points the way the thing lies.
  const float over = std::max({std::fabs(d.x) / std::max(half.x, 1e-3f), std::fabs(d.y) / std::max(half.y, 1e-3f), 0.0f});
  const bool inside = over <= 1 && p.z >= 0;
  if (over > 1) d /= over;
  return {{r.x + centre.x + d.x, r.y + centre.y + d.y}, inside};
}

}  // namespace engine
