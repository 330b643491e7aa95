#pragma once
// The life of the "Gameplay" city: the road grid its traffic drives, the pavements and open
// ground its people walk, and the cars, police, pedestrians, joggers and helicopters themselves,
// with the wrecks and explosions a destroyed car leaves.
//
// The grid, on each side of the main avenue (x = 0, the course of the vehicle levels): a plaza
// and the first row of buildings, then an inner ring road (x = ±59), a row of outer blocks and
// an outer ring road (x = ±105), joined by cross streets. Traffic loops round the outer blocks
// and never enters the main avenue, so a level's course stays clear; people cross the roads only
// at the zebra crossings.
#include <iterator>
#include <vector>

#include "engine/animation/animator_controller.hpp"
#include "engine/core/engine.hpp"

namespace game {
class LifeSleep;
}

namespace content::city_life {

// Navigation areas, defined before the scene bakes; the higher id wins where surfaces overlap.
struct Areas {
  int openGround = -1, pavement = -1, road = -1, crossing = -1;
};
Areas defineAreas();

inline constexpr float kInnerRing = 59, kOuterRing = 105;  // road centres, |x|
inline constexpr float kRoadWidth = 10, kLane = 2.5f;       // a lane's centre from the road's
// The cross streets between the rings, z of their centres.
inline constexpr float kCrossStreets[] = {-85, 125, 335, 545, 755, 965};
inline constexpr float kPanicDistance = 12;

// A traffic loop round a block: the centres of the roads on its four sides, and their height.
struct Loop {
  float x0, x1, z0, z1, y;
};
// The robot district's loop, round the blocks east of its avenue (clear of the avenue, its wall
// and the hero's props on its west side).
inline constexpr Loop kDistrictLoop{1020, 1090, -89, 407.5f, 40};
// Ten loops round the outer blocks of the city and one in the robot district.
inline constexpr int kTrafficLoops = 2 * (std::size(kCrossStreets) - 1) + 1;

// The roads, pavements, crossings and outer blocks (static geometry, so before the bake).
void buildStreets(engine::Scene& s, const Areas& areas);

// How much life: per traffic loop, cars of which one is a police car; pedestrians in all.
struct Population {
  int carsPerLoop = 5;
  int pedestrians = 80;
  int joggers = 4;
  int helicopters = 2;
};
// The tag of the traffic in the level being loaded: "EnemyCar" where the hero can wreck cars,
// "block" in vehicle levels, where running into one is a hit.
const char* trafficTag();
// Each car, person and helicopter is handed to sleep, which rests those far from the camera.
void buildTraffic(engine::Scene& s, const Population& p, game::LifeSleep& sleep);
void buildPeople(engine::Scene& s, const Population& p, game::LifeSleep& sleep);

// A walking person's animator: the figure's walk, looping ("isWalking"), and a quicker stride
// while "isRunning"; whatever moves the person moves it, so no root motion.
engine::AnimatorControllerPtr pedestrianController();

// All of it, as the "Gameplay" scene has it; ground is the city's open ground.
void buildCityLife(engine::Scene& s, engine::GameObject* ground, const Population& p = {});

}  // namespace content::city_life
