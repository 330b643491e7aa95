#include "level/level_spawner.hpp"

#include <algorithm>
#include <cmath>

#include "combat/kill_tally.hpp"
#include "engine/core/resources.hpp"
#include "engine/ui/text.hpp"
#include "engine/vehicle/car_controller.hpp"
#include "engine/graphics/camera.hpp"
#include "level/checkpoint_reached_check.hpp"
#include "level/hudscript.hpp"
#include "player/cameras.hpp"
#include "player/robot_cameras.hpp"
#include "player/robot_transformation.hpp"
#include "player/smooth_follow.hpp"
#include "state/constants.hpp"
#include "state/scenes.hpp"

namespace game {

namespace {
void place(const engine::Ref<engine::GameObject>& o, const Pose& p) {
  if (o) o->transform().setPositionAndRotation(p.position, p.rotation);
}
SmoothFollow* follow(const char* cameraName, engine::GameObject* target) {
  engine::GameObject* cam = engine::GameObject::find(cameraName);
  SmoothFollow* f = cam ? cam->getComponent<SmoothFollow>() : nullptr;
  if (!f) {
    engine::logError("levelSpawner: no follow camera named \"", cameraName, "\"");
    return nullptr;
  }
  f->target = target;
  return f;
}
}  // namespace

engine::GameObject* levelSpawner::selectedPlayer() const {
  if (levelDef && levelDef->isRobotLevel()) {
    auto* forms = robot ? robot->getComponent<RobotTransformation>() : nullptr;
    return forms ? forms->basicRobot.get() : nullptr;
  }
  if (levelDef && levelDef->isOnFootLevel()) return hero.get();
  return chosenVehicle();
}

engine::GameObject* levelSpawner::chosenVehicle() const {
  const int i = Constants::selectedCharacter;
  if (i < 0 || i >= static_cast<int>(Players.size())) return nullptr;
  return Players[static_cast<size_t>(i)].get();
}

void levelSpawner::awake() {
  kills::startLevel();
  engine::log("Selected Level", Constants::selectedLevel);
  Constants::selectedLevel = state::LevelSelection::LevelSelect;
  Constants::pickupCount = 0;

  const std::string name = levelDetails::resourceName(Constants::selectedLevel);
  levelDef = levelDetails::load(name);
  if (!levelDef) {
    // Past the last level, or no level chosen: nothing can be placed, so back to the menu.
    engine::logError("Level ", Constants::selectedLevel, " has no level details (\"", name,
                     "\"); returning to \"", scenes::kMainMenu, "\"");
    engine::SceneManager::loadScene(scenes::kMainMenu);
    return;
  }

  if (!chosenVehicle()) {
    engine::logError("Selected vehicle ", Constants::selectedCharacter, " is not in the player list of ",
                     Players.size(), "; using the first vehicle");
    Constants::selectedCharacter = 0;
  }
  if (!levelDef->isVehicleLevel()) spawnHero(levelDef->player);
  engine::GameObject* p = selectedPlayer();
  if (!p) {
    engine::logError("levelSpawner: the scene has no player vehicles");
    return;
  }
  p->setActive(true);
  p->transform().setPositionAndRotation(levelDef->player.position, levelDef->player.rotation);

  follow("MissionDetailsCamera", p);
  follow("FlyingCamera", p);
  if (auto* carCam = engine::findObjectOfType<engine::CarCamera>(true)) {
    carCam->setTarget(p);
    carCam->snap();
    // The robot and the hero bring their own cameras.
    if (!levelDef->isVehicleLevel()) carCam->transform().root().gameObject().setActive(false);
  }
  // The minimap keeps over the player: the carousel's vehicle by its own choice, else the hero.
  if (!levelDef->isVehicleLevel())
    if (auto* mini = engine::findObjectOfType<MiniMapCameraFollow>(true)) {
      mini->player.clear();
      mini->target = p;
    }

  Constants::isEscapeLevel = levelDef->isEscapelevel;
  spawnEnemies();
  kills::startLevel();  // the enemies the level brought are what must fall
  place(missionDetailCam, levelDef->InitialCameraPos);
  engine::log("PickUp Count", Constants::pickupCount);

  const auto k = static_cast<size_t>(Constants::pickupCount);
  if (k < levelDef->PickupPoint.size()) place(pickupPoint, levelDef->PickupPoint[k]);
  else if (pickupPoint) pickupPoint->setActive(false);  // a level without pickups: the finish decides
  place(PickupCam, levelDef->PickupCamPos);
  place(finishPos, levelDef->FinishPoint);
  // One scene serves every level: the finish shows at once only when there is nobody to pick up.
  // A kill level has no marker to reach: its enemies are the goal.
  const bool killLevel = !levelDef->enemies.empty() && !levelDef->isEscapelevel && !levelDef->carriesDelivery;
  if (finishPos) finishPos->setActive(levelDef->PickupPoint.empty() && levelDef->finishZones.empty() && !killLevel);
  place(FinishCamera, levelDef->FinishCamPos);
  if (k < levelDef->civillian.size() && k < civillian.size()) place(civillian[k], levelDef->civillian[k]);
  if (instructions) instructions->text = levelDef->mainString;

  // The robot's finish zones: the first shows, the others wait for it.
  for (size_t i = 0; i < finishZones.size(); ++i) {
    if (!finishZones[i]) continue;
    const bool used = i < levelDef->finishZones.size();
    if (used) place(finishZones[i], levelDef->finishZones[i]);
    finishZones[i]->setActive(used && i == 0);
  }
  if (levelDef->finishZones.size() > finishZones.size())
    engine::logError("Level ", Constants::selectedLevel, " has ", levelDef->finishZones.size(),
                     " finish zones; the scene holds ", finishZones.size());

  // The opening shows where the task is: the first passenger's stop, the first finish zone or
  // the marker a delivery or an escape must reach. A race opens on its grid, a fight on the
  // player with the enemies about.
  engine::GameObject* task = nullptr;
  if (!levelDef->PickupPoint.empty()) task = pickupPoint.get();
  else if (!levelDef->finishZones.empty() && !finishZones.empty()) task = finishZones[0].get();
  else if (levelDef->carriesDelivery) task = finishPos.get();
  if (task) {
    follow("MissionDetailsCamera", task);
    startRoutine(openingCutToPlayer(p));
  }

  // Only the level's share of the scene's rivals races.
  for (size_t i = 0; i < rivals.size(); ++i)
    if (rivals[i]) rivals[i]->setActive(static_cast<int>(i) < levelDef->rivals);
  if (levelDef->rivals > 0) layRaceCourse();
  else  // no race: its gates stay off the road
    for (engine::GameObject* gate : engine::GameObject::findGameObjectsWithTag("RankCounter")) gate->setActive(false);
  if (static_cast<size_t>(levelDef->rivals) > rivals.size())
    engine::logError("Level ", Constants::selectedLevel, " races ", levelDef->rivals, " rivals; the scene holds ",
                     rivals.size());
  // A cargo level's crates wait at each stop.
  if (engine::Transform* crates = pickupPoint ? pickupPoint->transform().find("CargoStack") : nullptr)
    crates->gameObject().setActive(levelDef->cargo);
}

engine::Routine levelSpawner::openingCutToPlayer(engine::Ref<engine::GameObject> player) {
  // Half the opening on the task, then the player it is for, before the fade to play: the
  // camera comes in closer and swings down behind the player's heading.
  co_await engine::seconds(openingTaskShot);
  if (!player) co_return;
  if (SmoothFollow* f = follow("MissionDetailsCamera", player.get())) {
    f->distance = playerShot.x;
    f->height = playerShot.y;
    f->rotationDamping = 1.5f;
    f->heightDamping = 2.5f;
  }
}

void levelSpawner::layRaceCourse() {
  const std::vector<engine::Vec3>& route = levelDef->raceRoute;
  std::vector<engine::GameObject*> gates = engine::GameObject::findGameObjectsWithTag("RankCounter");
  engine::GameObject* container = engine::GameObject::find("Waypoints Container");
  const size_t waypoints = container ? container->transform().children().size() : 0;
  if (route.size() > std::min(gates.size(), waypoints))
    engine::logError("Level ", Constants::selectedLevel, " has a race course of ", route.size(), " points; the scene holds ",
                     waypoints, " waypoints and ", gates.size(), " rank points");
  // The rivals' waypoints: the course in order, the spare ones on its last point.
  if (container) {
    const auto points = container->transform().children();
    for (size_t i = 0; i < points.size(); ++i) points[i]->setPosition(route[std::min(i, route.size() - 1)]);
  }
  // A rank point stands across the course at each of its points, so the point a rival heads for
  // next is the next rank point, the one the ranking measures both cars against.
  std::sort(gates.begin(), gates.end(), [](engine::GameObject* a, engine::GameObject* b) {
    return a->name().size() != b->name().size() ? a->name().size() < b->name().size() : a->name() < b->name();
  });
  const engine::GameObject* player = selectedPlayer();
  engine::Vec3 from = player ? player->transform().position() : route.front();
  for (size_t k = 0; k < gates.size(); ++k) {
    if (k >= route.size()) {
      gates[k]->setActive(false);
      continue;
    }
    const engine::Vec3 leg = route[k] - from;
    const float yaw = std::atan2(leg.x, leg.z) * engine::kRad2Deg;
    gates[k]->transform().setPositionAndRotation(route[k] + engine::Vec3(0, 16, 0), engine::euler(0, yaw, 0));
    from = route[k];
  }
  // The rivals line up on the grid ahead of the player, the fastest in front, and cruise at the
  // level's pace: the player starts last and has to overtake.
  const engine::Transform& start = selectedPlayer() ? selectedPlayer()->transform() : transform();
  for (size_t i = 0; i < rivals.size() && static_cast<int>(i) < levelDef->rivals; ++i) {
    engine::GameObject* r = rivals[i].get();
    if (!r) continue;
    const float side = i % 2 == 0 ? -4.0f : 4.0f, ahead = 6.0f - 8.0f * static_cast<float>(i);
    r->transform().setPositionAndRotation(start.position() + start.right() * side + start.forward() * ahead,
                                          start.rotation());
    if (auto* ai = r->getComponent<engine::CarAIController>()) {
      ai->cruiseSpeed = levelDef->rivalSpeed - 4.0f * static_cast<float>(i);
      // A racer takes the course's bends hard, not at a delivery van's crawl.
      ai->cornerSpeed = std::max(ai->cornerSpeed, 0.7f * ai->cruiseSpeed);
      if (auto* car = r->getComponent<engine::CarController>()) car->maxSpeed = std::max(car->maxSpeed, ai->cruiseSpeed + 15);
    }
  }
}

void levelSpawner::spawnEnemies() {
  for (const EnemySpawn& e : levelDef->enemies) {
    const engine::Template t = engine::Resources::loadTemplate(levelDetails::enemyTemplate(e.kind));
    if (!t) continue;  // the resources have said which
    engine::instantiate(t, e.pose.position, e.pose.rotation);
  }
}

void levelSpawner::spawnHero(const Pose& start) {
  // The chosen vehicle's paint goes onto the robot's car form, so the car the player picked is
  // the car the robot becomes.
  engine::GameObject* chosen = chosenVehicle();
  auto* forms = robot ? robot->getComponent<RobotTransformation>() : nullptr;
  if (levelDef->isRobotLevel()) {
    if (!forms) {
      engine::logError("levelSpawner: the scene has no robot for a robot level");
      return;
    }
    robot->setActive(true);
    engine::Transform* paint = chosen ? chosen->transform().find("ChassisJoint(Clone)") : nullptr;
    auto* from = paint ? paint->gameObject().getComponent<engine::MeshRenderer>() : nullptr;
    if (from && forms->carRobot)
      for (auto* r : forms->carRobot->getComponentsInChildren<engine::MeshRenderer>(true))
        if (r->gameObject().name() == "Paint") r->color = from->color;
    for (auto* form : {forms->bikeRobot.get(), forms->carRobot.get(), forms->heliRobot.get()})
      if (form) form->transform().setPositionAndRotation(start.position, start.rotation);
  } else if (hero) {
    // Only the heavy hero smashes the ground and wrecks what he runs into.
    hero->setName(levelDef->hero == "hulk" ? "hulk" : "Hero");
    if (auto* chase = engine::findObjectOfType<FollowCamera2>(true)) {
      chase->targetArray[0] = hero;
      chase->target = hero;
    }
  }
  setShown(heroCameras, true);
  if (hud) setShown(hud->CarKitCanvas, false);
  for (auto* carry : engine::findObjectsOfType<CheckpointReachedCheck>(true)) carry->setEnabled(levelDef->carriesDelivery);
}

void levelSpawner::finishZoneFilled() {
  const auto next = static_cast<size_t>(currentFinishPointIndex);
  if (levelDef && next < levelDef->finishZones.size() && next < finishZones.size()) {
    setShown(finishZones[next], true);
    return;
  }
  engine::log("Every finish zone is filled");
  if (hud) hud->DisplayLevelComplete();
  else if (auto* h = engine::findObjectOfType<hudscript>()) h->DisplayLevelComplete();
}

}  // namespace game
