#pragma once
// The health of every fighting object: the player's forms and hero, and each enemy that can be
// worn down. Damage arrives by the by-name message "ApplyDamage" or by writing currentHealth;
// the per-frame check runs the death once: for the player it fails the level, for an enemy it
// counts the kill, pays 10 "CashPref" and may complete the level.
#include "engine/core/engine.hpp"
#include "engine/core/process_statics.hpp"

namespace engine {
class Image;
class AudioSource;
}  // namespace engine

namespace game {

class hudscript;

enum class BehaviourAction { player = 0, enemy = 1 };

class HealthManager : public engine::Component {
 public:
  // The player has died. Lowered when a level starts (levelSpawner, GameSetup), not when a
  // health is created: a half-size robot split off after the player's death must not revive
  // the stopped robots and the dead hero's joystick.
  static inline bool playerDead = false;
  static inline const auto statics_ = engine::ProcessStatics::keep(playerDead);

  float maxHealth = 100;
  float currentHealth = 100;
  engine::Ref<engine::Image> healthProgress;  // optional; filled with currentHealth / 100
  bool characterDead = false;
  engine::Template smokeParticles;
  engine::Ref<engine::AudioSource> deathSound;
  engine::Template wreckedPrefab;  // optional
  engine::Ref<hudscript> hud;      // found when created; absent in the robot-elimination scene
  BehaviourAction behaviour = BehaviourAction::player;
  engine::Ref<engine::AudioSource> audioSource;

  void awake() override;
  void update() override;
  void onCollisionEnter(const engine::Collision& collision) override;

  void ApplyDamage(float hitDamage);
  void VehicleReset();
  void FinishGame();

  const engine::Operations& operations() const override;

 private:
  void die();
  void stopRobots();
  void enemyDeath();
  void leaveWreck();
  void releaseBody();
};

}  // namespace game
