// The districts' own props: what makes the sea port a port and the robot district an
// industrial one.
// They stand off every road, course, route, parking zone and post
// (tests/world/district_dressing_test.cpp checks it over the level records), so every level
// plays as it did. Each prop is one model node, so all copies of a prop are drawn together. The
// solid ones (cranes, ships, masts, chimneys, tanks, pipe racks) are static colliders of a few
// boxes and capsules that keep within what is drawn, tagged "buildings" as the blocks are, so a
// car bumps off them and one flying into them is wrecked; the quay's edge, the fence's rails and
// the smoke are only seen.
#include <initializer_list>
#include <string>

#include "content/city_districts.hpp"
#include "content/combat_templates.hpp"
#include "content/gameplay_parts.hpp"
#include "content/model_looks.hpp"
#include "content/scene_objects.hpp"
#include "engine/fx/particle_effect.hpp"
#include "engine/model/model.hpp"
#include "engine/physics/collider.hpp"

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

// The solid parts of a prop in its own space (the model's, with glTF's x mirrored): boxes, and
// upright round pieces as capsules whose lower cap is sunk below their foot, so they are round
// right down to the ground.
struct SolidBox {
  Vec3 centre, size;
};
struct SolidRound {
  float radius, bottom, top;  // the capsule's caps end at bottom - radius and top + radius
};

GameObject* solid(GameObject* prop, std::initializer_list<SolidBox> boxes, std::initializer_list<SolidRound> rounds = {}) {
  prop->setTag("buildings");
  for (const SolidBox& b : boxes) {
    auto* c = prop->addComponent<engine::BoxCollider>();
    c->center = b.centre;
    c->size = b.size;
  }
  for (const SolidRound& r : rounds) {
    auto* c = prop->addComponent<engine::CapsuleCollider>();
    c->center = {0, (r.bottom + r.top) / 2, 0};
    c->radius = r.radius;
    c->height = r.top - r.bottom + 2 * r.radius;
  }
  return prop;
}

// Legs, sills and portal beams, the boom and its machinery house, and the spreader hanging over the
// water; the A-frame's stays are thin and left out.
void craneSolids(GameObject* crane) {
  solid(crane, {{{-7, 15.8f, -4}, {1.1f, 30.4f, 1.1f}}, {{-7, 15.8f, 4}, {1.1f, 30.4f, 1.1f}},
                {{7, 15.8f, -4}, {1.1f, 30.4f, 1.1f}},  {{7, 15.8f, 4}, {1.1f, 30.4f, 1.1f}},
                {{-7, 0.45f, 0}, {1.6f, 0.9f, 10}},      {{7, 0.45f, 0}, {1.6f, 0.9f, 10}},
                {{-7, 12, 0}, {0.8f, 0.8f, 8}},          {{7, 12, 0}, {0.8f, 0.8f, 8}},
                {{0, 12, -4}, {14, 0.9f, 0.9f}},         {{0, 12, 4}, {14, 0.9f, 0.9f}},
                {{0, 29, -4}, {14, 1, 1}},               {{0, 29, 4}, {14, 1, 1}},
                {{0, 30.5f, 13}, {7.3f, 1.3f, 70}},      {{0, 33, -17}, {7, 4, 8}},
                {{0, 11.8f, 22}, {12.2f, 0.5f, 2.4f}}});
}

// The hull (its body and a narrower bow at -x), the bridge with its funnel at +x, and the deck's
// containers stack by stack, as tools/models/districts.py's ship() stacks them (2.6 m a layer).
void shipSolids(GameObject* ship) {
  solid(ship, {{{7, 2, 0}, {80, 10, 17}}, {{-39, 2, 0}, {12, 10, 8}}, {{41, 13.1f, 0}, {9, 12.2f, 15}},
               {{45, 21, 0}, {3.5f, 5, 3}}});
  const float groups[] = {28, 15, 2, -11, -24};
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 6; ++j) {
      const int layers = 2 + (i + j) % 3 / 2 + ((i == 1 || i == 2) && j >= 1 && j <= 4 ? 1 : 0);
      const float top = 7.05f + 2.6f * static_cast<float>(layers);
      auto* c = ship->addComponent<engine::BoxCollider>();
      c->center = {groups[i], (7.05f + top) / 2, -6.25f + 2.5f * static_cast<float>(j)};
      c->size = {12.1f, top - 7.05f, 2.4f};
    }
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
  for (const float x : {-80.0f, -38.0f, 38.0f, 80.0f}) craneSolids(prop(s, root, "gantry_crane", {x, ground, quay - 5}));
  // Two ships alongside, bows apart. The water's top is half a metre under the ground's.
  shipSolids(prop(s, root, "ship", {-58, ground - 0.5f, quay + 11}));
  shipSolids(prop(s, root, "ship", {60, ground - 0.5f, quay + 11}, 180));
  for (const float x : {-117.0f, -60.0f, 60.0f, 117.0f})
    solid(prop(s, root, "light_tower", {x, ground, quay - 4}), {{{0, 14, 0}, {0.6f, 28, 0.6f}}, {{0, 28.6f, 0.1f}, {4.4f, 1.1f, 1.2f}}});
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
  // Brick tapering from 2.4 m to 1.5 m across, in two rounds.
  const auto chimney = [&](Vec3 at) {
    smoke(s, solid(prop(s, root, "chimney", at), {}, {{2.2f, 0, 19}, {1.7f, 18, 36.3f}}), 38, seed++);
  };
  const auto tank = [&](Vec3 at) { solid(prop(s, root, "storage_tank", at), {}, {{6, 0, 9.6f}}); };
  // The frames' posts and the bundle of pipes over them; a car passes under between the posts.
  const auto rack = [&](Vec3 at) {
    GameObject* r = solid(prop(s, root, "pipe_rack", at), {{{0, 6.35f, 0}, {3.9f, 1, 30}}});
    for (const float z : {-15.0f, -7.5f, 0.0f, 7.5f, 15.0f})
      for (const float x : {-1.6f, 1.6f}) {
        auto* post = r->addComponent<engine::BoxCollider>();
        post->center = {x, 3, z};
        post->size = {0.3f, 6, 0.3f};
      }
  };
  for (const float z : {-40.0f, 260.0f, 560.0f}) {
    chimney({west + 65, ground, z});
    chimney({east - 40, ground, z + 100});
  }
  for (float z = d.minZ + 60; z < d.maxZ - 40; z += 100) {
    for (const float dz : {0.0f, 16.0f}) tank({west + 40, ground, z + dz});
    tank({east - 20, ground, z + 50});
    rack({west + 52, ground, z + 8});
    rack({east - 30, ground, z + 50});
  }
  for (float z = d.minZ + 50; z < d.maxZ; z += 100)
    for (const float x : {west + 2, east - 2}) prop(s, root, "fence", {x, ground, z}, 90, false);
}

}  // namespace content::gameplay
