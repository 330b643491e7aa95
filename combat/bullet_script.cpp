/*
 * Launches shots and settles what they strike. fire places a copy, excludes the shooter's
 * colliders and sets it moving. After that the ray in update and the contact in onCollisionEnter
 * both look for a target, and fireHit lets only the first of them through to applyHit. That sorts
 * the hit by tags and passes robots on to hitRobot. Both ways of finding a target use ownSide to
 * skip the shooter and other shots.
 */
#include "combat/bullet_script.hpp"

#include "combat/effects.hpp"
#include "combat/enemy_ai.hpp"
#include "combat/health_manager.hpp"
#include "combat/kill_tally.hpp"
#include "engine/fx/minimap_marker.hpp"
#include "engine/physics/collider.hpp"
#include "engine/animation/animator.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/rect_transform.hpp"
#include "state/constants.hpp"

namespace game {

namespace {

// One is part of the other: a collider of the shooter's body, or the body a gun hangs from.
bool sameTree(const engine::GameObject& a, const engine::GameObject& b) {
  // Either object may be the ancestor, so both directions are tried. Two siblings under one parent
  // do not count as the same tree.
  return a.transform().isChildOf(b.transform()) || b.transform().isChildOf(a.transform());
}
}  // namespace

engine::GameObject* BulletScript::fire(const engine::Template& bullet, const engine::Transform& muzzle,
                                       engine::GameObject& shooter, float speed, std::optional<engine::Vec3> aim) {
  engine::GameObject* shot = engine::instantiate(bullet, muzzle.position(), muzzle.rotation());
  if (!shot) return nullptr;
  if (auto* script = shot->getComponent<BulletScript>()) {
    script->fireSource = &shooter;
    script->shooterTag_ = shooter.tag();
  } else engine::logError("BulletScript: the bullet template of \"", shooter.name(), "\" carries no BulletScript");
  // Born inside its gun: the shot and the shooter's body never touch.
  const auto mine = shot->getComponentsInChildren<engine::Collider>(true);
  // The shooter gives up its whole subtree, but each ancestor only the colliders on its own
  // object, so other children of a shared parent can still be hit. This matches what ownSide
  // accepts.
  for (engine::Transform* t = &shooter.transform(); t; t = t->parent())
    for (engine::Collider* theirs : t == &shooter.transform() ? shooter.getComponentsInChildren<engine::Collider>(true)
                                                             : t->gameObject().getComponents<engine::Collider>())
      for (engine::Collider* c : mine) engine::Physics::ignoreCollision(*c, *theirs);
  // The turn has to come before the velocity, which is taken from the forward axis. In the other
  // order the shot would face the aim but fly along the muzzle.
  if (aim) shot->transform().lookAt(*aim);
  // The speed is scaled by the fixed step: with a step of 0.02 s, 5000 becomes a velocity of 100.
  if (auto* body = shot->getComponent<engine::Rigidbody>())
    body->setVelocity(shot->transform().forward() * speed * engine::Time::fixedDeltaTime());
  engine::destroy(shot, kLifetime);
  return shot;
}

std::optional<engine::Vec3> BulletScript::crosshairAim(engine::GameObject& crossHair, const engine::Camera& camera,
                                                       const engine::GameObject* shooter) {
  const engine::Vec2 point = engine::rectTransformOf(crossHair).screenPoint();
  const engine::Ray ray = camera.screenPointToRay(point, engine::kReferenceScreen);
  // The first hit that passes both tests is returned, so the answer is the nearest one only as
  // long as raycastAll lists hits by distance. The loop in update depends on the same order.
  for (const engine::RaycastHit& hit : engine::Physics::raycastAll(ray.origin, ray.direction, kCrosshairReach)) {
    if (shooter && sameTree(hit.gameObject(), *shooter)) continue;
    if (hit.gameObject().getComponent<BulletScript>()) continue;  // earlier shots in flight
    return hit.point;
  }
  return std::nullopt;
}

float BulletScript::damageForLevel(int level, float wired) {
  if (level >= 6 && level <= 10) return 6;
  if (level >= 11 && level <= 15) return 8;
  if (level >= 16 && level <= 20) return 10;
  return wired;
}

// The level is read once, when the shot wakes, so it must be selected before then. On level 12 a
// template value of 5 becomes 8; on level 3 it stays 5.
void BulletScript::awake() { palyerDamage = damageForLevel(Constants::selectedLevel, palyerDamage); }

bool BulletScript::ownSide(const engine::GameObject& other) const {
  if (&other == &gameObject() || other.getComponent<BulletScript>()) return true;  // shots pass shots
  return fireSource && sameTree(other, *fireSource);
}

void BulletScript::update() {
  if (fireHit) return;
  const engine::Transform& t = transform();
  for (const engine::RaycastHit& hit : engine::Physics::raycastAll(t.position(), t.forward(), kLookAhead)) {
    engine::GameObject& target = hit.gameObject();
    if (ownSide(target)) continue;
    // Raised before anything else happens, so that a contact reported for this shot before it is
    // gone finds the hit already taken.
    fireHit = true;
    if (hitExplosionPrefab) engine::instantiate(hitExplosionPrefab, target.transform().position(), target.transform().rotation());
    impact(hit.point, 3);
    applyHit(target, true);
    engine::destroy(&gameObject());
    return;
  }
}

void BulletScript::onCollisionEnter(const engine::Collision& collision) {
  if (fireHit || !collision.gameObject || ownSide(*collision.gameObject)) return;
  fireHit = true;
  // A contact can arrive without points; the shot's own position then stands in for the place of
  // impact.
  impact(collision.contacts.empty() ? transform().position() : collision.contacts.front().point, 3);
  applyHit(*collision.gameObject, false);
  engine::destroy(&gameObject());
}

void BulletScript::impact(const engine::Vec3& at, float removeAfter) { effectAt(hitExplosionPrefab, at, removeAfter); }

// While the shooter exists its present tag counts, even if it changed after firing. The copy taken
// in fire is used only once the reference is empty.
bool BulletScript::firedBy(const char* tag) const {
  return fireSource ? fireSource->compareTag(tag) : shooterTag_ == tag;
}

// lookAhead is true for a hit found by the ray and false for a contact. Both send the player the
// damage message, but only the ray adds the named extras: on level 12 a ray hit on "RobotHeli"
// sends 8 and also takes 15 straight from currentHealth.
void BulletScript::applyHit(engine::GameObject& target, bool lookAhead) {
  if (target.compareTag("EnemyRobot")) {
    // Robots' and helicopters' shots pass through robots; every other shot, a tank's too, counts.
    if (!firedBy("EnemyRobot") && !firedBy("enemyCopter")) hitRobot(target);
    return;
  }
  if (target.compareTag("Player")) {
    if (firedBy("Player")) return;
    target.sendMessage("ApplyDamage", palyerDamage);
    if (!lookAhead) return;
    if (target.name() == "PlayerRobot") {
      if (auto* anim = target.getComponent<engine::Animator>()) anim->setTrigger("hit");
    } else if (target.name() == "RobotHeli") {
      if (auto* health = target.getComponent<HealthManager>()) health->currentHealth -= 15;
    }
  }
}

}  // namespace game

