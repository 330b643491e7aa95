// The robot district of the "Gameplay" city: lower ground east of the river, so the helicopter
// form's band (46 to 84) is 6 to 44 m over its streets and the hero's flight stays under it.
// Blocks of buildings line a long avenue, all under the band's top so the helicopter crosses
// them; some roofs are low enough to set down over.
#include "content/city_districts.hpp"
#include "content/gameplay_parts.hpp"
#include "content/scene_objects.hpp"
#include "engine/physics/collider.hpp"

namespace content::gameplay {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using namespace scene_objects;

void buildRobotDistrict(engine::Scene& s) {
  const Color pavement{0.42f, 0.42f, 0.44f, 1}, road{0.22f, 0.22f, 0.24f, 1};
  const Vec3 c = kDistrictCentre;
  const districts::District& d = districts::kRobotDistrict;
  GameObject* ground = solidBox(s, "DistrictGround", "ground", {c.x, kDistrictGround - 0.5f, c.z},
                                {d.size().x, 1, d.size().z}, pavement);
  ground->getComponent<engine::BoxCollider>()->walkable = true;
  node(s, "Avenue", ground, {0, 0.51f, 0})->addComponent<engine::MeshRenderer>(engine::Primitive::Box, Vec3(24, 0.02f, d.size().z), road);
  GameObject* blocks = node(s, "DistrictBlocks");
  for (int i = 0; i < 14; ++i) {
    const float z = c.z - 360 + 55.0f * i;
    for (int side = -1; side <= 1; side += 2) {
      // Every fourth block on the east side is a low one with a roof to land on.
      const bool lowRoof = side > 0 && i % 4 == 1;
      const float h = lowRoof ? 16.0f : 18.0f + static_cast<float>((i * 23 + side * 7 + 40) % 21);
      solidBox(s, lowRoof ? "LowBlock" : "Tower", "buildings", {c.x + side * 50.0f, kDistrictGround + h / 2, z},
               {40, h, 36}, Color{0.5f + 0.02f * (i % 5), 0.52f, 0.58f, 1}, false, blocks);
    }
  }
  // A wall across the far end of the avenue: the hero flies over it.
  solidBox(s, "FloodWall", "block", {c.x, kDistrictGround + 6, c.z + 130}, {60, 12, 2}, Color{0.6f, 0.45f, 0.3f, 1});
  dressRobotDistrict(s);
}

}  // namespace content::gameplay
