// The ground beyond the districts of the "Gameplay" scene, so the player never looks over an
// edge into nothing: the open sea round the city's own waters, the bank across the east river,
// the slope down to the robot district's lower ground and that ground round the district. A few
// large flat pieces that lie over nothing else, since the renderer pays per pixel drawn; the sea
// is water as the city's is, the land ground the way the district's is (not walkable, so the nav
// mesh keeps to the districts).
#include <cmath>

#include "content/city_districts.hpp"
#include "content/gameplay_parts.hpp"
#include "content/scene_objects.hpp"

namespace content::gameplay {

using engine::Color;
using engine::GameObject;
using namespace scene_objects;

void buildSurroundings(engine::Scene& s) {
  const Color sea{0.1f, 0.38f, 0.55f, 1}, grass{0.35f, 0.55f, 0.3f, 1};
  const districts::District &south = districts::kDowntown, &north = districts::kSeaPort, &works = districts::kRobotDistrict;
  const float minZ = districts::kWorldMinZ, maxZ = districts::kWorldMaxZ, beyond = districts::kGroundBeyond;
  // The city's waters (buildCity): the rivers either side out to the bank, the basin and the
  // south waterfront. The open sea goes on from their edges at their height.
  const Area waters{-districts::kRiverBank, districts::kRiverBank, south.minZ - 200, north.maxZ + 200};
  groundAround(s, "OpenSea", "water", waters, {south.minX - beyond, districts::kRiverBank, minZ, maxZ}, kGroundTop - 0.5f,
               sea, true, 2);
  groundPiece(s, "RiverBank", "ground", {districts::kRiverBank, districts::kSlopeTop, minZ, maxZ}, kGroundTop, grass);
  // From the bank's edge down to the lower ground, one tilted piece.
  const float run = districts::kSlopeFoot - districts::kSlopeTop, drop = kGroundTop - works.ground;
  GameObject* slope = node(s, "Slope", nullptr, {(districts::kSlopeTop + districts::kSlopeFoot) / 2, (kGroundTop + works.ground) / 2, 0});
  slope->transform().setLocalEulerAngles({0, 0, -glm::degrees(std::atan2(drop, run))});
  const float half = std::hypot(run, drop) / 2;
  groundPiece(s, "Slope", "ground", {-half, half, minZ, maxZ}, 0, grass, false, 1, slope);
  groundAround(s, "Lowland", "ground", {works.minX, works.maxX, works.minZ, works.maxZ},
               {districts::kSlopeFoot, works.maxX + beyond, minZ, maxZ}, works.ground, districts::kLowland);
}

}  // namespace content::gameplay
