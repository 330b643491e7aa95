#pragma once
// The enemy tank (tag "EnemyTank"): it never moves; its turret turns toward the player and its
// barrel fires an aimed shot every 2 s while its line of sight reaches the player.
#include "engine/core/engine.hpp"

namespace engine {
class NavMeshAgent;
class AudioSource;
}  // namespace engine

namespace game {

class EnemyTankAI : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;
  bool isAlive = true;
  float followThreshold = 90;
  float AttackThreshold = 60;
  bool isAlert = false;
  bool isAttacking = true;
  engine::Template bulletPrefab;
  engine::Ref<engine::GameObject> bulletSpawnPoint;
  float FireSpeed = 5000;
  engine::Ref<engine::NavMeshAgent> navComponent;
  engine::Ref<engine::GameObject> turret;         // its first child carries the barrel's firing animation
  engine::Ref<engine::GameObject> raycastOrigin;  // where the line of sight starts
  engine::Template FireExplosion;                 // muzzle flash
  engine::Ref<engine::AudioSource> firingSound;

  static constexpr float kTurn = 0.1f;
  static constexpr float kReload = 2;
  static constexpr float kSightReach = 100000;

  void awake() override;
  void update() override;
  void DisableAttack() { isAttacking = true; }

  // The barrel's line of sight meets the player first (a wall or another enemy blocks it).
  bool seesPlayer() const;

  const engine::Operations& operations() const override;
};

}  // namespace game
