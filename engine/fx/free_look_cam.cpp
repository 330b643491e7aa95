/*
 * Eases the rig toward its target, then turns look input into two angles: yaw on the rig itself,
 * tilt on its first child. Both angles are kept here and written out whole, so other rotation is
 * overwritten.
 */
#include "engine/fx/free_look_cam.hpp"

#include "engine/input/input.hpp"
#include "engine/ui/joystick.hpp"

namespace engine {

// Seeds the yaw from the scene, otherwise the first late update would snap the rig to 0.
void FreeLookCam::start() { lookAngle_ = transform().eulerAngles().y; }

void FreeLookCam::lateUpdate() {
  GameObject* follow = target.get();
  if (!follow && autoTargetPlayer) {
    const std::string& tag = Engine::current().playerTag();
    if (!tag.empty()) follow = GameObject::findWithTag(tag);
    target = follow;
  }
  const float dt = Time::deltaTime();
  if (follow) transform().setPosition(lerp(transform().position(), follow->transform().position(), dt * moveSpeed));

  float x = 0, y = 0;
  if (GameObject* g = touchPad.get()) {
    if (auto* pad = g->getComponent<TouchPad>()) {
      x = pad->horizontal();
      y = pad->vertical();
    }
  } else {
    if (!lookXAxis.empty()) x = Input::getAxis(lookXAxis);
    if (!lookYAxis.empty()) y = Input::getAxis(lookYAxis);
  }
  lookAngle_ += x * turnSpeed;
  // With the default limits, -40 less 10 * 1.5 gives -55, held at -45.
  tiltAngle_ = clamp(tiltAngle_ - y * turnSpeed, -tiltMin, tiltMax);
  transform().setRotation(euler(0, lookAngle_, 0));
  if (transform().childCount() > 0) transform().getChild(0)->setLocalRotation(euler(tiltAngle_, 0, 0));
}

}  // namespace engine
