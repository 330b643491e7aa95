/*
 * Carries a vehicle through a level: passenger stops, checkpoints, the finish line, damage and the
 * ways to fail. Trigger and collision callbacks decide what happened, stop or freeze the vehicle,
 * and start a routine that waits before showing a HUD panel or giving control back.
 * Constants::pickupCount ties the passenger steps together: the pickup trigger raises it, and the
 * boarding trigger and pickupPause read the raised value. Wreck disables this component, which
 * also ends its rewarded-video subscription.
 */
#include "player/race_handler.hpp"

#include <algorithm>

#include "engine/fx/minimap_marker.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/platform/ad_mediation.hpp"
#include "engine/vehicle/car_controller.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/image.hpp"
#include "level/hudscript.hpp"
#include "level/level_rules.hpp"
#include "level/level_spawner.hpp"
#include "player/civillian_loading.hpp"
#include "player/flying_bus_script.hpp"
#include "player/ground_detector.hpp"
#include "player/smooth_follow.hpp"
#include "services/mediata_orvik_utills.hpp"
#include "state/constants.hpp"

namespace game {

using engine::Time;

namespace {
engine::Camera* cameraOf(engine::GameObject* o) { return o ? o->getComponent<engine::Camera>() : nullptr; }
void setCam(const engine::Ref<engine::Camera>& c, bool on) {
  if (c) c->setEnabled(on);
}
}  // namespace

void RaceHandler::onEnable() {
  // The callback holds a Ref rather than a bare this, so a video that completes after the vehicle
  // is gone finds it empty and does nothing.
  engine::Ref<RaceHandler> self(this);
  rewardedSubscription_ = engine::AdMediation::subscribeRewardedVideoCompleted([self] {
    if (self && self->isActiveAndEnabled()) self->Revive();
  });
}

void RaceHandler::onDisable() {
  engine::AdMediation::unsubscribeRewardedVideoCompleted(rewardedSubscription_);
  rewardedSubscription_ = 0;
}

void RaceHandler::start() {
  inCityPresmises = true;
  spawner = engine::findObjectOfType<levelSpawner>(true);
  // Without a spawner or a selected player the object itself stands in, so later code can use
  // mainPlayer straight after start.
  mainPlayer = spawner ? spawner->selectedPlayer() : &gameObject();
  if (!mainPlayer) mainPlayer = &gameObject();
  carControlsCanvas = engine::GameObject::find("CarKitCanvas");
  if (engine::Transform* t = transform().find("FlyingCanvas")) flyingCanvas = &t->gameObject();
  if (engine::GameObject* kit = engine::GameObject::find("CarKit_Car Camera"))
    if (engine::Transform* t = kit->transform().findByIndexPath({0, 0})) carCamera = cameraOf(&t->gameObject());
  FinishCam = cameraOf(engine::GameObject::find("FinishLineCamera"));
  pickupCam = cameraOf(engine::GameObject::find("PickupCamera"));
  hud = engine::findObjectOfType<hudscript>();
  currentHealth = maxHealth;
}

// With no GroundDetector in the scene the vehicle counts as driving, so running into buildings
// does not wreck it.
bool RaceHandler::drivingMode() const {
  GroundDetector* ground = engine::findObjectOfType<GroundDetector>();
  return !ground || ground->drivingMode;
}

// One passenger is expected per pick-up point; without a spawner or level definition the answer is
// 0.
int RaceHandler::passengers() const {
  return spawner && spawner->levelDef ? static_cast<int>(spawner->levelDef->PickupPoint.size()) : 0;
}

void RaceHandler::freeze(bool on) {
  if (auto* body = getComponent<engine::Rigidbody>()) {
    body->constraints = on ? engine::RigidbodyConstraints::FreezeAll : engine::RigidbodyConstraints::None;
    if (on) {
      // Both velocities are cleared so that the vehicle does not resume its old motion when it is
      // released.
      body->setVelocity(engine::vec3::zero);
      body->setAngularVelocity(engine::vec3::zero);
    }
  }
}

void RaceHandler::setDriving(bool on) {
  if (carControlsCanvas) carControlsCanvas->setActive(on);
  setCam(carCamera, on);
}

void RaceHandler::update() {
  const float h = transform().position().y;
  engine::logDebug(h);
  engine::logDebug("In City Premises: ", inCityPresmises ? "True" : "False");
  // Low height alone does not wreck the vehicle; it must also have left the city volume.
  if (h <= 94 && !inCityPresmises) {
    engine::log("Destroycar");
    Wreck();
  }
}

// Swaps the vehicle for its wreck and starts the failure. mainPlayer may be a different object
// from this one, so its parts are disabled as well as this component.
void RaceHandler::Wreck() {
  if (mainPlayer) {
    if (engine::Transform* body = mainPlayer->transform().find("ChassisJoint(Clone)")) body->gameObject().setActive(false);
    if (auto* rb = mainPlayer->getComponent<engine::Rigidbody>()) rb->isKinematic = true;
    if (auto* car = mainPlayer->getComponent<engine::CarController>()) car->setEnabled(false);
    if (auto* fly = mainPlayer->getComponent<FlyingBusScript>()) fly->setEnabled(false);
    if (auto* self = mainPlayer->getComponent<RaceHandler>()) self->setEnabled(false);
  }
  // The collision and trigger-enter handlers test isActiveAndEnabled, so this also stops a further
  // impact from wrecking the vehicle again.
  setEnabled(false);  // a wrecked vehicle is never revived
  if (wreck) engine::instantiate(wreck, transform().position(), transform().rotation());
  if (explosion) engine::instantiate(explosion, transform().position(), engine::identity());
  startRoutine(failureWait());
  if (flyingCanvas) flyingCanvas->setActive(false);
}

engine::Routine RaceHandler::failureWait() {
  co_await engine::seconds(2);
  if (hud) hud->DisplayLevelFailed();
}

engine::Routine RaceHandler::waterFailure() {
  // Waits on real time because the water branch has set the time scale to 0, where a wait on game
  // time would not end.
  co_await engine::realSeconds(splashWait);
  Time::setTimeScale(0);  // still stopped under the panel, even if a pause was opened and closed meanwhile
  if (hud) hud->DisplayLevelFailed();
}

engine::Routine RaceHandler::completeWait() {
  co_await engine::seconds(2);
  if (hud) hud->DisplayLevelComplete();
}

void RaceHandler::onTriggerStay(engine::Collider& other) {
  if (!other.gameObject().compareTag("cityPremises")) return;
  if (!inCityPresmises) engine::log("City premisses k andar ae");
  // Set again at each call, so leaving one city volume while still inside another does not leave
  // the flag false for long.
  inCityPresmises = true;
}

void RaceHandler::onTriggerExit(engine::Collider& other) {
  if (!other.gameObject().compareTag("cityPremises")) return;
  engine::log("Bahar nikal gya");
  inCityPresmises = false;
}

void RaceHandler::onCollisionEnter(const engine::Collision& collision) {
  if (!isActiveAndEnabled() || !collision.gameObject) return;
  const engine::GameObject& other = *collision.gameObject;
  if (other.compareTag("buildings")) {
    // Buildings wreck a flying vehicle only; one that is driving passes this branch without losing
    // health.
    if (!drivingMode()) {
      engine::log("building collision");
      Wreck();
    }
    return;
  }
  if (other.compareTag("block") || other.compareTag("ground")) {
    currentHealth -= 1;
    engine::log("hitting the block ", currentHealth);
    // A health of 10 is a full bar, the same pairing that Revive restores.
    if (healthProgress) healthProgress->setFillAmount(currentHealth / 10);
    if (currentHealth <= 0) {
      // failureWait counts game time, so the clock has to be running for the panel to appear.
      Time::setTimeScale(1);
      startRoutine(failureWait());
    }
  }
}

void RaceHandler::onTriggerEnter(engine::Collider& other) {
  if (!isActiveAndEnabled()) return;
  engine::GameObject& o = other.gameObject();
  if (o.compareTag("cityPremises")) {
    onTriggerStay(other);
    return;
  }
  if (o.compareTag("RankCounter")) {
    // The player's passes count by the same in-order rule as the rivals'.
    if (auto n = checkpointNumber(o.name())) {
      // Only the next number in order counts: after checkpoint 3, passing 4 counts, while 3 again
      // or a skip to 5 is ignored.
      if (*n == previousCheckpoint + 1) {
        ++checkpointCountPlayer;
        previousCheckpoint = *n;
      }
    } else {
      engine::logError("Checkpoint \"", o.name(), "\" has no number after its 9-character prefix");
    }
    return;
  }
  if (o.compareTag("Finish")) {
    // Switched off first, so the finish can be crossed only once.
    o.setActive(false);
    gameFinished = true;
    setDriving(false);
    freeze(true);
    if (flyingCanvas) flyingCanvas->setActive(false);
    // The finish camera stands where the level puts it and turns to the vehicle, wherever along
    // the line the vehicle crossed; one flying over the line is seen from a little above it,
    // not from under it against the sky.
    if (FinishCam) {
      engine::Transform& cam = FinishCam->transform();
      const engine::Vec3 vehicle = transform().position();
      engine::Vec3 stand = cam.position();
      // With the vehicle at height 100 a camera placed at 98 is raised to 104, and one already at
      // 110 stays there.
      stand.y = std::max(stand.y, vehicle.y + 4);
      cam.setPosition(stand);
      cam.lookAt(vehicle + engine::Vec3(0, 1, 0));
    }
    setCam(FinishCam, true);
    if (CarsInFront == 0) {
      engine::log("LevelComplete");
      startRoutine(completeWait());
    } else {
      engine::log("LevelFailed");
      startRoutine(failureWait());
    }
  } else if (o.compareTag("pickup")) {
    // Holds the vehicle still under the pick-up camera while the passenger walks over; pickupPause
    // undoes these steps three seconds later.
    freeze(true);
    setDriving(false);
    setCam(pickupCam, true);
    if (pickupCam)
      if (auto* follow = pickupCam->getComponent<SmoothFollow>()) follow->target = mainPlayer;
    // Taken before the count goes up, so k is the passenger of this stop. With three passengers
    // the first stop uses 0, raises the count to 1 and moves the pick-up to point 1; the third
    // uses 2, reaches 3 and opens the finish.
    const int k = Constants::pickupCount;
    if (spawner && k >= 0 && k < static_cast<int>(spawner->civillian.size()) && spawner->civillian[static_cast<size_t>(k)]) {
      engine::GameObject& passenger = *spawner->civillian[static_cast<size_t>(k)];
      if (auto* walk = passenger.getComponent<CivillianLoading>()) walk->Walking();
      if (auto* capsule = passenger.getComponent<engine::CapsuleCollider>()) capsule->setEnabled(true);
    }
    Constants::pickupCount += 1;
    const int total = passengers();
    if (Constants::pickupCount == total) {
      engine::log("All the passengers have been picked up");
      if (spawner && spawner->pickupPoint) spawner->pickupPoint->setActive(false);
      if (spawner && spawner->finishPos) spawner->finishPos->setActive(true);
      if (spawner && spawner->pickupPoint)
        if (auto* marker = spawner->pickupPoint->getComponent<engine::MinimapMarker>()) marker->remove(false);
    } else if (Constants::pickupCount < total && spawner && spawner->pickupPoint) {
      // levelDef needs no test here: with a count of at least 1, a larger total can only have come
      // from an existing level definition.
      const Pose& next = spawner->levelDef->PickupPoint[static_cast<size_t>(Constants::pickupCount)];
      spawner->pickupPoint->transform().setPositionAndRotation(next.position, next.rotation);
    }
    startRoutine(pickupPause());
  } else if (o.compareTag("water")) {
    // The level stops at once; the failure (its ad, then its panel) waits on real time for the
    // splash, which plays on real time, so the player sees where the vehicle went in.
    if (splash) engine::instantiate(splash, transform().position(), engine::identity());
    Time::setTimeScale(0);
    if (hud) hud->FailurePending();
    if (carControlsCanvas) carControlsCanvas->setActive(false);
    startRoutine(waterFailure());
    if (flyingCanvas) flyingCanvas->setActive(false);
  } else if (o.compareTag("Civillian")) {
    // The pick-up trigger has already raised the count, so the passenger now boarding is one below
    // it. At a count of 1, passenger 0 is hidden after a second and passenger 1 is placed at the
    // next spot.
    startRoutine(boarded(Constants::pickupCount - 1));
    const int k = Constants::pickupCount;
    if (k < passengers() && spawner && k < static_cast<int>(spawner->civillian.size()) &&
        spawner->civillian[static_cast<size_t>(k)]) {
      // The check above covers the pick-up points and the spawned passengers, so
      // levelDef->civillian must hold at least as many entries as PickupPoint.
      const Pose& spot = spawner->levelDef->civillian[static_cast<size_t>(k)];
      spawner->civillian[static_cast<size_t>(k)]->transform().setPositionAndRotation(spot.position, spot.rotation);
    }
    engine::log("number of passengers picked:", Constants::pickupCount);
  }
}

// Gives control back after a stop. The fly button appears once the last passenger is picked up,
// which is when the count equals the total.
engine::Routine RaceHandler::pickupPause() {
  co_await engine::seconds(3);
  setCam(pickupCam, false);
  freeze(false);
  setDriving(true);
  if (Constants::pickupCount == passengers() && hud && hud->CarFlyBtn) hud->CarFlyBtn->setActive(true);
}

// The index is -1 when a passenger is touched before any pick-up has been counted; the range test
// then leaves the passengers alone.
engine::Routine RaceHandler::boarded(int index) {
  co_await engine::seconds(1);
  if (spawner && index >= 0 && index < static_cast<int>(spawner->civillian.size()) &&
      spawner->civillian[static_cast<size_t>(index)])
    spawner->civillian[static_cast<size_t>(index)]->setActive(false);
}

void RaceHandler::showRewardedMediataAd() { MediataOrvikUtills::showRewardedVideo(); }

// Reached from the completed rewarded video or by name through operations. It refills the health
// and closes the failed panel, leaving the vehicle's position and the passenger count as they are.
void RaceHandler::Revive() {
  currentHealth = 10;
  if (hud && hud->levelFailed) hud->levelFailed->setActive(false);
  if (healthProgress) healthProgress->setFillAmount(1);
}

const engine::Operations& RaceHandler::operations() const {
  static const engine::Operations t = engine::Operations(engine::Component::operations())
                                          .add("showRewardedMediataAd", &RaceHandler::showRewardedMediataAd)
                                          .add("Revive", &RaceHandler::Revive);
  return t;
}

}  // namespace game
