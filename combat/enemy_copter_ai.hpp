#pragma once
// The enemy helicopter (tag "enemyCopter"): it notices the player, flies to them on its agent
// (ridden at a height above the mesh) and fires an aimed shot every 2 s at close range.
#include "engine/core/engine.hpp"

namespace engine {
class NavMeshAgent;
}

namespace game {

class enemyCopterAI : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;
  bool isAlive = true;
  float followThreshold = 80;
  float AttackThreshold = 30;
  bool isAlert = false;
  bool isAttacking = true;  // ready to fire
  engine::Template bulletPrefab;
  engine::Ref<engine::GameObject> bulletSpawnPoint;
  float FireSpeed = 5000;
  engine::Ref<engine::NavMeshAgent> navComponent;

  static constexpr float kTurn = 0.02f;
  static constexpr float kReload = 2;

  void awake() override;
  void update() override;
  void DisableAttack() { isAttacking = true; }

  // One shot from the muzzle at the player's position (the tank fires the same way).
  static void fireAt(const engine::Template& bullet, const engine::Ref<engine::GameObject>& muzzle,
                     engine::GameObject& shooter, const engine::GameObject& player, float speed);

  const engine::Operations& operations() const override;
};

}  // namespace game
