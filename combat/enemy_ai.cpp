/*
 * Takes a robot from noticing the player to firing, with two separate gates. update handles the
 * alert, the turn and the choice between walking and attacking, but creates no shot itself; that
 * happens in EnemyShoot, reached by name through the operations table. isAttacking limits how
 * often an attack starts and shooting how often EnemyShoot fires. Each is lowered on use and
 * raised a second later by a delayed call.
 */
#include "combat/enemy_ai.hpp"

#include "combat/bullet_script.hpp"
#include "combat/enemy_senses.hpp"
#include "engine/animation/animator.hpp"
#include "engine/navigation/navigation.hpp"
#include "engine/physics/collider.hpp"
#include "world/heli_random_patrol.hpp"

namespace game {

namespace {
engine::BoxCollider* boxAt(const engine::Transform& root, std::initializer_list<int> path, const char* what) {
  // A missing bone and a bone without a box end alike, in one log line and a null that setArm and
  // setLeg check for.
  engine::Transform* bone = root.findByIndexPath(path);
  auto* box = bone ? bone->gameObject().getComponent<engine::BoxCollider>() : nullptr;
  if (!box) engine::logError("EnemyAI: \"", root.gameObject().name(), "\" has no ", what, " collider at its bone path");
  return box;
}
}  // namespace

void EnemyAI::awake() {
  if (!anim) anim = getComponent<engine::Animator>();
  if (!navComponent) navComponent = getComponent<engine::NavMeshAgent>();
}

void EnemyAI::update() {
  engine::GameObject* player = enemy::findPlayer();
  if (!player) return;
  // Refreshed ahead of the life check, so a dead robot's target still follows whichever object is
  // the player.
  target = player;
  if (!isAlive) return;
  // Placed before the alert test so that a patrolling robot walks while it has noticed nobody.
  // Once it is alerted and in range, the branches below switch walking off again in the same
  // frame.
  if (auto* patrol = getComponent<heliRandomPatrol>(); patrol && patrol->isPatroling && anim) anim->setBool("isWalking", true);
  const enemy::Sight sight = enemy::look(transform().position(), player->transform().position());
  if (!enemy::alerted(isAlert, sight, followThreshold)) return;
  enemy::turnToward(transform(), sight.flat, kTurn);
  if (sight.horizontal <= attackthreshold) {
    if (enemy::playerAlive(*player) && isAttacking) {
      isAttacking = false;
      transform().lookAt(player->transform().position());
      if (anim) {
        anim->setBool("isShooting", true);
        anim->setBool("isWalking", false);
      }
      // Until this call arrives, frames in range take the idle branch. That branch leaves
      // isShooting set; only a player out of range clears it.
      invoke("DisableIsAttack", 1);
    } else if (anim) {
      anim->setBool("isWalking", false);
      anim->setBool("isIdle", true);
    }
  } else {
    if (navComponent && navComponent->isActiveAndEnabled()) navComponent->setDestination(player->transform().position());
    if (anim) {
      anim->setBool("isWalking", true);
      anim->setBool("isShooting", false);
      anim->setBool("isIdle", false);
    }
  }
}

void EnemyAI::EnemyShoot() {
  if (!shooting) return;
  shooting = false;
  shoot();
  invoke("bulletInstantiateDelay", 1);
}

// Has no gate: each call fires, and shooting is neither tested nor changed.
void EnemyAI::bulletFireEnemy() { shoot(); }

void EnemyAI::shoot() {
  if (!bulletPrefab || !bulletSpawn) {
    engine::logError("EnemyAI: \"", gameObject().name(), "\" needs bulletPrefab and bulletSpawn to fire");
    return;
  }
  // No aim is passed, so the shot follows the muzzle's forward axis; the robot's own turning is
  // what points it at the player.
  BulletScript::fire(bulletPrefab, bulletSpawn->transform(), gameObject(), FireSpeed);
}

// Each number picks a child one level further down: the leg is child 1 of the root, then 0, 0 and
// 1. Reordering the model's bones breaks these paths.
engine::BoxCollider* EnemyAI::armCollider() const { return boxAt(transform(), {1, 2, 0, 0, 2, 0, 0, 0, 5}, "arm"); }
engine::BoxCollider* EnemyAI::legCollider() const { return boxAt(transform(), {1, 0, 0, 1}, "leg"); }

void EnemyAI::setArm(bool on) {
  if (auto* box = armCollider()) box->setEnabled(on);
}
void EnemyAI::setLeg(bool on) {
  if (auto* box = legCollider()) box->setEnabled(on);
}

const engine::Operations& EnemyAI::operations() const {
  // Built once and shared by all robots, on top of the base class's entries. The strings must
  // match the names given to invoke above.
  static const engine::Operations table = engine::Operations(Component::operations())
                                              .add("EnemyShoot", &EnemyAI::EnemyShoot)
                                              .add("bulletFireEnemy", &EnemyAI::bulletFireEnemy)
                                              .add("EnemyArmColliderEnable", &EnemyAI::EnemyArmColliderEnable)
                                              .add("EnemyArmColliderDisable", &EnemyAI::EnemyArmColliderDisable)
                                              .add("EnemyLegColliderEnable", &EnemyAI::EnemyLegColliderEnable)
                                              .add("EnemyLegColliderDisable", &EnemyAI::EnemyLegColliderDisable)
                                              .add("DisableIsAttack", &EnemyAI::DisableIsAttack)
                                              .add("bulletInstantiateDelay", &EnemyAI::bulletInstantiateDelay);
  return table;
}

}  // namespace game
