/*
 * Moves the walking hero and deals out the heavy hero's destruction. Each Move call checks the
 * ground first, turns the input into turn and forward amounts, then jumps, hands over to
 * FlyingControl or applies extra gravity, and last updates the animator. The animator's root
 * motion comes back through onAnimatorMove as the body's velocity. A landing after a counted jump
 * makes a heavy hero switch on the smash volume, where JumpForce hurts or destroys what enters.
 * The static flags m_isFlying and detectGround are shared with FlyingControl, which sets them
 * during flight.
 */
#include "player/hero_character.hpp"

#include <cmath>

#include "combat/health_manager.hpp"
#include "combat/kill_tally.hpp"
#include "engine/audio/audio.hpp"
#include "engine/fx/minimap_marker.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/navigation/navigation.hpp"
#include "engine/physics/character_body.hpp"
#include "engine/physics/physics.hpp"
#include "level/hudscript.hpp"
#include "player/flying_control.hpp"
#include "world/car_wrecks.hpp"
#include "world/cars_movement.hpp"

namespace game {

using engine::Vec3;

void HeroCharacter::start() {
  hud = engine::findObjectOfType<hudscript>();
  // Every level starts on foot, whatever the last one ended in.
  m_isFlying = false;
  detectGround = true;
  anim_ = getComponent<engine::Animator>();
  body_ = getComponent<engine::Rigidbody>();
  if (body_) body_->constraints |= engine::RigidbodyConstraints::FreezeRotation;
  // Kept because jumpIfAsked and airborne overwrite groundCheckDistance; airborne restores this
  // value once the hero is falling.
  startGroundCheckDistance_ = groundCheckDistance;
}

// Compares the exact object name, so renaming the object takes away its smashing and wrecking.
bool HeroCharacter::isHeavy() const {
  const std::string& n = gameObject().name();
  return n == "hulk" || n == "ZombieHulk";
}

void HeroCharacter::setVolume(const char* tag, bool on) {
  engine::GameObject* o = engine::GameObject::findWithTag(tag);
  if (!o) return;
  if (auto* box = o->getComponent<engine::BoxCollider>()) box->setEnabled(on);
}

// Sets grounded, groundNormal and the animator's root motion from one downward ray, and handles
// the landing itself: the end of a flight and the heavy hero's smash.
void HeroCharacter::checkGround() {
  // The ray of 0.1 above the feet, started half a unit higher still: a ray that starts inside
  // the ground (feet pressed a little into it) does not see it.
  constexpr float kLift = 0.5f;
  const Vec3 origin = transform().position() + Vec3(0, 0.1f + kLift, 0);
  // The nearest hit that is not the hero's own body.
  const engine::RaycastHit* ground = nullptr;
  // The length grows by the same lift as the origin, so the reach below the feet does not change.
  // With a distance of 0.8 the ray starts 0.6 above the feet, runs 1.3 and ends 0.7 below them.
  // The loop takes the first match as the nearest, so it relies on the hits coming in order of
  // distance.
  const auto hits = engine::Physics::raycastAll(origin, -engine::vec3::up, groundCheckDistance + kLift);
  for (const auto& h : hits)
    if (!h.rigidbody || h.rigidbody != body_.get()) {
      ground = &h;
      break;
    }
  if (!ground) {
    grounded = false;
    groundNormal = engine::vec3::up;
    if (anim_) anim_->applyRootMotion = false;
    return;
  }
  if (!detectGround) return;  // flying: the ground does not land the hero
  grounded = true;
  // Down from a flight (landed, or knocked out of the air): on foot again, fists and jump back.
  if (m_isFlying)
    if (auto* fly = getComponent<FlyingControl>(); fly && !fly->canFly) m_isFlying = false;
  groundNormal = ground->normal;
  // hasJumped starts as true, so by default the first ground contact already counts as a landing
  // and a heavy hero smashes there.
  if (hasJumped) {
    hasJumped = false;
    if (isHeavy()) smash();
  }
  if (anim_) anim_->applyRootMotion = true;
}

void HeroCharacter::smash() {
  effectAt(hitGroundEffect, transform().position(), 0.8f);
  startRoutine(smashVolumeFor(0.5f));
  if (hud && hud->explosion) hud->explosion->play();
}

engine::Routine HeroCharacter::smashVolumeFor(float seconds) {
  auto* box = sphereCol ? sphereCol->getComponent<engine::BoxCollider>() : nullptr;
  if (!box) co_return;
  // Held as a Ref because the collider may be destroyed during the wait; it is tested again before
  // being switched off.
  engine::Ref<engine::BoxCollider> volume(box);
  volume->setEnabled(true);
  co_await engine::seconds(seconds);
  if (volume) volume->setEnabled(false);
}

void HeroCharacter::Move(Vec3 move, bool crouch, bool jump) {
  // Upright whatever released the body (the count-down lets go of every constraint).
  if (body_) body_->constraints |= engine::RigidbodyConstraints::FreezeRotation;
  checkGround();
  // Shortens only vectors longer than 1, so a half-pushed stick still walks slowly, while a
  // diagonal (1, 0, 1) becomes about (0.71, 0, 0.71) and is no faster than straight ahead.
  if (engine::sqrMagnitude(move) > 1) move = engine::normalized(move);
  Vec3 local = transform().inverseTransformDirection(move);
  // Takes out the part along the ground normal. On flat ground, with the normal at (0, 1, 0), this
  // drops local.y.
  local -= groundNormal * glm::dot(local, groundNormal);
  // The angle from straight ahead, in radians: 0 for forward, about 1.57 for a move to the right,
  // and about 3.14 in size for one straight back.
  turnAmount = std::atan2(local.x, local.z);
  forwardAmount = local.z;
  // Extra turning on top of what the animation turns.
  const float turnSpeed = engine::lerp(stationaryTurnSpeed, movingTurnSpeed, forwardAmount);
  // With the default speeds, forwardAmount 0.5 gives a turnSpeed of 270, halfway between 180 and
  // 360. A sideways move from standing, 1.57 at speed 180 over a 0.02 second step, turns by about
  // 5.7.
  transform().rotate(Vec3(0, turnAmount * turnSpeed * engine::Time::deltaTime(), 0));
  if (grounded) {
    jumpIfAsked(crouch, jump);
  } else if (m_isFlying) {
    if (auto* fly = getComponent<FlyingControl>()) fly->setEnabled(true);
  } else {
    airborne();
  }
  // Comes last so that a jump made in this call, which clears grounded, reaches the animator in
  // the same step.
  animate(local);
}

void HeroCharacter::jumpIfAsked(bool crouch, bool jump) {
  // The animator must already be in its Grounded state, so a jump asked for during a landing or
  // another move is ignored.
  if (crouch || !jump || !anim_ || anim_->currentStateName(0) != "Grounded" || !body_) return;
  if (auto* walker = getComponent<engine::CharacterBody>()) {
    walker->jump(jumpPower);
  } else {
    const Vec3 v = body_->velocity();
    body_->setVelocity(Vec3(v.x, jumpPower, v.z));
  }
  grounded = false;
  if (anim_) anim_->applyRootMotion = false;
  // Shortens the next check to a ray of 0.6 starting 0.6 above the feet. It ends at the feet, so
  // the ground just left does not land the hero again at once.
  groundCheckDistance = 0.1f;
  startRoutine(countJumpAfter(0.3f));
}

engine::Routine HeroCharacter::countJumpAfter(float seconds) {
  co_await engine::seconds(seconds);
  // Only a jump still in the air counts: a hop that has already landed must not smash at the
  // next ground check.
  if (!grounded) hasJumped = true;
}

void HeroCharacter::airborne() {
  if (!body_) return;
  const Vec3 g = engine::Physics::gravity();
  // Adds only the difference, because the physics step already applies gravity once. With
  // gravityMultiplier 2 the extra is one more g, making two in total.
  body_->addForce(g * gravityMultiplier - g, engine::ForceMode::Acceleration);
  groundCheckDistance = body_->velocity().y < 0 ? startGroundCheckDistance_ : 0.8f;
}

void HeroCharacter::animate(const Vec3&) {
  if (!anim_) return;
  const float dt = engine::Time::deltaTime();
  anim_->setFloat("Forward", forwardAmount, 0.1f, dt);
  anim_->setFloat("Turn", turnAmount, 0.1f, dt);
  anim_->setBool("OnGround", grounded);
  if (!grounded) {
    if (body_) anim_->setFloat("Jump", body_->velocity().y);
  } else {
    // The leg cycle test always picks the positive side.
    anim_->setFloat("JumpLeg", forwardAmount);
  }
  // The multiplier applies to walking and turning on the ground; standing and airborne clips play
  // at normal speed.
  anim_->speed = grounded && engine::sqrMagnitude(Vec3(forwardAmount, 0, turnAmount)) > 0 ? animSpeedMultiplier : 1;
}

void HeroCharacter::onAnimatorMove() {
  const float dt = engine::Time::deltaTime();
  // A stopped clock gives a dt of 0, and the division below would fail on it.
  if (!grounded || dt <= 0 || !anim_ || !body_) return;
  if (auto* walker = getComponent<engine::CharacterBody>()) {
    // The walker climbs kerbs and holds slopes with the same velocity.
    walker->applyRootMotion(anim_->deltaPosition() * moveSpeedMultiplier, dt);
    return;
  }
  Vec3 v = anim_->deltaPosition() * moveSpeedMultiplier / dt;
  // Root motion replaces the horizontal speed only. Keeping the body's own vertical speed lets
  // gravity go on acting.
  v.y = body_->velocity().y;
  body_->setVelocity(v);
}

namespace {
void removeMarker(engine::GameObject& o) {
  if (auto* m = o.getComponent<engine::MinimapMarker>()) m->remove(false);
}
void boom(hudscript* hud) {
  if (hud && hud->explosion) hud->explosion->play();
}
void completeLevel(hudscript* hud) {
  if (!hud) return;
  setShown(hud->gameScreen, false);
  hud->startRoutine(hud->displayCompleteWait());
}
}  // namespace

void HeroCharacter::onCollisionEnter(const engine::Collision& c) {
  // Only the heavy hero wrecks what he runs into.
  if (!isHeavy() || !c.gameObject) return;
  engine::GameObject& o = *c.gameObject;
  if (o.compareTag("enemyCopter")) {
    wreckCopter(o);
  } else if (o.compareTag("EnemyCar") && o.getComponent<CarsMovement>() && !o.isDestroying()) {
    boom(hud.get());
    effectAt(heli_explode, o.transform().position(), 3);
    engine::destroy(&o);
    spawnCarWrecks(o);
  }
}

// The isDestroying test keeps a second contact from counting the same copter twice. The fall is
// counted before levelCleared is asked, so the last copter can end the level.
void HeroCharacter::wreckCopter(engine::GameObject& copter) {
  if (copter.isDestroying()) return;
  removeMarker(copter);
  boom(hud.get());
  const engine::Transform& t = copter.transform();
  effectAt(heli_explode, t.position(), 3);
  // The lines below still read the copter, so they rely on destroy leaving the object usable for
  // the rest of this call.
  engine::destroy(&copter);
  kills::countFallen(copter);
  if (wreckedPrefab_heli) engine::instantiate(wreckedPrefab_heli, t.position(), t.rotation());
  if (kills::levelCleared()) completeLevel(hud.get());
}

void JumpForce::start() {
  hud = engine::findObjectOfType<hudscript>();
  body = engine::findObjectOfType<HeroCharacter>();
}

// Robots lose 5 health and stay in the scene, while cars are destroyed here and copters and tanks
// go to the kills functions. Objects already being destroyed are skipped, so several colliders on
// one enemy do not count it again.
void JumpForce::onTriggerEnter(engine::Collider& other) {
  engine::GameObject& o = other.gameObject();
  if (o.isDestroying()) return;
  if (o.compareTag("EnemyRobot")) {
    removeMarker(o);
    if (auto* anim = o.getComponent<engine::Animator>()) anim->setTrigger("hit");
    if (auto* health = o.getComponent<HealthManager>()) health->currentHealth -= 5;
  } else if (o.compareTag("enemyCopter")) {
    smashCopter(o);
  } else if (o.compareTag("EnemyTank")) {
    smashTank(o);
  } else if (o.compareTag("EnemyCar")) {
    boom(hud.get());
    if (body) effectAt(body->heli_explode, o.transform().position(), 3);
    engine::destroy(&o);
    spawnCarWrecks(o);  // the traffic's and the police's wrecks, as the car carries them
  }
}

void JumpForce::smashCopter(engine::GameObject& copter) { kills::downCopter(copter); }

void JumpForce::smashTank(engine::GameObject& tank) { kills::downTank(tank); }

void HeroCharacter::PizzaBoxThrow() {
  if (!PizzaBox || !PizzaSpawnPoint) {
    engine::logError("HeroCharacter: PizzaBoxThrow needs PizzaBox and PizzaSpawnPoint");
    return;
  }
  const engine::Transform& hand = PizzaSpawnPoint->transform();
  engine::GameObject* box = engine::instantiate(PizzaBox, hand.position(), hand.rotation());
  if (!box) return;
  // The speed depends on the fixed step: 1000 times 0.02 gives 20 units per second.
  if (auto* b = box->getComponent<engine::Rigidbody>())
    b->setVelocity(box->transform().forward() * 1000.0f * engine::Time::fixedDeltaTime());
}

const engine::Operations& HeroCharacter::operations() const {
  static const engine::Operations t = engine::Operations(engine::Component::operations())
                                          .add("PizzaBoxThrow", &HeroCharacter::PizzaBoxThrow)
                                          .add("punchColliderREnable", &HeroCharacter::punchColliderREnable)
                                          .add("punchColliderRDisable", &HeroCharacter::punchColliderRDisable)
                                          .add("punchColliderLEnable", &HeroCharacter::punchColliderLEnable)
                                          .add("punchColliderLDisable", &HeroCharacter::punchColliderLDisable)
                                          .add("legColliderEnable", &HeroCharacter::legColliderEnable)
                                          .add("legColliderDisable", &HeroCharacter::legColliderDisable);
  return t;
}

}  // namespace game