namespace game {

// The full and half flags choose the outcome, not the size field. With neither set the robot is
// left as it was, though the caller still removes the shot.
void BulletScript::hitRobot(engine::GameObject& robot) {
  if (robot.isDestroying()) return;  // the other shot of a volley: split or felled already
  auto* ai = robot.getComponent<EnemyAI>();
  if (!ai) {
    engine::logError("BulletScript: the robot \"", robot.name(), "\" carries no EnemyAI");
    return;
  }
  auto* marker = robot.getComponent<engine::MinimapMarker>();
  if (ai->full) {
    const engine::Transform& t = robot.transform();
    if (roboHalved) {
      // The offsets are added along the world axes, whichever way the robot faces: one standing at
      // (10, 0, 10) leaves halves at (13, 0, 12) and (7, 0, 10).
      engine::instantiate(roboHalved, t.position() + kSplitOffsets[0], t.rotation());
      engine::instantiate(roboHalved, t.position() + kSplitOffsets[1], t.rotation());
      kills::robotSplit();
    } else {
      engine::logError("BulletScript: no half-size robot to split \"", robot.name(), "\" into");
    }
    if (marker) marker->remove(true);
    engine::destroy(&robot);
  }
  if (ai->half) {
    // Its health takes the blow; the death, its count and the level's end follow from there.
    if (marker) marker->remove(true);
    if (auto* health = robot.getComponent<HealthManager>()) health->currentHealth -= kHalfDamage;
    if (auto* anim = robot.getComponent<engine::Animator>()) anim->setTrigger("dead");
    // The body stays for two seconds, which gives the "dead" trigger time to show before the
    // object goes.
    engine::destroy(&robot, 2);
  }
}

}  // namespace game
