#include "content/build_list.hpp"

#include "content/frontend_scenes.hpp"
#include "content/gameplay_scene.hpp"
#include "engine/core/engine.hpp"

namespace content {

void registerBuildList(engine::Engine& engine) {
  // The menus address some scenes by build index (0 is the main menu; "next" and "previous" are
  // the neighbours in this order), so the order is part of the game.
  engine.addScene("MainMenu", buildMainMenu);                   // 0
  engine.addScene(kVehicleCarouselScene, buildVehicleCarousel); // 1
  engine.addScene(kMissionScene, buildMissionScreen);           // 2
  engine.addScene("LevelSelection", buildLevelScreen);          // 3
  engine.addScene("LoadingScene", buildLoadingScene);           // 4
  engine.addScene("Gameplay", buildGameplayScene);              // 5
  engine.addScene("levels", buildRobotLevelsScene);             // 6
  engine.addScene("levelSelection", buildSingleSceneMenu);      // 7
  // The briefings, reached from the level screen, from kFirstBriefingIndex on.
  for (int level : briefingLevels()) engine.addScene(briefingSceneName(level), buildBriefing);
}

}  // namespace content
