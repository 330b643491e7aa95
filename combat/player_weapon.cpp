/*
 * Turns a touch into an outcome chosen by the struck object's tag. Both callbacks reduce the
 * contact to a target and a list of points and hand them to strike. A robot only loses health here
 * and dies later through its own HealthManager, a car is destroyed and replaced by wrecks, and
 * helicopters and tanks go to the kill tally. Other tags are ignored.
 */
#include "combat/player_weapon.hpp"

#include "combat/effects.hpp"
#include "combat/health_manager.hpp"
#include "combat/kill_tally.hpp"
#include "engine/animation/animator.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/random.hpp"
#include "engine/fx/minimap_marker.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "level/hudscript.hpp"
#include "player/hero_character.hpp"
#include "world/car_wrecks.hpp"

namespace game {

void playHitSound(const std::vector<engine::Ref<engine::AudioSource>>& sounds, const engine::GameObject& owner) {
  if (sounds.size() < 3) {
    engine::logError("\"", owner.name(), "\" needs three hit sounds, has ", sounds.size());
    return;
  }
  // The upper bound is exclusive, so the index is 0, 1 or 2, which the size check above keeps
  // within the list. An empty entry plays nothing.
  if (auto& s = sounds[static_cast<size_t>(engine::Random::range(0, 3))]) s->play();
}

void playerWeapon::awake() {
  if (!hud) hud = engine::findObjectOfType<hudscript>();
  if (!thirdP) thirdP = engine::findObjectOfType<HeroCharacter>(true);
}

void playerWeapon::onCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject) return;
  std::vector<engine::Vec3> points;
  for (const auto& c : collision.contacts) points.push_back(c.point);
  // hitRobot reads points.front(), so the list must not be empty; a collision that reports no
  // contacts uses the target's position instead.
  if (points.empty()) points.push_back(collision.gameObject->transform().position());
  strike(*collision.gameObject, points);
}

void playerWeapon::onTriggerEnter(engine::Collider& other) { strike(other.gameObject(), {other.transform().position()}); }

void playerWeapon::strike(engine::GameObject& target, const std::vector<engine::Vec3>& points) {
  // Several contacts can reach one target before it is gone; without this test a car could explode
  // and leave its wrecks twice.
  if (target.isDestroying()) return;
  if (target.compareTag("EnemyRobot")) hitRobot(target, points);
  else if (target.compareTag("EnemyCar")) destroyCar(target);
  else if (target.compareTag("enemyCopter")) kills::downCopter(target);
  else if (target.compareTag("EnemyTank")) kills::downTank(target);
}

void playerWeapon::hitRobot(engine::GameObject& robot, const std::vector<engine::Vec3>& points) {
  if (auto* m = robot.getComponent<engine::MinimapMarker>()) m->remove(true);
  if (hud) effectAt(hud->hitEffect, points.front(), 2);
  if (auto* anim = robot.getComponent<engine::Animator>()) anim->setTrigger("hit");
  // Written directly, not sent as "ApplyDamage"; the robot's own update notices when it runs out.
  // At the default damage of 10, a robot with 100 health falls on the tenth hit.
  if (auto* health = robot.getComponent<HealthManager>()) health->currentHealth -= static_cast<float>(damage);
  playHitSound(collisionSounds, gameObject());
  effectAtEach(sparkle1, points, 0.5f);
}

void playerWeapon::destroyCar(engine::GameObject& car) {
  if (hud && hud->explosion) hud->explosion->play();
  effectAt(explosion, car.transform().position(), 3);
  engine::destroy(&car);
  spawnCarWrecks(car);  // the traffic's and the police's wrecks, as the car carries them
}

}  // namespace game
