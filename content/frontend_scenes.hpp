#pragma once
// The menu scenes of both front-end layouts, built in code: the main menu, the vehicle carousel,
// the mission and level screens, the loading scene, the single-scene menu and the briefings.
#include <string>
#include <string_view>
#include <vector>

#include "content/vehicles.hpp"
#include "state/scenes.hpp"

namespace engine {
class Scene;
}

namespace content {

void buildMainMenu(engine::Scene& scene);
void buildVehicleCarousel(engine::Scene& scene);
void buildMissionScreen(engine::Scene& scene);
void buildLevelScreen(engine::Scene& scene);
void buildLoadingScene(engine::Scene& scene);
void buildSingleSceneMenu(engine::Scene& scene);
// A briefing room before a level: the story slides, then the typed briefing. Its scene is named
// briefingSceneName(level) so that the board finds its level number in the name.
void buildBriefing(engine::Scene& scene);

// The briefing scenes follow the scenes the menus address by index, from this build index on.
using game::scenes::kFirstBriefingIndex;
// The levels that open with a briefing, in the build order of their scenes.
const std::vector<int>& briefingLevels();
// "Story" + level.
inline constexpr std::string_view kBriefingScenePrefix = "Story";
std::string briefingSceneName(int level);


}  // namespace content
