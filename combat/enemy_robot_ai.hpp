#pragma once
// A simpler robot controller that drives its animator by triggers only: it chases the player it
// found when it was made and plays "shoot" at close range, every half second at most.
#include "engine/core/engine.hpp"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace game {

class enemyRobotAI : public engine::Component {
 public:
  engine::Ref<engine::GameObject> playerRobot;  // the object tagged "Player" when this was made
  float followThreshold = 40;
  float attackThreshold = 12;
  float smooth = 0.01f;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::NavMeshAgent> navComponent;
  bool isAlert = false;
  bool isAttacking = false;  // an attack is running

  void awake() override;
  void update() override;
  void DisableisAttack() { isAttacking = false; }

  const engine::Operations& operations() const override;
};

}  // namespace game
