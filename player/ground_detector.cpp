/*
 * Drives the flying-time meter and the return to driving from a short downward ray. fixedUpdate
 * casts the ray, drains the bar while nothing is below, and calls the HUD when the vehicle lands
 * or the bar empties. An empty bar sets flyingTimeOver, which locks the fly button and lets update
 * refill the bar until it is full. FlyingTime is a separate mover that shares no state with this.
 */
#include "player/ground_detector.hpp"

#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "level/hudscript.hpp"
#include "player/flying_bus_script.hpp"

namespace game {

namespace {
void toDriveMode() {
  if (hudscript* hud = engine::findObjectOfType<hudscript>()) hud->OnDrivingModePressed();
  else engine::logError("GroundDetector: no hudscript in the scene");
}
}  // namespace

void GroundDetector::start() {
  engine::GameObject* kit = engine::GameObject::find("CarKitCanvas");
  engine::Transform* btn = kit ? kit->transform().find("FlyBtn") : nullptr;
  flyBtn = btn ? btn->gameObject().getComponent<engine::Button>() : nullptr;
  if (!flyBtn) engine::logError("GroundDetector: no \"FlyBtn\" button under \"CarKitCanvas\"");
}

void GroundDetector::fixedUpdate() {
  FlyingBusScript* flight = gameObject().getComponentInParent<FlyingBusScript>();
  engine::RaycastHit hit;
  if (!engine::Physics::raycast(transform().position(), engine::vec3::down, hit, 1.0f)) {
    if (flyingTimeBar) {
      // The drain is the step length times flyingTime: at a rate of 0.1 a full bar lasts ten
      // seconds.
      flyingTimeBar->setFillAmount(flyingTimeBar->fillAmount() - engine::Time::fixedDeltaTime() * flyingTime);
      if (flyingTimeBar->fillAmount() <= 0) {
        flyingTimeBar->setFillAmount(0);
        engine::log("Flying time over");
        toDriveMode();
        flyingTimeOver = true;
        if (flyBtn) flyBtn->interactable = false;
      }
    }
    if (flight) flight->IsOnGround = false;
    drivingMode = false;
    return;
  }
  // A hit on something without the ground tag changes nothing: IsOnGround and drivingMode keep
  // their last values, and the meter does not drain.
  if (hit.gameObject().compareTag("ground")) {
    engine::logDebug("ground detected");
    if (flight) flight->IsOnGround = true;
    // drivingMode is cleared in the air, so the HUD is called once per landing and not at each
    // step spent on the ground.
    if (!drivingMode) {
      toDriveMode();
      drivingMode = true;
    }
  }
}

void GroundDetector::update() {
  // A partly used bar is not refilled, since flyingTimeOver is set only when it reaches zero.
  if (!flyingTimeOver || !flyingTimeBar) return;
  flyingTimeBar->setFillAmount(flyingTimeBar->fillAmount() + engine::Time::deltaTime() * flyingTime);
  if (flyingTimeBar->fillAmount() >= 1) {
    flyingTimeBar->setFillAmount(1);
    if (flyBtn) flyBtn->interactable = true;
    flyingTimeOver = false;
  }
}

void FlyingTime::update() {
  const float dt = engine::Time::deltaTime();
  if (canFly) {
    const float v = engine::Input::getAxis("Vertical");
    const float h = engine::Input::getAxis("Horizontal");
    transform().translate(engine::vec3::forward * (v * fwdSpeed + dt));
    transform().rotate(engine::vec3::up, h * rotationSpeed + dt);
  } else {
    if (auto* body = getComponent<engine::Rigidbody>()) body->isKinematic = false;
    transform().translate(engine::vec3::down * gravity);
  }
}

const engine::Operations& FlyingTime::operations() const {
  static const engine::Operations t =
      engine::Operations(engine::Component::operations()).add("flyBtn", &FlyingTime::flyBtn);
  return t;
}

}  // namespace game
