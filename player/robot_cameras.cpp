/*
 * Gives the robot levels' cameras their view from the static form flags. A button press copies one
 * form's target, distance and height into the follow fields, which lateUpdate hands to
 * followBehind from then on. The other camera polls the same flag in update and treats lookAtRobot
 * as a one-shot request, raised when a morph back to the robot completes.
 */
#include "player/robot_cameras.hpp"

#include "player/robot_transformation.hpp"
#include "player/smooth_follow.hpp"

namespace game {

void FollowCamera2::cameraSwitch() {
  struct View {
    size_t index;
    float distance, height;
  };
  View v{};
  if (RobotTransformation::isTransformed) {
    v = {0, 7.8f, 2.52f};  // back to the robot, whatever the mode
  } else {
    // The mode was already stored by this same press. An unknown one returns before any field is
    // written, so the current view stays.
    const std::string& mode = RobotTransformation::transformationMode;
    if (mode == "bike") v = {1, 3.88f, 0.73f};
    else if (mode == "car") v = {2, 6.99f, 2.39f};
    else if (mode == "heli") v = {3, 11.15f, 5.21f};
    else return;
  }
  target = targetArray[v.index];
  distance = v.distance;
  height = v.height;
}

void FollowCamera2::lateUpdate() {
  if (!target) return;
  followBehind(transform(), target->transform(), distance, height, static_cast<float>(angle), rotationDamping,
               heightDamping);
}

const engine::Operations& FollowCamera2::operations() const {
  static const engine::Operations t =
      engine::Operations(engine::Component::operations()).add("cameraSwitch", &FollowCamera2::cameraSwitch);
  return t;
}

void LookAt::start() {
  lookAtRobot = true;
  lookAtVehicle = false;
}

void LookAt::update() {
  if (RobotTransformation::isTransformed) {
    if (lookAtVehicle) engine::logDebug("Looking at vehicle");
    if (engine::GameObject* player = engine::GameObject::findWithTag("Player")) {
      target = player;
      transform().lookAt(player->transform());
    }
    return;
  }
  if (!lookAtRobot) return;
  engine::log("Looking at robot");
  // Cleared before the mark is looked for, so the request is used up even when there is no parent
  // or no RobotLookAtRef.
  lookAtRobot = false;
  engine::Transform* parent = transform().parent();
  engine::Transform* ref = parent ? parent->find("RobotLookAtRef") : nullptr;
  if (ref) transform().setPositionAndRotation(ref->position(), ref->rotation());
}

}  // namespace game
