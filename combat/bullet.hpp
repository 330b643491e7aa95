#pragma once
// A small timed projectile with no hit logic: it flies straight along its forward axis and is
// gone two seconds of real time after it was made, paused or not.
#include "engine/core/engine.hpp"

namespace game {

class Bullet : public engine::Component {
 public:
  float startTime = 0;  // real time at creation

  static constexpr float kSpeed = 0.8f;
  static constexpr float kLife = 2.0f;

  void awake() override;
  void update() override;
};

}  // namespace game
