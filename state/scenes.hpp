#pragma once
// The name of every scene of the build list, spelled once. content/build_list.cpp registers the
// scenes under these names, and every load by name in the game uses them. They live here, in the
// lowest game library, because the front end and the level load scenes and content/ links both.
//
// The build order is part of the game: the menus load "next" and "previous" and build index 0.
namespace game::scenes {

inline constexpr const char* kMainMenu = "MainMenu";                // 0
inline constexpr const char* kVehicleCarousel = "PlayerSelection";  // 1, the multi-scene layout's
inline constexpr const char* kMissionScreen = "MissionSelection";   // 2
inline constexpr const char* kLevelScreen = "LevelSelection";       // 3
inline constexpr const char* kLoading = "LoadingScene";             // 4, loads kGameplay
inline constexpr const char* kGameplay = "Gameplay";                // 5, the vehicle levels
inline constexpr const char* kRobotLevels = "levels";               // 6, the robot-elimination levels
// The single-scene layout's menu: not the level screen, although the names differ only in case.
inline constexpr const char* kSingleSceneMenu = "levelSelection";  // 7
// The briefings (content's briefingSceneName) follow from this build index on.
inline constexpr int kFirstBriefingIndex = 8;

}  // namespace game::scenes
