/*
 * Takes an object from damage to death. A hit only lowers currentHealth; the per-frame update
 * finds it at or below zero and calls die, with characterDead as the latch that lets this happen
 * once. The player's branch raises the shared playerDead flag, which every updating HealthManager
 * answers by stopping the robots, while the enemy's branch goes through the kill tally and the
 * HUD. The wreck comes last, since it may remove the object.
 */
#include "combat/health_manager.hpp"

#include "combat/effects.hpp"
#include "combat/enemy_ai.hpp"
#include "combat/enemy_copter_ai.hpp"
#include "combat/kill_tally.hpp"
#include "engine/animation/animator.hpp"
#include "engine/audio/audio.hpp"
#include "engine/fx/minimap_marker.hpp"
#include "engine/navigation/navigation.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/ui/image.hpp"
#include "level/game_setup.hpp"
#include "level/hudscript.hpp"
#include "state/constants.hpp"
#include "state/game_data.hpp"

namespace game {

void HealthManager::awake() {
  characterDead = false;
  currentHealth = maxHealth;
  if (!hud) hud = engine::findObjectOfType<hudscript>();
  if (!audioSource) audioSource = getComponent<engine::AudioSource>();
}

void HealthManager::ApplyDamage(float hitDamage) {
  currentHealth -= hitDamage;
  // The bool is set at the moment of the blow, ahead of the "dead" trigger that die fires from
  // update. Once characterDead is up, later blows leave it alone, so a value cleared by FinishGame
  // stays cleared.
  if (behaviour == BehaviourAction::player && currentHealth <= 0 && !characterDead)
    if (auto* anim = getComponent<engine::Animator>()) anim->setBool("isDead", true);
}

void HealthManager::update() {
  if (healthProgress) healthProgress->setFillAmount(currentHealth / 100.0f);  // a bar of 100 points whatever maxHealth
  // Repeated on every frame while the flag is up, so a robot that appears after the player's death
  // is stopped too.
  if (playerDead) stopRobots();
  if (currentHealth <= 0 && !characterDead) die();
}

void HealthManager::die() {
  // Raised before anything else because health stays at or below zero and update would otherwise
  // call die again on the next frame. kills::downCopter raises the same flag for a helicopter it
  // has already counted.
  characterDead = true;
  if (deathSound) deathSound->play();
  effectAt(smokeParticles, transform().position(), 5);
  if (behaviour == BehaviourAction::player) {
    playerDead = true;
    if (auto* anim = getComponent<engine::Animator>()) anim->setTrigger("dead");
    if (hud) {
      hud->startRoutine(hud->playerGap());
    } else if (engine::GameObject* camera = engine::GameObject::find("MainCamera")) {
      // The robot-elimination layout has no HUD hub: its own game-over dialog follows.
      if (auto* setup = camera->getComponent<GameSetup>()) setup->GameOver(2);
    }
  } else {
    enemyDeath();
  }
  // Last, because it may destroy this object: enemyDeath still needs its components, and the kill
  // camera has to be detached from it first.
  leaveWreck();
}

void HealthManager::stopRobots() {
  // Helicopters and tanks fly and fire on; only the robots stand down.
  for (EnemyAI* ai : engine::findObjectsOfType<EnemyAI>()) {
    ai->setEnabled(false);
    if (auto* agent = ai->getComponent<engine::NavMeshAgent>()) agent->setEnabled(false);
    if (auto* anim = ai->getComponent<engine::Animator>()) anim->setEnabled(false);
  }
}

// Shuts the enemy down, then counts it, pays for it and only then asks whether the level is won.
// The AI parts are optional, so one routine serves robots, helicopters and tanks. Without a HUD
// the kill still counts and pays, but no routine or kill camera follows.
void HealthManager::enemyDeath() {
  if (auto* ai = getComponent<EnemyAI>()) {
    ai->isAlive = false;
    ai->setEnabled(false);
  }
  if (auto* ai = getComponent<enemyCopterAI>()) {
    ai->isAlive = false;
    ai->setEnabled(false);
  }
  if (auto* agent = getComponent<engine::NavMeshAgent>()) agent->setEnabled(false);
  if (auto* marker = getComponent<engine::MinimapMarker>()) marker->remove(true);
  // Robots fall by animation: root motion lets the clip move the object itself, and with the box
  // collider and the controller off the fallen body no longer blocks others.
  if (gameObject().compareTag("EnemyRobot")) {
    if (auto* anim = getComponent<engine::Animator>()) {
      anim->applyRootMotion = true;
      anim->setTrigger("dead");
    }
    if (auto* box = getComponent<engine::BoxCollider>()) box->setEnabled(false);
    if (auto* body = getComponent<engine::CharacterController>()) body->setEnabled(false);
  }
  // Has to come before levelWon, which compares tallies with totals: with 5 robots as the only
  // enemies and 4 already fallen, this call makes it 5 against 5 and the last-kill block below
  // runs.
  kills::countFallen(gameObject());
  engine::Prefs::addInt(keys::cashPref, 10);
  if (!hud) return;
  if (kills::levelWon()) {
    kills::showKillCamera(gameObject());
    setShown(hud->gameScreen, false);
    // On the HUD, not here: a wreck removes this object, and its routines with it.
    hud->startRoutine(hud->displayCompleteWait());
  }
  hud->startRoutine(hud->enemyGap());
}

// Puts the wreck where the object stands and pushes its pieces along the object's forward axis.
// VelocityChange ignores mass, so heavy and light pieces gain the same speed. The object is
// removed only if the wreck has rigid bodies; otherwise both remain.
void HealthManager::leaveWreck() {
  if (!wreckedPrefab) return;
  const engine::Transform& t = transform();
  engine::GameObject* wreck = engine::instantiate(wreckedPrefab, t.position(), t.rotation());
  if (!wreck) return;
  std::vector<engine::Rigidbody*> bodies = wreck->getComponentsInChildren<engine::Rigidbody>();
  for (auto* body : bodies) body->addForce(t.forward(), engine::ForceMode::VelocityChange);
  if (!bodies.empty()) engine::destroy(&gameObject());
}

void HealthManager::onCollisionEnter(const engine::Collision& collision) {
  // The player's helicopter form is lost on whatever it flies into, except a shot.
  if (gameObject().name() != "RobotHeli" || !collision.gameObject) return;
  // Only the health is emptied; the death follows from update, by the same path as one caused by
  // damage.
  if (!collision.gameObject->compareTag("Bullet")) currentHealth = 0;
}

// Sets a tipped vehicle upright and keeps its heading: angles of (30, 90, 170) become (0, 90, 0).
// The body is kinematic for 0.1 s so that physics does not move it during the correction, and
// releaseBody then hands it back.
void HealthManager::VehicleReset() {
  auto* body = getComponent<engine::Rigidbody>();
  if (!body) return;
  body->isKinematic = true;
  transform().setEulerAngles(engine::Vec3(0, transform().eulerAngles().y, 0));
  invoke("releaseBody", 0.1f);
}

void HealthManager::releaseBody() {
  if (auto* body = getComponent<engine::Rigidbody>()) body->isKinematic = false;
}

void HealthManager::FinishGame() {
  if (auto* anim = getComponent<engine::Animator>()) anim->setBool("isDead", false);
}

// Maps the names used in messages and delayed calls to methods, on top of the base class's table,
// and is built once. A name changed here must also change where it is sent, as with "releaseBody"
// in VehicleReset.
const engine::Operations& HealthManager::operations() const {
  static const engine::Operations table = engine::Operations(Component::operations())
                                              .add("ApplyDamage", &HealthManager::ApplyDamage)
                                              .add("VehicleReset", &HealthManager::VehicleReset)
                                              .add("FinishGame", &HealthManager::FinishGame)
                                              .add("releaseBody", &HealthManager::releaseBody);
  return table;
}

}  // namespace game
