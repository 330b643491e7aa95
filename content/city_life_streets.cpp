// The street grid of the "Gameplay" city: roads, pavements, crossings and the outer blocks.
#include "content/city_districts.hpp"
#include "content/city_life.hpp"
#include "content/gameplay_scene.hpp"
#include "content/scene_objects.hpp"
#include "engine/navigation/navigation.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"

namespace content::city_life {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using namespace scene_objects;

Areas defineAreas() {
  auto& nav = engine::Engine::current().system<engine::NavigationSystem>();
  Areas a;
  a.openGround = nav.defineArea("OpenGround", 2.0f);  // people keep to the pavements where they can
  a.pavement = nav.defineArea("Pavement");
  a.road = nav.defineArea("Road");
  a.crossing = nav.defineArea("Crossing");
  return a;
}

namespace {

const Color kAsphalt{0.25f, 0.25f, 0.27f, 1}, kPaving{0.62f, 0.6f, 0.56f, 1}, kZebra{0.92f, 0.92f, 0.9f, 1};

// The strips are for the navigation mesh and the ground probe's rays: on a layer of their own
// that meets no body, so a car landing on the avenue touches the ground once, not strip and
// ground beneath it as two landings.
constexpr int kStreetSurfaceLayer = 9;

// A flat walkable strip flush with the ground, tagged as ground so the vehicle's ground probe
// and its hit rule see it as the ground it is.
void strip(engine::Scene& s, GameObject* parent, const char* name, float x0, float x1, float z0, float z1, int area,
           Color color, float ground = content::kGroundTop) {
  GameObject* g = solidBox(s, name, "ground", {(x0 + x1) / 2, ground - 0.09f, (z0 + z1) / 2},
                           {x1 - x0, 0.2f, z1 - z0}, color, false, parent);
  g->layer = kStreetSurfaceLayer;
  auto* c = g->getComponent<engine::BoxCollider>();
  c->walkable = true;
  c->navArea = area;
}

// The four roads round a loop's block.
void loopRoads(engine::Scene& s, GameObject* parent, const Loop& l, int road) {
  const float half = kRoadWidth / 2;
  for (const float x : {l.x0, l.x1})
    strip(s, parent, "LoopRoad", x - half, x + half, l.z0 - half, l.z1 + half, road, kAsphalt, l.y);
  for (const float z : {l.z0, l.z1})
    strip(s, parent, "LoopRoad", l.x0 + half, l.x1 - half, z - half, z + half, road, kAsphalt, l.y);
}

}  // namespace

void buildStreets(engine::Scene& s, const Areas& a) {
  for (int layer = 0; layer < 32; ++layer) engine::Physics::ignoreLayerCollision(kStreetSurfaceLayer, layer);
  GameObject* streets = node(s, "Streets");
  loopRoads(s, node(s, "DistrictStreets"), kDistrictLoop, a.road);
  const float zMin = -95, zMax = 990, half = kRoadWidth / 2;
  // The main avenue is a road to the people too: they cross it only at its two crossings, off
  // the courses of the levels.
  strip(s, streets, "MainAvenue", -8, 8, zMin, zMax, a.road, kAsphalt);
  for (const float z : {-37.5f, 772.5f}) strip(s, streets, "AvenueCrossing", -8, 8, z - 3, z + 3, a.crossing, kZebra);
  for (int side = -1; side <= 1; side += 2) {
    const auto span = [&](float from, float to) {  // |x| span to world x, low first
      return std::pair{side > 0 ? from : -to, side > 0 ? to : -from};
    };
    const auto add = [&](const char* name, float from, float to, float z0, float z1, int area, Color c) {
      const auto [x0, x1] = span(from, to);
      strip(s, streets, name, x0, x1, z0, z1, area, c);
    };
    add("AvenuePavement", 8, 14, zMin, zMax, a.pavement, kPaving);
    for (const float ring : {kInnerRing, kOuterRing}) {
      add("RingRoad", ring - half, ring + half, zMin, zMax, a.road, kAsphalt);
      add("Pavement", ring - half - 4, ring - half, zMin, zMax, a.pavement, kPaving);
      add("Pavement", ring + half, ring + half + 4, zMin, zMax, a.pavement, kPaving);
    }
    for (size_t k = 0; k < std::size(kCrossStreets); ++k) {
      const float z = kCrossStreets[k];
      add("CrossStreet", kInnerRing + half, kOuterRing - half, z - half, z + half, a.road, kAsphalt);
      if (k + 1 == std::size(kCrossStreets)) break;
      // Mid-block crossings over both rings, and the block between this street and the next.
      const float mid = (z + kCrossStreets[k + 1]) / 2;
      for (const float ring : {kInnerRing, kOuterRing})
        add("Crossing", ring - half, ring + half, mid - 3, mid + 3, a.crossing, kZebra);
      const float z0 = z + half + 4, z1 = kCrossStreets[k + 1] - half - 4;
      const int count = 4;
      const float gap = 12, length = (z1 - z0 - gap * (count - 1)) / count;
      for (int b = 0; b < count; ++b) {
        const float bz = z0 + b * (length + gap) + length / 2;
        const bool port = districts::kSeaPort.contains({0, 0, bz});
        const districts::PortBlock& pb = districts::portBlock(b + (side > 0));
        const float h = port ? pb.height : 25.0f + static_cast<float>((k * 29 + b * 17 + (side > 0 ? 7 : 0)) % 45);
        solidBox(s, port ? pb.name : "Building", "buildings", {side * 82.0f, content::kGroundTop + h / 2, bz}, {24, h, length},
                 Color{0.5f + 0.02f * static_cast<float>(b), 0.52f, 0.58f + 0.01f * static_cast<float>(k), 1}, false,
                 streets);
      }
    }
  }
}

}  // namespace content::city_life
