#pragma once
// The enemy robot soldier (tag "EnemyRobot"): it notices the player, turns and walks to them on
// the navigation mesh, and at close range plays its shooting animation, whose frames call
// EnemyShoot; its striking animations switch its arm and leg colliders. Its size decides what a
// shot does to it: a full-size robot splits in two, a half-size one falls.
#include "engine/core/engine.hpp"

namespace engine {
class Animator;
class NavMeshAgent;
class BoxCollider;
}  // namespace engine

namespace game {

enum class botsize { Full, Half, HalfOfHalf };

class EnemyAI : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;  // the object tagged "Player", found every frame
  bool isAlive = true;
  float followThreshold = 40;
  float attackthreshold = 15;
  bool isAlert = false;
  bool isAttacking = true;  // ready to start an attack
  bool shooting = true;     // ready to fire from the animation
  engine::Template bulletPrefab;
  engine::Ref<engine::GameObject> bulletSpawn;
  float FireSpeed = 5000;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::NavMeshAgent> navComponent;
  botsize size = botsize::Full;
  bool full = false, half = false, halfOfHalf = false;

  static constexpr float kTurn = 0.01f;

  void awake() override;
  void update() override;

  void EnemyShoot();
  void bulletFireEnemy();
  void EnemyArmColliderEnable() { setArm(true); }
  void EnemyArmColliderDisable() { setArm(false); }
  void EnemyLegColliderEnable() { setLeg(true); }
  void EnemyLegColliderDisable() { setLeg(false); }
  void DisableIsAttack() { isAttacking = true; }
  void bulletInstantiateDelay() { shooting = true; }

  // The arm and leg bones, by their places under the robot's root.
  engine::BoxCollider* armCollider() const;
  engine::BoxCollider* legCollider() const;

  const engine::Operations& operations() const override;

 private:
  void setArm(bool on);
  void setLeg(bool on);
  void shoot();
};

}  // namespace game
