#pragma once
// The "Gameplay" scene (the vehicle levels: pickups, deliveries, races) and the "levels" scene
// (the robot-elimination layout), built in code.
namespace engine {
class Scene;
}

namespace content {
namespace city_life {
struct Population;
}

// World heights the level rules assume: the ground's top just below the flying floor.
inline constexpr float kGroundTop = 93.5f;

void buildGameplayScene(engine::Scene& scene);
// The same with a city of another population (the benchmarks').
void buildGameplaySceneWith(engine::Scene& scene, const city_life::Population& life);
void buildRobotLevelsScene(engine::Scene& scene);

}  // namespace content
