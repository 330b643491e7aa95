#include "level/level_spawner.hpp"

#include "combat/kill_tally.hpp"
#include "engine/ui/text.hpp"
#include "engine/vehicle/car_controller.hpp"
#include "player/smooth_follow.hpp"
#include "state/constants.hpp"
#include "state/scenes.hpp"

namespace game {

namespace {
void place(const engine::Ref<engine::GameObject>& o, const Pose& p) {
  if (o) o->transform().setPositionAndRotation(p.position, p.rotation);
}
void follow(const char* cameraName, engine::GameObject* target) {
  engine::GameObject* cam = engine::GameObject::find(cameraName);
  SmoothFollow* f = cam ? cam->getComponent<SmoothFollow>() : nullptr;
  if (!f) {
    engine::logError("levelSpawner: no follow camera named \"", cameraName, "\"");
    return;
  }
  f->target = target;
}
}  // namespace

engine::GameObject* levelSpawner::selectedPlayer() const {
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

  if (!selectedPlayer()) {
    engine::logError("Selected vehicle ", Constants::selectedCharacter, " is not in the player list of ",
                     Players.size(), "; using the first vehicle");
    Constants::selectedCharacter = 0;
  }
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
  }

  Constants::isEscapeLevel = levelDef->isEscapelevel;
  place(missionDetailCam, levelDef->InitialCameraPos);
  engine::log("PickUp Count", Constants::pickupCount);

  const auto k = static_cast<size_t>(Constants::pickupCount);
  if (k < levelDef->PickupPoint.size()) place(pickupPoint, levelDef->PickupPoint[k]);
  else if (pickupPoint) pickupPoint->setActive(false);  // a level without pickups: the finish decides
  place(PickupCam, levelDef->PickupCamPos);
  place(finishPos, levelDef->FinishPoint);
  // One scene serves every level: the finish shows at once only when there is nobody to pick up.
  if (finishPos) finishPos->setActive(levelDef->PickupPoint.empty());
  place(FinishCamera, levelDef->FinishCamPos);
  if (k < levelDef->civillian.size() && k < civillian.size()) place(civillian[k], levelDef->civillian[k]);
  if (instructions) instructions->text = levelDef->mainString;

  // Only the level's share of the scene's rivals races.
  for (size_t i = 0; i < rivals.size(); ++i)
    if (rivals[i]) rivals[i]->setActive(static_cast<int>(i) < levelDef->rivals);
}

}  // namespace game
