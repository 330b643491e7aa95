// The "Gameplay" scene's minimap: a camera high over the player looking straight down, seen
// without perspective, shown in the HUD's "MiniMap" box in the top-left corner under the health
// bar, with the markers of the player, the target and the enemies over it.
#include "content/gameplay_parts.hpp"
#include "content/scene_objects.hpp"
#include "engine/fx/minimap_view.hpp"
#include "level/hudscript.hpp"
#include "player/cameras.hpp"

namespace content::gameplay {

void buildMinimap(engine::Scene& s, const Hud& hud, const std::vector<Vehicle>& vehicles) {
  engine::Camera* cam = scene_objects::camera(s, "MiniMapCamera", -10, true);
  cam->inset = true;
  cam->orthographic = true;
  cam->orthographicSize = 70;
  cam->nearClipPlane = 1;
  cam->farClipPlane = 400;
  cam->transform().setRotation(engine::Quat(engine::Vec3(90 * engine::kDeg2Rad, 0, 0)));
  auto* follow = cam->gameObject().addComponent<game::MiniMapCameraFollow>();
  follow->height = 250;
  for (const Vehicle& v : vehicles) follow->player.emplace_back(v.root);
  engine::GameObject* box = hud.hud->miniMap.get();
  if (!box) return;
  auto* view = box->addComponent<engine::MinimapView>();
  view->camera = cam;
}

}  // namespace content::gameplay
