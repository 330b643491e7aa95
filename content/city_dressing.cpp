// The look of the "Gameplay" scene's city: the buildings in their model (windows and roofs),
// markings on the road, pavements, trees and street lamps. Nothing here collides: the city's
// colliders are its own, and what is only seen never changes how the game plays.
#include <string>

#include "content/gameplay_parts.hpp"
#include "content/gameplay_scene.hpp"
#include "content/scene_objects.hpp"
#include "engine/model/model.hpp"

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

// The building model (10 x 20 x 10 on the ground) stretched over a building's box.
void buildingLook(engine::Scene& s, GameObject& building) {
  auto* box = building.getComponent<engine::MeshRenderer>();
  if (!box) return;
  const Vec3 size = box->size;
  GameObject* holder = node(s, "Look", &building, {0, -size.y / 2, 0});
  holder->transform().setLocalScale({size.x / 10, size.y / 20, size.z / 10});
  if (engine::attachModel(*holder, "building")) box->setEnabled(false);
}

}  // namespace

void dressCity(engine::Scene& s) {
  if (engine::GameObject* city = engine::GameObject::find("City"))
    for (engine::Transform* child : city->transform().children())
      if (child->gameObject().name() == "Building") buildingLook(s, child->gameObject());

  GameObject* street = node(s, "Streetscape");
  const float road = kGroundTop + 0.03f, length = kRoadEnd - kRoadStart, middle = (kRoadStart + kRoadEnd) / 2;
  const Color paint{0.92f, 0.92f, 0.88f, 1}, slab{0.62f, 0.6f, 0.58f, 1}, trunk{0.4f, 0.27f, 0.15f, 1},
      leaves{0.2f, 0.5f, 0.22f, 1}, pole{0.25f, 0.26f, 0.3f, 1};
  for (float z = kRoadStart; z < kRoadEnd; z += 12)
    look(s, "Dash", street, {0, road, z}, Primitive::Box, {0.3f, 0.02f, 4}, paint)->castShadows = false;
  for (int side = -1; side <= 1; side += 2) {
    look(s, "EdgeLine", street, {side * 7.4f, road, middle}, Primitive::Box, {0.25f, 0.02f, length}, paint)
        ->castShadows = false;
    look(s, "Pavement", street, {side * 10.0f, kGroundTop + 0.1f, middle}, Primitive::Box, {4, 0.2f, length},
         slab);
    for (float z = kRoadStart + 15; z < kRoadEnd; z += 30) {
      // Trees between the pavement and the houses, lamps at the kerb between them.
      look(s, "TreeTrunk", street, {side * 15.0f, kGroundTop + 1.5f, z}, Primitive::Cylinder, {0.5f, 3, 0.5f},
           trunk);
      look(s, "TreeCrown", street, {side * 15.0f, kGroundTop + 4.5f, z}, Primitive::Sphere, {3.6f, 4, 3.6f},
           leaves);
      const float lamp = z + 15;
      look(s, "LampPost", street, {side * 8.6f, kGroundTop + 3, lamp}, Primitive::Cylinder, {0.2f, 6, 0.2f}, pole);
      auto* light = look(s, "LampHead", street, {side * 8.0f, kGroundTop + 6, lamp}, Primitive::Box,
                         {1.2f, 0.25f, 0.5f}, Color{1, 0.93f, 0.7f, 1});
      light->surface = engine::Surface::Unlit;
      light->castShadows = false;
    }
  }
}

}  // namespace content::gameplay
