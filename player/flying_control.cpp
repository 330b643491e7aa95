/*
 * Runs the flight, pick-ups, fire damage and rifle of the on-foot hero. Two flags steer the
 * flight: the static HeroCharacter::m_isFlying says the hero has left walking, and canFly says he
 * is being held up. FlyBtn sets both, update moves the hero by them each frame, and a touched
 * obstacle clears canFly so that he sinks until HeroCharacter's ground check clears m_isFlying.
 * Pick-ups take two steps, since GrabBtn only records the press and the trigger callback acts on
 * it. Animation events and buttons reach the public methods through the name table in operations.
 */
#include "player/flying_control.hpp"

#include "combat/bullet_script.hpp"
#include "engine/animation/animator.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/rect_transform.hpp"
#include "player/hero_character.hpp"

namespace game {

using engine::Vec3;

namespace {
void setCamera(const engine::Ref<engine::Camera>& c, bool on) {
  if (c) c->setEnabled(on);
}
}  // namespace

void FlyingControl::start() {
  animController = getComponent<engine::Animator>();
  canFly = false;
}

// Sets m_isFlying even when on is false: update then takes its falling branch, and the hero is
// back on foot when HeroCharacter::checkGround finds ground with canFly off.
void FlyingControl::FlyBtn(bool on) {
  HeroCharacter::m_isFlying = true;
  canFly = on;
  engine::log("Flying bUTTON");
}

// Records the press; the next onTriggerStay with a bat or rifle consumes it in pickUp.
void FlyingControl::GrabBtn() {
  grabBtnClicked = true;
  setShown(weaponSwitchBtn, false);
}

// Works in three states: held up (both flags), falling (m_isFlying alone) and on foot (neither).
// The overlap test comes after the movement, so a touch found in this frame changes the branch
// taken in the next one.
void FlyingControl::update() {
  engine::Transform& t = transform();
  auto* body = getComponent<engine::Rigidbody>();
  if (HeroCharacter::m_isFlying) {
    setShown(thirdPersonControls, false);
    setShown(ActionButtons, false);
    setShown(flyinControls, true);
    const float dt = engine::Time::deltaTime();
    if (canFly) {
      engine::logDebug("Flying bUTTON plus");
      // Speeds per second, scaled by the frame time (adding the frame time instead would fly
      // fwdSpeed units every frame, hundreds a second).
      t.translate(Vec3(0, 0, engine::Input::getAxis("Vertical") * fwdSpeed * dt));
      t.rotate(Vec3(0, engine::Input::getAxis("Horizontal") * rotationSpeed * dt, 0));
      if (animController) animController->setBool("isFlying", true);
      // The climb is tested before it is made, so the last step can end up to 0.02 above
      // maxHieght.
      if (t.position().y <= maxHieght) t.translate(Vec3(0, 0.02f, 0));
      // A kinematic body is not pulled by gravity, which would otherwise fight the moves made
      // through the transform. The falling branch hands the body back.
      if (body) body->isKinematic = true;
      setCamera(flyingCam, true);
      setCamera(thirdPersonCam, true);
      // Keeps HeroCharacter::checkGround from landing the hero while ground is still within its
      // ray during take-off.
      HeroCharacter::detectGround = false;
    } else {
      engine::logDebug("Flying bUTTON -");
      if (animController) animController->setBool("isFlying", false);
      if (body) body->isKinematic = false;
      t.translate(Vec3(0, -gravity, 0));
      HeroCharacter::detectGround = true;
    }
  } else {
    setShown(flyinControls, false);
    setShown(thirdPersonControls, true);
    setShown(ActionButtons, true);
  }
  // Touching anything but the hero himself ends the flight, and the hero falls.
  Vec3 centre = t.position();
  if (auto* capsule = getComponent<engine::CapsuleCollider>()) centre = t.transformPoint(capsule->center);
  // The sphere sits at the capsule's centre in world space, or at the object's own position when
  // there is no capsule. Anything without the Player tag counts as a touch, so child parts of the
  // hero need that tag too.
  for (engine::Collider* c : engine::Physics::overlapSphere(centre, 0.9f))
    if (!c->gameObject().compareTag("Player")) {
      // m_isFlying stays set on purpose of the fall: clearing it here would skip the branch that
      // sinks the hero and turns ground detection back on.
      canFly = false;
      break;
    }
}

void FlyingControl::onTriggerStay(engine::Collider& other) {
  engine::GameObject& o = other.gameObject();
  if (o.compareTag("fire")) {
    if (!fireEffect) return;
    // Closed before the damage goes out and reopened by fireAgainAfter. This callback repeats
    // while the overlap lasts, so without the gate the 5 damage would land at each call instead of
    // about once a second.
    fireEffect = false;
    gameObject().sendMessage("ApplyDamage", 5.0f, engine::SendMessageOptions::DontRequireReceiver);
    if (animController) animController->setTrigger("hit");
    startRoutine(fireAgainAfter(1));
    return;
  }
  if (!o.compareTag("bat") && !o.compareTag("rifle")) return;
  setShown(weaponSwitchBtn, true);
  if (grabBtnClicked) pickUp(o);
}

// Swaps the hero's weapon and buttons to the object picked up. The caller has already checked the
// tag, so whatever is not a bat is treated as a rifle.
void FlyingControl::pickUp(engine::GameObject& pickup) {
  // Read before the pick-up is destroyed, because the button changes below still depend on it.
  const bool bat = pickup.compareTag("bat");
  grabBtnClicked = false;
  riflePicked = !bat;
  batPicked = bat;
  if (batPickUpEffect) {
    engine::GameObject* fx = engine::instantiate(batPickUpEffect, pickup.transform().position(), engine::Quat{1, 0, 0, 0});
    if (fx) engine::destroy(fx, 3);
  }
  engine::destroy(&pickup);
  pickup.setActive(false);  // gone for the rest of this step too, so it is not picked twice
  setShown(weaponSwitchBtn, false);
  if (bat) {
    setShown(dropRifleButton, false);
    setShown(KickBtn, true);
    setShown(BatHitBtn, true);
    setShown(PunchBtn, false);
    setShown(ShootBtn, false);
    setShown(baseballBat, true);
    setShown(armCollider, false);
    setShown(crossHair, false);
    setShown(rifle, false);
    return;
  }
  engine::log("rifle picked");
  setShown(PunchBtn, false);
  setShown(KickBtn, false);
  setShown(BatHitBtn, false);
  setShown(rifle, true);
  setShown(zoomBtn, true);
  setShown(armCollider, false);
  setShown(baseballBat, false);
  setShown(dropRifleButton, true);
}

void FlyingControl::onTriggerExit(engine::Collider& other) {
  if (other.gameObject().compareTag("bat") || other.gameObject().compareTag("rifle")) setShown(weaponSwitchBtn, false);
}

engine::Routine FlyingControl::fireAgainAfter(float seconds) {
  co_await engine::seconds(seconds);
  fireEffect = true;
}

engine::Routine FlyingControl::hideOutOfAmmoAfter(float seconds) {
  co_await engine::seconds(seconds);
  setShown(outOfAmmoText, false);
}

// Spends a round first and tests afterwards: a call that takes rifleAmmo from 2 to 1 still fires,
// while one that takes it from 1 to 0 shows the out-of-ammo text for two seconds and makes no
// bullet.
void FlyingControl::bulletInstantiate() {
  rifleAmmo -= 1;
  if (rifleAmmo < 1) {
    setShown(outOfAmmoText, true);
    setShown(dropRifleButton, true);
    startRoutine(hideOutOfAmmoAfter(2));
    return;
  }
  if (!ZoomedCam || !crossHair || !bulletPoint) {
    engine::logError("FlyingControl: the rifle needs ZoomedCam, crossHair and bulletPoint");
    return;
  }
  const std::optional<Vec3> aim = BulletScript::crosshairAim(*crossHair, *ZoomedCam, &gameObject());
  // Aimed at empty sky the bullet stays where it was made until it is removed.
  BulletScript::fire(robotBullet, bulletPoint->transform(), gameObject(), aim ? 5000.0f : 0.0f, aim);
}

void FlyingControl::TimeScale() { engine::Time::setTimeScale(0); }

void FlyingControl::punchColliderEnable() { HeroCharacter::setVolume("PlayerArm2", true); }
void FlyingControl::punchColliderDisable() { HeroCharacter::setVolume("PlayerArm2", false); }
void FlyingControl::KickColliderEnable() { HeroCharacter::setVolume("PlayerLeg2", true); }
void FlyingControl::KickColliderDisable() { HeroCharacter::setVolume("PlayerLeg2", false); }
void FlyingControl::batColliderEnabledAnimationEvent() { HeroCharacter::setVolume("batCol", true); }
void FlyingControl::batColliderDisabledAnimationEvent() { HeroCharacter::setVolume("batCol", false); }

// Switches off the leg, arm and bat volumes together, using the same tags as the single enable
// methods above. A volume added there must be added to this list as well.
void FlyingControl::DisableBothColliders() {
  for (const char* tag : {"PlayerLeg2", "PlayerArm2", "batCol"}) HeroCharacter::setVolume(tag, false);
}

void FlyingControl::HostageReleaseAnimationEvent() {
  engine::GameObject* boy = engine::GameObject::findWithTag("PizzaBoy");
  auto* anim = boy ? boy->getComponent<engine::Animator>() : nullptr;
  if (anim) anim->setBool("isIdle", true);
}

// Built once, on the first call, from the base class's table plus these entries. The strings are
// the names callers use, so renaming a method leaves its string to be kept as it is.
const engine::Operations& FlyingControl::operations() const {
  static const engine::Operations t =
      engine::Operations(engine::Component::operations())
          .add("FlyBtn", &FlyingControl::FlyBtn)
          .add("GrabBtn", &FlyingControl::GrabBtn)
          .add("bulletInstantiate", &FlyingControl::bulletInstantiate)
          .add("TimeScale", &FlyingControl::TimeScale)
          .add("punchColliderEnable", &FlyingControl::punchColliderEnable)
          .add("punchColliderDisable", &FlyingControl::punchColliderDisable)
          .add("KickColliderEnable", &FlyingControl::KickColliderEnable)
          .add("KickColliderDisable", &FlyingControl::KickColliderDisable)
          .add("batColliderEnabledAnimationEvent", &FlyingControl::batColliderEnabledAnimationEvent)
          .add("batColliderDisabledAnimationEvent", &FlyingControl::batColliderDisabledAnimationEvent)
          .add("DisableBothColliders", &FlyingControl::DisableBothColliders)
          .add("HostageReleaseAnimationEvent", &FlyingControl::HostageReleaseAnimationEvent);
  return t;
}

}  // namespace game
