/*
 * Changes the hero between the robot and a vehicle form in two phases with a timed wait between
 * them. Transformation picks the form and rig, hides the old form, starts the rig and locks out
 * further requests; completeTransformation then shows the new form and gives back the camera,
 * minimap and controls. isTransformed flips only in the second phase, so throughout the wait it
 * still tells the form being left, and both phases branch on it. Named child objects mark where
 * each form and rig is placed.
 */
#include "player/robot_transformation.hpp"

#include "combat/health_manager.hpp"
#include "engine/animation/animator.hpp"
#include "engine/fx/free_look_cam.hpp"
#include "engine/graphics/camera.hpp"
#include "level/checkpoint_reached_check.hpp"
#include "level/control_hub.hpp"
#include "level/hudscript.hpp"
#include "player/cameras.hpp"
#include "player/robot_cameras.hpp"
#include "player/smooth_follow.hpp"

namespace game {

namespace {

constexpr float kMorphSeconds = 5;
constexpr float kHeliMorphSeconds = 4;

// An empty reference gives null without a message. A missing child also gives null but is logged,
// because the marks and cameras are found by name alone.
engine::GameObject* child(const engine::Ref<engine::GameObject>& o, const std::string& name) {
  engine::Transform* t = o ? o->transform().find(name) : nullptr;
  if (!t && o) engine::logError("RobotTransformation: \"", o->name(), "\" has no child \"", name, "\"");
  return t ? &t->gameObject() : nullptr;
}

void setCamera(engine::GameObject* o, bool on) {
  if (!o) return;
  if (auto* cam = o->getComponent<engine::Camera>()) cam->setEnabled(on);
}

void setFreeLook(bool on) {
  if (auto* rig = engine::findObjectOfType<engine::FreeLookCam>(true)) rig->setEnabled(on);
}

SmoothFollow* pivotFollow() {
  engine::GameObject* pivot = engine::GameObject::find("Pivot");
  return pivot ? pivot->getComponent<SmoothFollow>() : nullptr;
}

// The health travels with the hero: what one form lost stays lost in the next.
void carryHealth(const engine::Ref<engine::GameObject>& from, const engine::Ref<engine::GameObject>& to) {
  // Copies only currentHealth, and only when both forms have a HealthManager; otherwise the target
  // keeps its own value.
  HealthManager* a = from ? from->getComponent<HealthManager>() : nullptr;
  HealthManager* b = to ? to->getComponent<HealthManager>() : nullptr;
  if (a && b) b->currentHealth = a->currentHealth;
}

void placeAt(const engine::Ref<engine::GameObject>& o, const engine::GameObject* ref) {
  if (o && ref) o->transform().setPositionAndRotation(ref->transform().position(), ref->transform().rotation());
}

}  // namespace

void RobotTransformation::start() {
  // The flag is static and outlives this component, so a level left in a vehicle form would
  // otherwise begin the next one as transformed.
  isTransformed = false;
  MainCamera = engine::GameObject::findWithTag("MainCamera");
}

engine::GameObject* RobotTransformation::activeForm() const {
  // During a morph this is still the form being left, although it is already hidden.
  return isTransformed ? vehicleRobot.get() : basicRobot.get();
}

void RobotTransformation::Transformation(std::string mode) {
  if (morphing_) {
    // The controls hide during a morph, but a key or a quick second tap can still get here.
    engine::logWarning("Transformation to \"", mode, "\" refused: a morph is running");
    return;
  }
  // Only the way out to the helicopter is shorter: robot to "heli" takes 4 seconds, "heli" back to
  // robot takes 5.
  float delay = kMorphSeconds;
  hudscript* hud = engine::findObjectOfType<hudscript>();
  // A new mode is taken only from robot form. On the way back the argument is ignored and the
  // stored form and rig are used: after leaving as "car", a press on "bike" still folds up the
  // car.
  if (!isTransformed) {
    transformationMode = mode;
    SmoothFollow* pivot = pivotFollow();
    bool known = true;
    if (mode == "bike") {
      transRobot = bikeTransRobot;
      vehicleRobot = bikeRobot;
      if (pivot) pivot->distance = 6;
    } else if (mode == "car") {
      transRobot = carTransRobot;
      vehicleRobot = carRobot;
      if (pivot) {
        pivot->distance = 2.06f;
        pivot->height = 0.6f;
      }
      if (hud) {
        setShown(hud->moveToNextPointText, false);
        setShown(hud->pizzaPickText, false);
      }
    } else if (mode == "heli") {
      transRobot = heliTarnsRobot;
      vehicleRobot = heliRobot;
      if (pivot) pivot->distance = 10;
      delay = kHeliMorphSeconds;
    } else {
      known = false;
    }
    if (!known) {
      engine::logError("RobotTransformation: no vehicle form \"", mode, "\"");
      return;
    }
    setFreeLook(false);
    if (pivot) {
      // The follow runs from here until releasePivotAfter stops it, 1.5 seconds after the hero is
      // a robot again.
      pivot->setEnabled(true);
      pivot->target = child(vehicleRobot, "TransRef");
    }
  }
  // Must come before morphing_ is set: a return after that would leave the lock on with no routine
  // to clear it.
  if (!transRobot || !vehicleRobot || !basicRobot) {
    engine::logError("RobotTransformation: the forms and rigs of \"", transformationMode, "\" are not wired");
    return;
  }
  morphing_ = true;
  // Whichever layout the scene is, its hub shows and hides the form's controls.
  if (ControlHub* hub = engine::findObjectOfType<ControlHub>()) hub->HideUI();
  setCamera(MainCamera.get(), false);
  setShown(child(transRobot, "childCamera"), true);
  setCamera(child(transRobot, "childCamera"), true);
  setShown(child(transRobot, "BodyMesh"), true);
  transRobot->setActive(true);
  if (auto* anim = transRobot->getComponent<engine::Animator>()) {
    anim->setEnabled(true);
    // The rig gets the form being left: false on the way out, true on the way back.
    anim->setBool("transformation", isTransformed);
  }
  if (isTransformed) {
    carryHealth(vehicleRobot, basicRobot);
    vehicleRobot->setActive(false);
    placeAt(transRobot, child(vehicleRobot, "TransRef"));
    delay = kMorphSeconds;
  } else {
    basicRobot->setActive(false);
    carryHealth(basicRobot, vehicleRobot);
    // The marks' names are built from the mode: "car" takes the position from "carRef" and the
    // rotation from "carTransRef". The robot needs both children for each mode; without one, the
    // rig keeps its own position or rotation.
    engine::GameObject* at = child(basicRobot, transformationMode + "Ref");
    engine::GameObject* facing = child(basicRobot, transformationMode + "TransRef");
    if (at) transRobot->transform().setPosition(at->transform().position());
    if (facing) transRobot->transform().setRotation(facing->transform().rotation());
  }
  startRoutine(completeAfter(delay));
}

engine::Routine RobotTransformation::completeAfter(float seconds) {
  co_await engine::seconds(seconds);
  completeTransformation();
}

void RobotTransformation::completeTransformation() {
  morphing_ = false;
  if (isTransformed) {
    // The mark hangs on the vehicle, so the robot reappears where the vehicle was driven, not
    // where it was left.
    placeAt(basicRobot, child(vehicleRobot, "BasicRobotRef"));
    setShown(basicRobot, true);
    if (SmoothFollow* pivot = pivotFollow()) {
      pivot->target = basicRobot;
      pivot->distance = 3;
      pivot->height = 2.3f;
    }
    auto* checkpoint = engine::findObjectOfType<CheckpointReachedCheck>(true);
    if (checkpoint && checkpoint->pizzaPickPointReached && basicRobot)
      if (auto* anim = basicRobot->getComponent<engine::Animator>()) anim->setBool("pick", true);
    startRoutine(releasePivotAfter(1.5f));
    setFreeLook(true);
  } else {
    placeAt(vehicleRobot, child(basicRobot, transformationMode + "Ref"));
    setShown(vehicleRobot, true);
    // A form shown for the first time wakes with a full health: it takes the robot's again.
    carryHealth(basicRobot, vehicleRobot);
  }
  // Flipped after the branch above, which needs the old form, and before activeForm and the LookAt
  // flags below, which need the new one.
  isTransformed = !isTransformed;
  setCamera(MainCamera.get(), true);
  // The minimap keeps over the form the player has now, not over the one put away.
  if (auto* mini = engine::findObjectOfType<MiniMapCameraFollow>()) mini->target = activeForm();
  if (ControlHub* hub = engine::findObjectOfType<ControlHub>()) hub->ShowUI();
  setShown(child(transRobot, "BodyMesh"), false);
  setCamera(child(transRobot, "childCamera"), false);
  setShown(child(transRobot, "childCamera"), false);
  setShown(transRobot, false);
  // Exactly one of the two is true afterwards. lookAtRobot is cleared again by LookAt::update once
  // it has handled the return.
  LookAt::lookAtRobot = !isTransformed;
  LookAt::lookAtVehicle = isTransformed;
}

engine::Routine RobotTransformation::releasePivotAfter(float seconds) {
  co_await engine::seconds(seconds);
  if (SmoothFollow* pivot = pivotFollow()) pivot->setEnabled(false);
}

const engine::Operations& RobotTransformation::operations() const {
  static const engine::Operations t = engine::Operations(engine::Component::operations())
                                          .add("Transformation", &RobotTransformation::Transformation);
  return t;
}

}  // namespace game
