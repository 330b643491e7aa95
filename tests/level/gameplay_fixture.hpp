/*
 * Builds a world with the real level scene and two empty ones that it can move on to. Call load()
 * before touching the pointers: it writes the selection statics, loads the scene, runs one frame
 * and looks the objects up. The pointers are borrowed from the scene, so another load() replaces
 * them.
 */
#pragma once
// The real "Gameplay" scene in a test world, with the selection a menu would have made.
#include "content/gameplay_scene.hpp"
#include "engine/physics/rigidbody.hpp"
#include "frontend/level_selection.hpp"
#include "frontend/mission_selection.hpp"
#include "level/hudscript.hpp"
#include "level/level_spawner.hpp"
#include "player/flying_bus_script.hpp"
#include "player/ground_detector.hpp"
#include "player/race_handler.hpp"
#include "player/robot_transformation.hpp"
#include "player/smooth_follow.hpp"
#include "state/constants.hpp"
#include "tests/support/test_world.hpp"

namespace game::testing {

struct GameplayLevel {
  test::TestWorld world;
  hudscript* hud = nullptr;
  levelSpawner* spawner = nullptr;
  engine::GameObject* car = nullptr;
  RaceHandler* race = nullptr;
  FlyingBusScript* flight = nullptr;
  GroundDetector* ground = nullptr;

  GameplayLevel() {
    world.engine().addScene("MainMenu", {});
    world.engine().addScene("LoadingScene", {});
    world.engine().addScene("Gameplay", content::buildGameplayScene);
  }
  // Loads level `level` of the selection as the level screen would, with vehicle `vehicle`.
  void load(int level, int vehicle = 0) {
    LevelSelection::LevelSelect = level;
    // Five levels to a mission: level 5 gives 4 / 5 + 1 = 1, level 6 gives 2, and level 0 gives no
    // mission.
    MissionSelection::MissionSelect = level >= 1 ? (level - 1) / 5 + 1 : 0;
    Constants::selectedCharacter = vehicle;
    world.engine().loadScene("Gameplay");
    world.step();
    hud = engine::findObjectOfType<hudscript>();
    spawner = engine::findObjectOfType<levelSpawner>();
    race = engine::findObjectOfType<RaceHandler>();
    car = race ? &race->gameObject() : nullptr;
    flight = car ? car->getComponent<FlyingBusScript>() : nullptr;
    ground = engine::findObjectOfType<GroundDetector>();
  }
  // Rounds to whole frames at 60 a second: 0.6 s is 36 frames.
  void seconds(double s) { world.step(static_cast<int>(s * 60 + 0.5)); }
  bool showing(const engine::Ref<engine::GameObject>& o) const { return o && o->activeInHierarchy(); }
};

}  // namespace game::testing
