// The districts' own props: what makes the sea port a port and the robot district an
// industrial one.
// They are drawn only, with no collider, and stand off every road, course, route, parking zone
// and post (tests/world/district_dressing_test.cpp checks it over the level records), so the game
// plays as it did. Each prop is one model node, so all copies of a prop are drawn together.
#include <string>

#include "content/city_districts.hpp"
#include "content/combat_templates.hpp"
#include "content/gameplay_parts.hpp"
#include "content/model_looks.hpp"
#include "content/scene_objects.hpp"
#include "engine/fx/particle_effect.hpp"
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

// Smoke drifting up from a chimney's top, slow and thin, so a few chimneys cost a few dozen puffs;
// warm smoke rises (negative gravity).
constexpr combat::Puffs kChimneySmoke{10, 9, 3, 0.5f, 3, -0.25f, {0.55f, 0.55f, 0.56f, 0.55f}, {0.75f, 0.75f, 0.76f, 0},
                              engine::ParticleEffect::Blend::Alpha, engine::ParticleEffect::Space::Local, true};

void smoke(engine::Scene& s, GameObject* chimney, float top, uint32_t seed) {
  combat::addPuffs(*node(s, "Smoke", chimney, {0, top, 0}), kChimneySmoke)->seed = seed;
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

void dressRobotDistrict(engine::Scene& s) {
  const districts::District& d = districts::kRobotDistrict;
  const float ground = d.ground;
  // The blocks keep their boxes (landing roofs, the loop round them, the posts on the avenue):
  // the tall ones are factory halls, the low ones flat-roofed workshops with a landing pad; the
  // wall the hero flies over is concrete with a striped top.
  if (GameObject* blocks = GameObject::find("DistrictBlocks"))
    for (engine::Transform* child : blocks->transform().children()) {
      GameObject& block = child->gameObject();
      if (block.name() == "Tower") looks::fitBox(block, "factory_hall", {40, 20, 36});
      if (block.name() == "LowBlock") looks::fitBox(block, "workshop", {40, 16, 36});
    }
  if (GameObject* wall = GameObject::find("FloodWall")) looks::fitBox(*wall, "flood_wall", {60, 12, 2});
  GameObject* root = node(s, "IndustryDressing");
  // The works beyond the blocks on both sides, off the avenue and the loop east of it: chimneys
  // (their tops under the helicopter band's ceiling), tank farms joined by pipe racks, and a
  // fence along the district's edge.
  const float west = d.minX, east = d.maxX;
  uint32_t seed = 1;
  for (const float z : {-40.0f, 260.0f, 560.0f}) {
    smoke(s, prop(s, root, "chimney", {west + 65, ground, z}), 38, seed++);
    smoke(s, prop(s, root, "chimney", {east - 40, ground, z + 100}), 38, seed++);
  }
  for (float z = d.minZ + 60; z < d.maxZ - 40; z += 100) {
    for (const float dz : {0.0f, 16.0f}) prop(s, root, "storage_tank", {west + 40, ground, z + dz});
    prop(s, root, "storage_tank", {east - 20, ground, z + 50});
    prop(s, root, "pipe_rack", {west + 52, ground, z + 8});
    prop(s, root, "pipe_rack", {east - 30, ground, z + 50});
  }
  for (float z = d.minZ + 50; z < d.maxZ; z += 100)
    for (const float x : {west + 2, east - 2}) prop(s, root, "fence", {x, ground, z}, 90, false);
}

}  // namespace content::gameplay
