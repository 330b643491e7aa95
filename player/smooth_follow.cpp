#include "player/smooth_follow.hpp"

namespace game {

using engine::Vec3;

void SmoothFollow::lateUpdate() {
  if (!target) return;
  engine::Transform& self = transform();
  const engine::Transform& t = target->transform();
  const float dt = engine::Time::deltaTime();
  const float wantedYaw = t.eulerAngles().y;
  const float wantedHeight = t.position().y + height;
  const float yaw = engine::lerpAngle(self.eulerAngles().y, wantedYaw, rotationDamping * dt);
  const float h = engine::lerp(self.position().y, wantedHeight, heightDamping * dt);
  Vec3 p = t.position() - (engine::euler(0, yaw, 0) * engine::vec3::forward) * distance;
  p.y = h;
  self.setPosition(p);
  self.lookAt(t);
}

}  // namespace game
