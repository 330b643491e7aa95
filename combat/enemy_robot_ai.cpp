/*
 * Chases one player object and sets exactly one trigger each frame while it exists: idle, walk or
 * shoot. isAttacking holds back both new destinations and the next "shoot" until the delayed
 * DisableisAttack clears it. No projectile is created here.
 */
#include "combat/enemy_robot_ai.hpp"

#include "combat/enemy_senses.hpp"
#include "engine/animation/animator.hpp"
#include "engine/navigation/navigation.hpp"

namespace game {

void enemyRobotAI::awake() {
  if (!playerRobot) playerRobot = enemy::findPlayer();
  if (!anim) anim = getComponent<engine::Animator>();
  if (!navComponent) navComponent = getComponent<engine::NavMeshAgent>();
}

void enemyRobotAI::update() {
  if (!playerRobot) return;  // kept even while disabled; gone only when removed
  auto trigger = [this](const char* name) {
    if (anim) anim->setTrigger(name);
  };
  const engine::Vec3 at = playerRobot->transform().position();
  const enemy::Sight sight = enemy::look(transform().position(), at);
  if (!enemy::alerted(isAlert, sight, followThreshold)) {
    trigger("idle");
    return;
  }
  enemy::turnToward(transform(), sight.flat, smooth);
  // Renewed inside attack range too, as long as no attack is running.
  if (!isAttacking && navComponent && navComponent->isActiveAndEnabled()) navComponent->setDestination(at);
  if (sight.horizontal > attackThreshold) {
    trigger("walk");
  } else if (isAttacking) {
    trigger("idle");
  } else {
    isAttacking = true;
    // At 60 frames a second, a player who stays in range sees about 30 frames of "idle" between
    // two "shoot" triggers.
    invoke("DisableisAttack", 0.5f);
    transform().lookAt(at);
    trigger("shoot");
  }
}

const engine::Operations& enemyRobotAI::operations() const {
  static const engine::Operations table =
      engine::Operations(Component::operations()).add("DisableisAttack", &enemyRobotAI::DisableisAttack);
  return table;
}

}  // namespace game
