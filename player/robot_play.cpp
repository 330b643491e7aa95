/*
 * Fires a form's guns one volley at a time and fills the finish bar while the form stays in a
 * zone. In robot form a press hides the stick, sets the aim flags and waits 0.4 seconds before the
 * volley; update then gives control back once the animator is in "Movement". A vehicle form fires
 * at once and is held only by a short timer. Zone progress is kept nowhere but in the fill of the
 * HUD's bar.
 */
#include "player/robot_play.hpp"

#include "combat/bullet_script.hpp"
#include "engine/animation/animator.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/image.hpp"
#include "level/hudscript.hpp"
#include "level/level_spawner.hpp"

namespace game {

void RobotPlay::start() {
  playerAnim = getComponent<engine::Animator>();
  crossHair = engine::GameObject::find("CrossHair");
  isShooting = checkLocoState = isHit = false;
}

void RobotPlay::update() {
  if (playerForm != Player::robot) return;
  // The driving keys keep their meaning in the vehicle forms; on foot S is the trigger.
  if (engine::Input::getKeyDown(engine::KeyCode::S)) FireAction();
  engine::Animator* anim = playerAnim.get();
  const bool moving = anim && anim->currentStateName(0) == "Movement";
  // checkLocoState is set only once the volley has left. Without it, the "Movement" state still
  // current just after the press would end the shot before it was fired.
  if (isShooting && checkLocoState && moving) {
    engine::log("Locomotion");
    isShooting = checkLocoState = false;
    setShown(joyStick, true);
  }
  // A second way out of the hit reaction besides OnHitEnd; while isHit stays true, FireAction
  // refuses to shoot. moving implies an animator, so anim needs no test here.
  if (isHit && moving) {
    isHit = false;
    anim->setBool("isHit", false);
  }
}

void RobotPlay::onDisable() {
  // A form hidden by a morph loses its pending shot with its routines: it must not come back
  // frozen in the aim with its stick gone.
  if (!isShooting) return;
  // Cleared for the vehicle form too: its clearShootingAfter may be lost, and isShooting left true
  // would block every later shot. The stick and aim flags below concern the robot alone.
  isShooting = checkLocoState = false;
  if (playerForm != Player::robot) return;
  setShown(joyStick, true);
  if (playerAnim) {
    playerAnim->setBool("shoot", false);
    playerAnim->setBool("inAction", false);
  }
}

void RobotPlay::FireAction() {
  if (isShooting || isHit || !gameObject().activeInHierarchy()) return;
  isShooting = true;
  if (playerForm == Player::robot) {
    setShown(joyStick, false);  // the robot stands to shoot
    if (playerAnim) {
      playerAnim->setBool("shoot", true);
      playerAnim->setBool("inAction", true);
    }
    startRoutine(fireAfter(0.4f));
  } else {
    fire();
  }
}

engine::Routine RobotPlay::fireAfter(float seconds) {
  co_await engine::seconds(seconds);
  fire();
}

engine::Routine RobotPlay::clearShootingAfter(float seconds) {
  co_await engine::seconds(seconds);
  isShooting = false;
}

void RobotPlay::fire() {
  for (auto& point : bulletSpawnPoints) {
    if (!point) continue;
    BulletScript::fire(bulletPrefab, point->transform(), gameObject(), static_cast<float>(FireSpeed));
  }
  if (playerForm == Player::vehicle) {
    startRoutine(clearShootingAfter(0.1f));  // at most ten volleys a second
    return;
  }
  // The robot's isShooting stays true here; update releases it when the animator is back in
  // "Movement".
  checkLocoState = true;
  if (playerAnim) {
    playerAnim->setBool("shoot", false);
    playerAnim->setBool("inAction", false);
  }
}

void RobotPlay::OnHitEnd() {
  isHit = false;
  if (playerAnim) playerAnim->setBool("isHit", false);
}

engine::Image* RobotPlay::parkingFill() const {
  hudscript* hud = engine::findObjectOfType<hudscript>();
  return hud && hud->parkingBar ? hud->parkingBar->getComponent<engine::Image>() : nullptr;
}

void RobotPlay::onTriggerStay(engine::Collider& other) {
  if (!other.gameObject().compareTag("Finish")) return;
  hudscript* hud = engine::findObjectOfType<hudscript>();
  engine::Image* bar = parkingFill();
  if (!hud || !bar) return;
  engine::logDebug("level Complete to be called here");
  setShown(hud->ParkingBarBG, true);
  // The step is per call, not per second: an empty bar needs about 100 calls, which would be two
  // seconds at 50 physics steps a second.
  bar->setFillAmount(bar->fillAmount() + 0.01f);
  // Repeated float additions of 0.01 can stop just short of 1, so anything from 0.9999 counts as
  // full.
  if (bar->fillAmount() < 1 - 1e-4f) return;
  bar->setFillAmount(1);
  other.gameObject().setActive(false);
  levelSpawner* spawner = engine::findObjectOfType<levelSpawner>();
  if (spawner) {
    spawner->currentFinishPointIndex += 1;
    engine::log("current finish point index: ", spawner->currentFinishPointIndex);
  }
  setShown(hud->ParkingBarBG, false);
  // Empty again for the next zone, which would otherwise count as full at its first step.
  bar->setFillAmount(0);
  // Called last, when the index has advanced, the old zone is off and the bar is empty.
  if (spawner) spawner->finishZoneFilled();
}

void RobotPlay::onTriggerExit(engine::Collider&) {
  engine::Image* bar = parkingFill();
  if (!bar || bar->fillAmount() >= 1) return;
  bar->setFillAmount(0);
  if (hudscript* hud = engine::findObjectOfType<hudscript>()) setShown(hud->ParkingBarBG, false);
}

const engine::Operations& RobotPlay::operations() const {
  static const engine::Operations t = engine::Operations(engine::Component::operations())
                                          .add("FireAction", &RobotPlay::FireAction)
                                          .add("OnHitEnd", &RobotPlay::OnHitEnd);
  return t;
}

}  // namespace game
