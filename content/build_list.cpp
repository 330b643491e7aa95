#include "content/build_list.hpp"

#include "content/frontend_scenes.hpp"
#include "content/gameplay_scene.hpp"
#include "engine/core/engine.hpp"
#include "state/scenes.hpp"

namespace content {

void registerBuildList(engine::Engine& engine) {
  namespace scenes = game::scenes;
  // The menus address some scenes by build index (0 is the main menu; "next" and "previous" are
  // the neighbours in this order), so the order is part of the game.
  engine.addScene(scenes::kMainMenu, buildMainMenu);                // 0
  engine.addScene(scenes::kVehicleCarousel, buildVehicleCarousel);  // 1
  engine.addScene(scenes::kMissionScreen, buildMissionScreen);      // 2
  engine.addScene(scenes::kLevelScreen, buildLevelScreen);          // 3
  engine.addScene(scenes::kLoading, buildLoadingScene);             // 4
  engine.addScene(scenes::kGameplay, buildGameplayScene);           // 5
  engine.addScene(scenes::kRobotLevels, buildRobotLevelsScene);     // 6
  engine.addScene(scenes::kSingleSceneMenu, buildSingleSceneMenu);  // 7
  // The briefings, reached from the level screen, from kFirstBriefingIndex on.
  for (int level : briefingLevels()) engine.addScene(briefingSceneName(level), buildBriefing);
}

}  // namespace content
