/*
 * Moves a camera around its target, easing yaw and height by damping times frame time while the
 * horizontal distance is kept exactly, with no easing.
 */
#include "player/smooth_follow.hpp"

namespace game {

using engine::Vec3;

void followBehind(engine::Transform& self, const engine::Transform& t, float distance, float height, float yawOffset,
                  float rotationDamping, float heightDamping) {
  const float dt = engine::Time::deltaTime();
  const float wantedYaw = t.eulerAngles().y + yawOffset;
  const float wantedHeight = t.position().y + height;
  // With a damping of 3 and a frame of 0.02 seconds, 6% of the remaining angle is closed; a
  // damping of 0 never turns.
  const float yaw = engine::lerpAngle(self.eulerAngles().y, wantedYaw, rotationDamping * dt);
  const float h = engine::lerp(self.position().y, wantedHeight, heightDamping * dt);
  Vec3 p = t.position() - (engine::euler(0, yaw, 0) * engine::vec3::forward) * distance;
  p.y = h;
  self.setPosition(p);
  self.lookAt(t);
}

void SmoothFollow::lateUpdate() {
  if (!target) return;
  followBehind(transform(), target->transform(), distance, height, 0, rotationDamping, heightDamping);
}

}  // namespace game
