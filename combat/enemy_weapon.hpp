#pragma once
// The enemy's contact damage: its striking collider (enemyWeapon), a body that hurts the player
// it touches (DamageHandler), and the volume that holds that off while it touches an enemy car
// (HitCheck).
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/process_statics.hpp"
#include "combat/health_manager.hpp"

namespace engine {
class AudioSource;
}

namespace game {

class enemyWeapon : public engine::Component {
 public:
  float applyDamage = 3;
  engine::Template sparkle1;
  std::vector<engine::Ref<engine::AudioSource>> collisionSounds;  // at least three

  void onCollisionEnter(const engine::Collision& collision) override;
};

class DamageHandler : public engine::Component {
 public:
  float applyDamage = 5;
  BehaviourAction behaviour = BehaviourAction::enemy;

  void onCollisionEnter(const engine::Collision& collision) override;
};

class HitCheck : public engine::Component {
 public:
  // Some volume holds an enemy car.
  static inline bool hittingEnemy = false;
  static inline const auto statics_ = engine::ProcessStatics::keep(hittingEnemy);

  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
};

}  // namespace game
