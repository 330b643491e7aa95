/*
 * Turns physics contacts into damage on the player, sent as the message "ApplyDamage" so that the
 * striker need not know which component receives it. enemyWeapon adds the hit animation, a sound
 * and sparks; DamageHandler sends the message alone. HitCheck's trigger callbacks write the static
 * flag that DamageHandler tests first, so one volume touching an "EnemyCar" holds off every
 * DamageHandler at once, while enemyWeapon ignores the flag.
 */
#include "combat/enemy_weapon.hpp"

#include "combat/effects.hpp"
#include "combat/player_weapon.hpp"
#include "engine/animation/animator.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"

namespace game {

void enemyWeapon::onCollisionEnter(const engine::Collision& collision) {
  // The collider's own object: the player's parts carry the tag, whatever their body's object is.
  if (!collision.collider || !collision.collider->gameObject().compareTag("Player")) return;
  engine::GameObject* p = &collision.collider->gameObject();
  if (auto* anim = p->getComponent<engine::Animator>()) anim->setTrigger("hit");
  p->sendMessage("ApplyDamage", applyDamage);
  playHitSound(collisionSounds, gameObject());
  std::vector<engine::Vec3> points;
  for (const auto& c : collision.contacts) points.push_back(c.point);
  effectAtEach(sparkle1, points, 0.5f);
}

void DamageHandler::onCollisionEnter(const engine::Collision& collision) {
  if (behaviour != BehaviourAction::enemy || HitCheck::hittingEnemy) return;
  if (collision.gameObject && collision.gameObject->compareTag("Player"))
    collision.gameObject->sendMessage("ApplyDamage", applyDamage);
}

void HitCheck::onTriggerEnter(engine::Collider& other) {
  if (other.gameObject().compareTag("EnemyCar")) hittingEnemy = true;
}

void HitCheck::onTriggerExit(engine::Collider& other) {
  if (other.gameObject().compareTag("EnemyCar")) hittingEnemy = false;
}

}  // namespace game
