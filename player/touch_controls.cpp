/*
 * Turns stick and button input into the hero's facing, animation and shots. The axes are read each
 * frame to face the hero relative to the main camera, and a shot first turns it to the crosshair's
 * aim point. While the camera is zoomed, a separate component eases the player toward its own
 * rotation. The joystick listener feeds moves to the animator of the object tagged "Player" and
 * limits the height under the helicopter stick.
 */
#include "player/touch_controls.hpp"

#include "combat/health_manager.hpp"
#include "combat/bullet_script.hpp"
#include "engine/animation/animator.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/rect_transform.hpp"
#include "player/touch_pad_cameras.hpp"

namespace game {

using engine::Vec3;

// ---------------------------------------------------------------- TouchHeroController

void TouchHeroController::onEnable() { mainCameraObject_ = engine::GameObject::findWithTag("MainCamera"); }

void TouchHeroController::update() {
  const Vec3 stick(engine::Input::getAxis("Horizontal"), engine::Input::getAxis("Vertical"), 0);
  auto* anim = getComponent<engine::Animator>();
  if (engine::sqrMagnitude(stick) > 0 && mainCameraObject_) {
    Vec3 dir = mainCameraObject_->transform().transformDirection(stick);
    dir.y = 0;
    // Flattening can leave no direction: with a level camera a purely vertical push becomes (0, 1,
    // 0) and then zero, which cannot be normalised. The hero then keeps its heading.
    if (engine::sqrMagnitude(dir) > 1e-8f) transform().setForward(engine::normalized(dir));
    if (anim) anim->setTrigger("walk");
  } else if (anim) {
    anim->setTrigger("idle");
  }
}

void TouchHeroController::bulletInstantiate() {
  if (!mainCamera || !crossHair || !bulletPoint) {
    engine::logError("TouchHeroController: the shot needs mainCamera, crossHair and bulletPoint");
    return;
  }
  const std::optional<Vec3> aim = BulletScript::crosshairAim(*crossHair, *mainCamera, &gameObject());
  if (!aim) return;  // nothing to aim at: no shot
  transform().lookAt(*aim);
  BulletScript::fire(robotBullet, bulletPoint->transform(), gameObject(), 5000, aim);
}

const engine::Operations& TouchHeroController::operations() const {
  static const engine::Operations t = engine::Operations(engine::Component::operations())
                                          .add("bulletInstantiate", &TouchHeroController::bulletInstantiate);
  return t;
}

// ---------------------------------------------------------------- MaintainPlayerRotation

void MaintainPlayerRotation::update() {
  auto* zoom = engine::findObjectOfType<CameraZoomIn>();
  if (!zoom || !zoom->isZoomed || !player) return;
  // A fixed share of the way each frame, as the aim has always turned.
  engine::Transform& p = player->transform();
  // With Speed 0.1 and a gap of 90 degrees, the first frame turns 9 degrees and the next 8.1; a
  // Speed of 1 snaps at once.
  p.setRotation(engine::slerp(p.rotation(), transform().rotation(), Speed));
}

// ---------------------------------------------------------------- JoystickEvent

void JoystickEvent::findPlayer() {
  // When no object has the tag, the previous player and animator are kept.
  if (engine::GameObject* p = engine::GameObject::findWithTag("Player")) {
    Player = p;
    playerController = p->getComponent<engine::Animator>();
  }
}

void JoystickEvent::start() { findPlayer(); }

void JoystickEvent::onEnable() {
  engine::Ref<JoystickEvent> self(this);
  moveSub_ = engine::Joystick::onMove().add([self](const engine::JoystickMove& m) {
    if (self) self->moved(m);
  });
  endSub_ = engine::Joystick::onMoveEnd().add([self](const engine::JoystickMove& m) {
    if (self) self->moveEnded(m);
  });
}

// Reached from both onDisable and onDestroy. Zeroing the ids turns a second call into a no-op,
// since 0 means not subscribed.
void JoystickEvent::unsubscribe() {
  if (moveSub_) engine::Joystick::onMove().remove(moveSub_);
  if (endSub_) engine::Joystick::onMoveEnd().remove(endSub_);
  moveSub_ = endSub_ = 0;
}

void JoystickEvent::onDisable() { unsubscribe(); }
void JoystickEvent::onDestroy() { unsubscribe(); }

void JoystickEvent::feedAnimator(float x, float y) {
  if (!playerController || HealthManager::playerDead) return;
  const float dt = engine::Time::deltaTime();
  // The input is doubled, so a deflection of 0.5 sets a target of 1, approached over animTransDamp
  // rather than at once.
  playerController->setFloat("horizontal", 2 * x, animTransDamp, dt);
  playerController->setFloat("vertical", 2 * y, animTransDamp, dt);
}

void JoystickEvent::moved(const engine::JoystickMove& m) {
  // Looked up again on each move, because the object carrying the tag can change while this
  // listener stays enabled.
  findPlayer();
  if (m.name == "LeftJoyStick") feedAnimator(m.x, m.y);
  if (m.name != "HeliRightJoyStick" || !Player) return;
  engine::logDebug("Current joystick plyer", Player->name());
  engine::Transform& t = Player->transform();
  Vec3 p = t.position();
  // The limits act only when this stick reports a move, and the position is written only if
  // clamping changed it.
  if (p.y >= kHeliCeiling) p.y = kHeliCeiling;
  if (p.y <= kHeliFloor) p.y = kHeliFloor;
  if (p != t.position()) t.setPosition(p);
}

void JoystickEvent::moveEnded(const engine::JoystickMove& m) {
  if (m.name == "LeftJoyStick") feedAnimator(m.x, m.y);
}

}  // namespace game
