/*
 * Aims a tank's turret and fires once range, reload, the player's health and a clear line all
 * allow it. The hull is not turned here. The shot goes through the helicopter's fireAt, and
 * DisableAttack ends the reload.
 */
#include "combat/enemy_tank_ai.hpp"

#include "combat/effects.hpp"
#include "combat/enemy_copter_ai.hpp"
#include "combat/enemy_senses.hpp"
#include "engine/animation/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/navigation/navigation.hpp"
#include "engine/physics/physics.hpp"

namespace game {

void EnemyTankAI::awake() {
  if (!navComponent) navComponent = getComponent<engine::NavMeshAgent>();
}

bool EnemyTankAI::seesPlayer() const {
  if (!raycastOrigin || !bulletSpawnPoint) return false;
  const engine::Vec3 from = raycastOrigin->transform().position();
  // The ray starts at raycastOrigin but runs along the muzzle's forward axis, so the player is
  // seen only when the gun points at them. The first hit outside the tank decides; a wall in front
  // gives false.
  for (const engine::RaycastHit& hit :
       engine::Physics::raycastAll(from, bulletSpawnPoint->transform().forward(), kSightReach)) {
    if (hit.gameObject().transform().isChildOf(transform())) continue;  // its own hull and turret
    return hit.gameObject().compareTag("Player");
  }
  return false;
}

void EnemyTankAI::update() {
  engine::GameObject* player = enemy::findPlayer();
  if (!player || !isAlive) return;
  target = player;
  const enemy::Sight sight = enemy::look(transform().position(), player->transform().position());
  if (enemy::alerted(isAlert, sight, followThreshold) && turret)
    enemy::turnToward(turret->transform(), sight.flat, kTurn);
  // seesPlayer comes last, so its ray is cast only after the cheaper tests pass.
  if (sight.horizontal > AttackThreshold || !isAttacking || !enemy::playerAlive(*player) || !seesPlayer()) return;
  // The barrel is taken to be the turret's first child; the count guards getChild(0).
  if (turret && turret->transform().childCount() > 0)
    if (auto* barrel = turret->transform().getChild(0)->gameObject().getComponent<engine::Animation>()) barrel->play();
  if (firingSound) firingSound->play();
  if (bulletSpawnPoint) effectAt(FireExplosion, bulletSpawnPoint->transform().position(), 1);
  enemyCopterAI::fireAt(bulletPrefab, bulletSpawnPoint, gameObject(), *player, FireSpeed);
  isAttacking = false;
  invoke("DisableAttack", kReload);
}

const engine::Operations& EnemyTankAI::operations() const {
  static const engine::Operations table =
      engine::Operations(Component::operations()).add("DisableAttack", &EnemyTankAI::DisableAttack);
  return table;
}

}  // namespace game
