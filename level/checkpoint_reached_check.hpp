#pragma once
// On the character carrying a delivery: reaching the finish spot completes the level, and the
// pickup animation moves the passenger into the robot's arms.
#include "engine/core/engine.hpp"

namespace game {

class CheckpointReachedCheck : public engine::Component {
 public:
  bool pizzaPickPointReached = false;
  engine::Ref<engine::GameObject> pizzaBoy;
  // Carried for the scene.
  engine::Ref<engine::GameObject> thirdPersonControls, carTransformationBtn, RobotPizzaBox;

  void onTriggerEnter(engine::Collider& other) override;
  void BoyPickupAnimationEvent();
  const engine::Operations& operations() const override;

 private:
  engine::Routine completeAfter(float seconds);
};

}  // namespace game
