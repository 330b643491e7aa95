// The look of the "Gameplay" scene's city: the buildings in their model (windows and roofs),
// markings on the road, pavements, and the street furniture (trees and street lamps) the
// environment spawner puts down. Nothing here collides: the city's colliders are its own, and
// what is only seen never changes how the game plays.
#include <string>

#include "content/city_districts.hpp"
#include "content/city_life.hpp"
#include "content/gameplay_parts.hpp"
#include "content/gameplay_scene.hpp"
#include "content/model_looks.hpp"
#include "content/scene_objects.hpp"

namespace content::gameplay {

using engine::Color;
using engine::GameObject;
using engine::Primitive;
using engine::Vec3;
using namespace scene_objects;

namespace {

// The city's road runs along z from here, as long as the ground.
constexpr float kRoadStart = -100, kRoadEnd = 1000;

engine::MeshRenderer* look(engine::Scene& s, const std::string& name, GameObject* parent, Vec3 at, Primitive p,
                           Vec3 size, Color color) {
  auto* r = node(s, name, parent, at)->addComponent<engine::MeshRenderer>(p, size, color);
  return r;
}

}  // namespace

void dressCity(engine::Scene& s) {
  // Each block in the model made for it, stretched over its box: downtown's towers of flats, the
  // port's warehouses and container yards.
  struct BlockLook {
    const char* block;
    const char* model;
    Vec3 modelSize;
  };
  constexpr BlockLook kLooks[] = {{"Building", "building", {10, 20, 10}},
                                  {districts::kWarehouse.name, "warehouse", {24, 10, 30}},
                                  {districts::kContainerYard.name, "container_stacks", {24, 5.2f, 30}}};
  for (const char* holder : {"City", "Streets"})
    if (engine::GameObject* blocks = engine::GameObject::find(holder))
      for (engine::Transform* child : blocks->transform().children())
        for (const BlockLook& l : kLooks)
          if (child->gameObject().name() == l.block) looks::fitBox(child->gameObject(), l.model, l.modelSize);

  GameObject* street = node(s, "Streetscape");
  const float road = kGroundTop + 0.03f, length = kRoadEnd - kRoadStart, middle = (kRoadStart + kRoadEnd) / 2;
  const Color paint{0.92f, 0.92f, 0.88f, 1}, slab{0.62f, 0.6f, 0.58f, 1};
  for (float z = kRoadStart; z < kRoadEnd; z += 12)
    look(s, "Dash", street, {0, road, z}, Primitive::Box, {0.3f, 0.02f, 4}, paint)->castShadows = false;
  for (int side = -1; side <= 1; side += 2) {
    look(s, "EdgeLine", street, {side * 7.4f, road, middle}, Primitive::Box, {0.25f, 0.02f, length}, paint)
        ->castShadows = false;
    look(s, "Pavement", street, {side * 10.0f, kGroundTop + 0.1f, middle}, Primitive::Box, {4, 0.2f, length},
         slab);
  }
  dressSeaPort(s);
}

namespace {

GameObject* piece(GameObject* parent, const char* name, Vec3 at, Primitive p, Vec3 size, Color color) {
  GameObject* g = GameObject::create(name);
  g->transform().setParent(&parent->transform(), false);
  g->transform().setLocalPosition(at);
  g->addComponent<engine::MeshRenderer>(p, size, color);
  return g;
}

void tree(GameObject* root, float x, float z) {
  piece(root, "TreeTrunk", {x, kGroundTop + 1.5f, z}, Primitive::Cylinder, {0.5f, 3, 0.5f}, Color{0.4f, 0.27f, 0.15f, 1});
  piece(root, "TreeCrown", {x, kGroundTop + 4.5f, z}, Primitive::Sphere, {3.6f, 4, 3.6f}, Color{0.2f, 0.5f, 0.22f, 1});
}

// A lamp at the kerb, its head over the road on the side `toward` points to.
void lamp(GameObject* root, float x, float z, float toward) {
  piece(root, "LampPost", {x, kGroundTop + 3, z}, Primitive::Cylinder, {0.2f, 6, 0.2f}, Color{0.25f, 0.26f, 0.3f, 1});
  auto* light = piece(root, "LampHead", {x + toward * 0.6f, kGroundTop + 6, z}, Primitive::Box, {1.2f, 0.25f, 0.5f},
                      Color{1, 0.93f, 0.7f, 1})
                    ->getComponent<engine::MeshRenderer>();
  light->surface = engine::Surface::Unlit;
  light->castShadows = false;
}

}  // namespace

GameObject* streetFurniture() {
  GameObject* root = GameObject::create("StreetFurniture");
  for (int side = -1; side <= 1; side += 2) {
    const float sx = static_cast<float>(side);
    // The avenue: trees between the pavement and the houses (downtown only: the port is paved),
    // lamps at the kerb between them.
    for (float z = kRoadStart + 15; z < kRoadEnd; z += 30) {
      if (z < districts::kSeaPort.minZ) tree(root, sx * 15.0f, z);
      lamp(root, sx * 8.6f, z + 15, -sx);
    }
    // The ring roads: lamps at both kerbs, staggered; trees on the open ground past the outer one.
    const float half = city_life::kRoadWidth / 2;
    for (const float ring : {city_life::kInnerRing, city_life::kOuterRing})
      for (float z = kRoadStart + 10; z < kRoadEnd; z += 40) {
        lamp(root, sx * (ring - half - 0.6f), z, sx);
        lamp(root, sx * (ring + half + 0.6f), z + 20, -sx);
      }
    for (float z = kRoadStart + 20; z < districts::kSeaPort.minZ; z += 40)
      tree(root, sx * (city_life::kOuterRing + half + 7), z);
  }
  return root;
}

}  // namespace content::gameplay
