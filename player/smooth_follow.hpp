#pragma once
// The damped follow camera of the staging, pickup, carrier and kill views: it keeps `distance`
// behind the target's heading and `height` above it, easing the turn and the climb.
#include "engine/core/engine.hpp"

namespace game {

// One damped step of a follow camera: ease toward `distance` behind the target's heading (plus
// yawOffset degrees) and `height` above it, then look at the target.
void followBehind(engine::Transform& self, const engine::Transform& target, float distance, float height,
                  float yawOffset, float rotationDamping, float heightDamping);

class SmoothFollow : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;  // nothing happens while empty
  float distance = 10;
  float height = 5;
  float rotationDamping = 0;
  float heightDamping = 0;

  void setTarget(engine::Transform* t) { target = t ? &t->gameObject() : nullptr; }
  void lateUpdate() override;
};

}  // namespace game
