#pragma once
// The districts of the "Gameplay" city: where each mission's levels are played and what each
// district's look dresses. A district is a box on the ground seen from above (x and z) with the
// height of its ground's top.
//
//   Downtown       the street grid round the main avenue, from the south waterfront up to the
//                  cross street at z = 755;
//   Sea port       the grid's northern blocks beyond it, up to the quay where the ground meets
//                  the water (z = 1000; the basin lies beyond);
//   Robot district the lower ground east of the river, round kDistrictCentre.
#include "content/gameplay_parts.hpp"
#include "content/gameplay_scene.hpp"
#include "engine/math/math.hpp"

namespace content::districts {

struct District {
  const char* name;
  float minX, maxX, minZ, maxZ;
  float ground;  // the top of its ground

  constexpr bool contains(const engine::Vec3& p) const {
    return p.x >= minX && p.x <= maxX && p.z >= minZ && p.z <= maxZ;
  }
  constexpr engine::Vec3 centre() const { return {(minX + maxX) / 2, ground, (minZ + maxZ) / 2}; }
  constexpr engine::Vec3 size() const { return {maxX - minX, 0, maxZ - minZ}; }
};

inline constexpr District kDowntown{"Downtown", -120, 120, -100, 755, kGroundTop};
inline constexpr District kSeaPort{"SeaPort", -120, 120, 755, 1000, kGroundTop};
inline constexpr District kRobotDistrict{"RobotDistrict", gameplay::kDistrictCentre.x - 150,
                                         gameplay::kDistrictCentre.x + 150, gameplay::kDistrictCentre.z - 400,
                                         gameplay::kDistrictCentre.z + 400, gameplay::kDistrictGround};

// The world round the districts, out past the fog's end (900 m from the eye) from anywhere a
// player goes, flights beyond the city's edge included: the sea round the city's waters (to the
// west, north and south), and east of the river a bank at the city's height falling by a slope to
// the robot district's lower ground, which goes on round that district.
inline constexpr float kGroundBeyond = 1400;  // past the farthest district on every side
inline constexpr float kWorldMinZ = kDowntown.minZ - kGroundBeyond, kWorldMaxZ = kSeaPort.maxZ + kGroundBeyond;
inline constexpr float kRiverBank = 320, kSlopeTop = 450, kSlopeFoot = 650;  // x
inline constexpr engine::Color kLowland{0.36f, 0.44f, 0.3f, 1};  // the rough ground round the works

// The sea port is low: its blocks are warehouses and yards of stacked containers by turns, not
// towers, so its cranes and the ships beyond the quay show over them. Each is a box the game
// collides with, named for what stands on it.
struct PortBlock {
  const char* name;
  float height;
};
inline constexpr PortBlock kWarehouse{"Warehouse", 10}, kContainerYard{"ContainerYard", 5.2f};
// The block at place n along a row of the port's blocks.
constexpr const PortBlock& portBlock(int n) { return n % 2 ? kContainerYard : kWarehouse; }

// The district a mission is played in: 1 downtown, 2 the sea port, 3 and 4 the robot district;
// null for a mission the game does not have.
constexpr const District* missionDistrict(int mission) {
  switch (mission) {
    case 1: return &kDowntown;
    case 2: return &kSeaPort;
    case 3:
    case 4: return &kRobotDistrict;
    default: return nullptr;
  }
}

}  // namespace content::districts
