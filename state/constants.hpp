#pragma once
// What one run carries from the menus into a level, and what a running level counts. Process-wide
// and never saved: these start at their process-start values and keep what was last written
// across scene loads.
#include "engine/core/engine.hpp"

namespace game {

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

  void start() override { pickupCount = 0; }

  // Process-start values (tests).
  static void resetStatics() {
    selectedMission = 1;
    selectedCharacter = 1;
    selectedLevel = 1;
    totalEnemies = enemiesKilled = 0;
    totalEnemyCopters = enemyCoptersKilled = 0;
    totalEnemyTanks = enemyTanksKilled = 0;
    isEscapeLevel = false;
    levelComplete = true;
    pickupCount = 0;
  }
};

// Global level number of a level within a mission, 1..20 for the game's 4 missions of 5.
inline int globalLevel(int mission, int levelInMission) { return (mission - 1) * 5 + levelInMission; }

}  // namespace game
