// The "Gameplay" scene (the vehicle levels: pickups, deliveries, races), built in parts.
#include "content/gameplay_scene.hpp"

#include "content/city_life.hpp"
#include "content/enemies.hpp"
#include "content/gameplay_parts.hpp"
#include "content/scene_objects.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "level/hudscript.hpp"
#include "level/level_spawner.hpp"
#include "player/race_handler.hpp"

namespace content {

// A default-made population gives the standard city, and the build itself is shared, so the two
// entry points differ in that argument alone.
void buildGameplayScene(engine::Scene& s) { buildGameplaySceneWith(s, city_life::Population{}); }

// Makes the parts first and wires them at the end, since the spawner can only be handed objects
// that exist. Later parts take the results of earlier ones, so the calls can't be reordered
// freely.
void buildGameplaySceneWith(engine::Scene& s, const city_life::Population& life) {
  using namespace gameplay;
  // The setup wakes first: the HUD and the vehicle read the selection it settles.
  auto* spawner = scene_objects::node(s, "LevelSpawner")->addComponent<game::levelSpawner>();
  buildCity(s, life);
  dressCity(s);
  buildRobotDistrict(s);
  buildSurroundings(s);
  const Course course = buildCourse(s);
  const StagingCameras cameras = buildStagingCameras(s);
  const std::vector<Vehicle> cars = buildPlayerVehicles(s);
  // The rivals' drivers are given the course's waypoints here, so the course has to be built
  // before them.
  const std::vector<engine::GameObject*> rivals = buildRivals(s, course.waypoints);
  const Hud hud = buildHud(s);
  // Needs the finished HUD: without its "MiniMap" box the camera is still made, but no view is
  // attached to show it.
  buildMinimap(s, hud, cars);
  const Heroes heroes = buildHeroes(s, hud, cars);
  enemies::registerTemplates();  // the enemies a level record brings

  // The level's setup.
  for (const Vehicle& c : cars) spawner->Players.emplace_back(c.root);
  spawner->missionDetailCam = &cameras.missionDetails->gameObject();
  spawner->FinishCamera = &cameras.finishLine->gameObject();
  spawner->PickupCam = &cameras.pickup->gameObject();
  spawner->finishPos = course.finish;
  spawner->pickupPoint = course.pickup;
  for (engine::GameObject* p : course.passengers) spawner->civillian.emplace_back(p);
  spawner->instructions = hud.instructions;
  spawner->hud = hud.hud;
  spawner->civillianPanicThreshold = city_life::kPanicDistance;
  // All the cars share one health bar. They are built inactive and the spawner activates the
  // chosen one.
  for (const Vehicle& c : cars) c.race->healthProgress = hud.health;
  for (engine::GameObject* r : rivals) spawner->rivals.emplace_back(r);
  spawner->robot = heroes.robot;
  spawner->hero = heroes.hero;
  spawner->heroCameras = heroes.cameras;
  for (engine::GameObject* z : heroes.finishZones) spawner->finishZones.emplace_back(z);
}

}  // namespace content
