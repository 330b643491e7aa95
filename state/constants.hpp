#pragma once
// The run's state: what one run carries from the menus into a level (the selection) and what a
// running level counts (Constants). Process-wide and never saved: these start at their
// process-start values and keep what was last written across scene loads.
//
// The menus, --level and the built-in player write a choice only through state::select(), so its
// copies cannot disagree. The level side reads the statics here and never includes a screen.
#include <optional>

#include "engine/core/engine.hpp"
#include "engine/core/process_statics.hpp"

namespace game {

namespace state {

// The selection statics are named after the screens that write them. Each screen class of the
// front end derives from its namesake here, so frontend code reads LevelSelection::LevelSelect
// and level code state::LevelSelection::LevelSelect: one value.
class MissionSelection {
 public:
  // The chosen mission, 1..4; 0 until a mission is chosen.
  static inline int MissionSelect = 0;
  static inline const auto statics_ = engine::ProcessStatics::keep(MissionSelect);
};

class LevelSelection {
 public:
  // The chosen global level number, (mission - 1) * 5 + level; 0 until a level is chosen.
  static inline int LevelSelect = 0;
  static inline const auto statics_ = engine::ProcessStatics::keep(LevelSelect);
};

class PlayerSelection {
 public:
  // Carousel position of the chosen vehicle, 0 = first; the vehicle screen's own and the
  // minimap camera's. It reaches the level through Constants.selectedCharacter.
  static inline int SelectCount = 0;
  static inline const auto statics_ = engine::ProcessStatics::keep(SelectCount);
};

// What a screen chose; what is left out keeps its earlier value.
struct Choice {
  std::optional<int> mission{};  // MissionSelection.MissionSelect and Constants.selectedMission
  std::optional<int> level{};    // LevelSelection.LevelSelect and Constants.selectedLevel (global)
  std::optional<int> vehicle{};  // Constants.selectedCharacter, an index into the level's players
};

// The one writer of a choice: every static that carries a part of it gets that part.
void select(const Choice& choice);

}  // namespace state

class Constants : public engine::Component {
 public:
  static inline int selectedMission = 1;
  // Index into the level's player list; 1 (the second vehicle) until a vehicle is chosen.
  static inline int selectedCharacter = 1;
  static inline int selectedLevel = 1;
  static inline int totalEnemies = 0;
  static inline int enemiesKilled = 0;
  static inline int totalEnemyCopters = 0;
  static inline int enemyCoptersKilled = 0;
  static inline int totalEnemyTanks = 0;
  static inline int enemyTanksKilled = 0;
  static inline bool isEscapeLevel = false;
  static inline bool levelComplete = true;
  // Passengers or deliveries picked up so far; also the index of the next pickup and passenger.
  static inline int pickupCount = 0;
  static inline const auto statics_ = engine::ProcessStatics::keep(
      selectedMission, selectedCharacter, selectedLevel, totalEnemies, enemiesKilled, totalEnemyCopters,
      enemyCoptersKilled, totalEnemyTanks, enemyTanksKilled, isEscapeLevel, levelComplete, pickupCount);

  void start() override { pickupCount = 0; }
};

inline constexpr int kMissionCount = 4, kLevelsPerMission = 5;
// The game's last level: completing it completes every mission.
inline constexpr int kLastLevel = kMissionCount * kLevelsPerMission;

// Global level number of a level within a mission, 1..20 for the game's 4 missions of 5.
inline int globalLevel(int mission, int levelInMission) { return (mission - 1) * kLevelsPerMission + levelInMission; }

// The mission a global level belongs to.
inline int missionOf(int level) { return (level - 1) / kLevelsPerMission + 1; }

}  // namespace game
