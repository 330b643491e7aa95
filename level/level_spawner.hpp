#pragma once
// The setup of a "Gameplay" level: turns the selection into a playable situation once, when the
// scene is created. The chosen vehicle goes to its start pose, the cameras follow it, the pickup
// marker, first passenger and finish take their places, and the instruction text is filled in.
#include <optional>
#include <vector>

#include "engine/core/engine.hpp"
#include "state/level_details.hpp"

namespace engine {
class Text;
}

namespace game {

class hudscript;

class levelSpawner : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> Players;  // indexed by Constants.selectedCharacter
  engine::Ref<engine::GameObject> missionDetailCam, FinishCamera, PickupCam;
  engine::Ref<engine::GameObject> finishPos, pickupPoint;
  std::vector<engine::Ref<engine::GameObject>> civillian;  // indexed by Constants.pickupCount
  engine::Ref<engine::Text> instructions;
  // Carried for other components.
  engine::Ref<hudscript> hud;
  float civillianPanicThreshold = 0;
  int currentLvl = 0;
  int currentFinishPointIndex = 0;
  // The rival cars of the scene, in the order a level's "rivals" count takes them.
  std::vector<engine::Ref<engine::GameObject>> rivals;
  // The transforming robot (the object carrying its RobotTransformation and every form) and the
  // on-foot hero, each inactive unless the level's record picks it; the cameras that follow
  // them, which replace the car camera in their levels.
  engine::Ref<engine::GameObject> robot, hero, heroCameras;
  // The opening's shots: this long on the level's task, then the player, followed this far
  // behind (x) and this high above (y).
  float openingTaskShot = 1.6f;
  engine::Vec2 playerShot{14, 6};
  // The scene's parking-style finish zones, placed from the level's record and shown one at a time.
  std::vector<engine::Ref<engine::GameObject>> finishZones;

  std::optional<levelDetails> levelDef;

  void awake() override;

  // Who the player is in this level: the chosen vehicle (null when the selection is outside the
  // list), the robot's walking form, or the on-foot hero.
  engine::GameObject* selectedPlayer() const;
  // The level record's enemies, at their places.
  void spawnEnemies();
  // A finish zone was filled: the next one shows, and after the last the level is complete.
  void finishZoneFilled();

 private:
  engine::GameObject* chosenVehicle() const;
  // A race: the rivals' waypoints and the rank points along the level's course, the rivals on
  // the grid at the level's pace.
  void layRaceCourse();
  void spawnHero(const Pose& start);
  engine::Routine openingCutToPlayer(engine::Ref<engine::GameObject> player);
};

}  // namespace game
