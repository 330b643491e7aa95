// The city of the "Gameplay" scene: ground, road, buildings, the streets and their life, the
// premises volume and the water.
#include "content/city_districts.hpp"
#include "content/city_life.hpp"
#include "content/gameplay_parts.hpp"
#include "content/gameplay_scene.hpp"
#include "content/model_looks.hpp"
#include "content/scene_objects.hpp"
#include "engine/physics/collider.hpp"

namespace content::gameplay {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using namespace scene_objects;

void buildCity(engine::Scene& s, const city_life::Population& life) {
  const Color grass{0.35f, 0.55f, 0.3f, 1}, road{0.25f, 0.25f, 0.27f, 1}, water{0.15f, 0.35f, 0.75f, 0.9f};
  // One ground under downtown and the sea port.
  const districts::District &south = districts::kDowntown, &north = districts::kSeaPort;
  const Vec3 span{south.maxX - south.minX, 1, north.maxZ - south.minZ};
  GameObject* ground =
      solidBox(s, "Ground", "ground", {(south.minX + south.maxX) / 2, kGroundTop - 0.5f, (south.minZ + north.maxZ) / 2}, span, grass);
  ground->getComponent<engine::BoxCollider>()->walkable = true;
  node(s, "Road", ground, {0, 0.51f, 0})
      ->addComponent<engine::MeshRenderer>(engine::Primitive::Box, Vec3(16, 0.02f, span.z), road);
  GameObject* city = node(s, "City");
  for (int i = 0; i < 24; ++i) {
    const float z = -60.0f + 45.0f * i;
    for (int side = -1; side <= 1; side += 2) {
      const bool port = districts::kSeaPort.contains({0, 0, z});
      const districts::PortBlock& b = districts::portBlock(i + (side > 0));
      const float h = port ? b.height : 20.0f + static_cast<float>((i * 37 + side * 11 + 50) % 50);
      solidBox(s, port ? b.name : "Building", "buildings", {side * 38.0f, kGroundTop + h / 2, z}, {24, h, 30},
               Color{0.55f + 0.01f * (i % 7), 0.55f, 0.6f, 1}, false, city);
    }
    if (i % 3 == 1)
      for (int side = -1; side <= 1; side += 2)
        solidBox(s, "Block", "block", {side * 12.5f, kGroundTop + 0.5f, z}, {1, 1, 6},
                 Color{0.9f, 0.5f, 0.1f, 1}, false, city);
  }
  city_life::buildCityLife(s, ground, life);
  // The premises take in the city's own waters, so a vehicle that leaves the land goes into the
  // water (the level fails with its splash) rather than being wrecked in the air over it; low
  // beyond them, over the bank or the open sea, it is wrecked.
  GameObject* premises =
      solidBox(s, "CityPremises", "cityPremises", {0, 130, 450}, {640, 90, 1500}, Color{0, 0, 0, 0}, true);
  premises->getComponent<engine::MeshRenderer>()->setEnabled(false);
  for (int side = -1; side <= 1; side += 2) {
    looks::water(*solidBox(s, "Water", "water", {side * 220.0f, kGroundTop - 1.5f, 450}, {200, 2, 1500}, water, true));
    looks::water(*solidBox(s, "Water", "water", {0, kGroundTop - 1.5f, 450 + side * 650.0f}, {240, 2, 200}, water, true));
  }
}

}  // namespace content::gameplay
