/*
 * Steers an enemy helicopter from alert to attack and fires directly from update, with no
 * animation in between. The turn uses the flattened direction, so it aims the body level while the
 * shot itself is aimed at the player's real height. Beyond attack range it keeps renewing the
 * agent's destination; within range the last one set stands.
 */
#include "combat/enemy_copter_ai.hpp"

#include "combat/bullet_script.hpp"
#include "combat/enemy_senses.hpp"
#include "engine/navigation/navigation.hpp"

namespace game {

void enemyCopterAI::awake() {
  if (!navComponent) navComponent = getComponent<engine::NavMeshAgent>();
}

void enemyCopterAI::update() {
  engine::GameObject* player = enemy::findPlayer();
  if (!player || !isAlive) return;
  target = player;
  const enemy::Sight sight = enemy::look(transform().position(), player->transform().position());
  if (!enemy::alerted(isAlert, sight, followThreshold)) return;
  enemy::turnToward(transform(), sight.flat, kTurn);
  if (sight.horizontal <= AttackThreshold) {
    if (enemy::playerAlive(*player) && isAttacking) {
      fireAt(bulletPrefab, bulletSpawnPoint, gameObject(), *player, FireSpeed);
      // The reload starts even when fireAt only logged a missing template or muzzle, so that
      // message comes once per reload and not every frame.
      isAttacking = false;
      invoke("DisableAttack", kReload);
    }
  } else if (navComponent && navComponent->isActiveAndEnabled()) {
    navComponent->setDestination(player->transform().position());
  }
}

void enemyCopterAI::fireAt(const engine::Template& bullet, const engine::Ref<engine::GameObject>& muzzle,
                           engine::GameObject& shooter, const engine::GameObject& player, float speed) {
  if (!bullet || !muzzle) {
    engine::logError("\"", shooter.name(), "\" needs a bullet template and a muzzle to fire");
    return;
  }
  // The aim is the player's position at this moment, with no lead for movement.
  BulletScript::fire(bullet, muzzle->transform(), shooter, speed, player.transform().position());
}

const engine::Operations& enemyCopterAI::operations() const {
  static const engine::Operations table =
      engine::Operations(Component::operations()).add("DisableAttack", &enemyCopterAI::DisableAttack);
  return table;
}

}  // namespace game
