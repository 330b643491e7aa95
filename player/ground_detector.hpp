#pragma once
// Tells the flight whether the vehicle is on the ground, keeps the flying-time meter, and hands
// the HUD back to driving when the vehicle lands or the meter runs empty. The meter recharges
// only once it has been spent entirely.
#include "engine/core/engine.hpp"

namespace engine {
class Image;
class Button;
}  // namespace engine

namespace game {

class GroundDetector : public engine::Component {
 public:
  engine::Ref<engine::Image> flyingTimeBar;  // fill 0..1: flying time left
  float flyingTime = 10;                     // drain and refill rate, fill units per second
  bool drivingMode = true;
  bool flyingTimeOver = false;
  engine::Ref<engine::Button> flyBtn;

  void start() override;
  void fixedUpdate() override;
  void update() override;
};

// A stand-alone mover that flies an object by the joystick axes.
class FlyingTime : public engine::Component {
 public:
  bool canFly = false;
  float fwdSpeed = 0;
  float rotationSpeed = 0;
  float gravity = 0;

  void update() override;
  void flyBtn(bool value) { canFly = value; }
  const engine::Operations& operations() const override;
};

}  // namespace game
