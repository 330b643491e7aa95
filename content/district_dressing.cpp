// The districts' own props: what makes the sea port a port.
// They are drawn only, with no collider, and stand off every road, course, route, parking zone
// and post (tests/world/district_dressing_test.cpp checks it over the level records), so the game
// plays as it did. Each prop is one model node, so all copies of a prop are drawn together.
#include <string>

#include "content/city_districts.hpp"
#include "content/gameplay_parts.hpp"
#include "content/scene_objects.hpp"
#include "engine/model/model.hpp"

namespace content::gameplay {

using engine::GameObject;
using engine::Vec3;
using namespace scene_objects;

namespace {

// One prop of a model at a place on the ground, turned about the vertical by yaw degrees.
GameObject* prop(engine::Scene& s, GameObject* root, const std::string& model, Vec3 at, float yaw = 0,
                 bool shadows = true) {
  GameObject* g = node(s, model, root, at);
  g->transform().setLocalEulerAngles({0, yaw, 0});
  if (!engine::attachModel(*g, model)) return g;
  if (!shadows)
    for (auto* r : g->getComponentsInChildren<engine::MeshRenderer>(true)) r->castShadows = false;
  return g;
}

}  // namespace

void dressSeaPort(engine::Scene& s) {
  const districts::District& port = districts::kSeaPort;
  const float ground = port.ground, quay = port.maxZ;
  GameObject* root = node(s, "PortDressing");
  // The quay's edge along the whole waterfront, in forty-metre lengths.
  for (float x = port.minX + 20; x < port.maxX; x += 40) prop(s, root, "quay_edge", {x, ground, quay}, 0, false);
  // Cranes on the strip between the last blocks and the edge, clear of the avenue, the ring
  // roads' ends and the plazas the races swing through; each boom reaches over a ship.
  for (const float x : {-80.0f, -38.0f, 38.0f, 80.0f}) prop(s, root, "gantry_crane", {x, ground, quay - 5});
  // Two ships alongside, bows apart. The water's top is half a metre under the ground's.
  prop(s, root, "ship", {-58, ground - 0.5f, quay + 11});
  prop(s, root, "ship", {60, ground - 0.5f, quay + 11}, 180);
  for (const float x : {-117.0f, -60.0f, 60.0f, 117.0f}) prop(s, root, "light_tower", {x, ground, quay - 4});
}

}  // namespace content::gameplay
