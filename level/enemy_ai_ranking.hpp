#pragma once
// Race ranking: each rival counts the numbered "RankCounter" checkpoints it passes in order and,
// every frame, compares its progress with the player's, keeping the player's CarsInFront right.
#include <vector>

#include "engine/core/engine.hpp"

namespace game {

class RaceHandler;
class EnemyAIRanking;

class EnemyAIRanking : public engine::Component {
 public:
  int checkpointCountEnemy = 0;
  // Every car of the race, rivals and player: the upper bound of CarsInFront.
  std::vector<engine::Ref<engine::GameObject>> carsInScene;
  engine::Ref<RaceHandler> raceHandlerObj;
  int currentAICarFrontFlag = 0;  // 1 while this rival is counted in the player's CarsInFront
  // "Waypoints Container" and all its descendants, in hierarchy order.
  std::vector<engine::Ref<engine::GameObject>> waypoints;
  int nextWayPoint = 1;
  int currentWayPoint = 0;
  int previousWayPoint = 0;
  bool rightWay = true;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::Collider& other) override;

 private:
  int loggedFlag_ = -1;  // the flag the last "Flag: " line showed; -1 before the first
};

// Gathers the race's references when it starts; the ranking itself lives in the rivals.
class RankHandler : public engine::Component {
 public:
  std::vector<engine::Ref<RaceHandler>> raceHandlers;
  engine::Ref<RaceHandler> player;
  std::vector<engine::Ref<EnemyAIRanking>> rankings;
  void start() override;
};

}  // namespace game
