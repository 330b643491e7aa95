#pragma once
// Flight of the player's vehicle once its wings are out. Not a free rigid-body model: forward
// motion writes the position toward a steering point riding ahead of the vehicle, steering
// shifts that point sideways, and only altitude changes are forces, inside a band of heights.
#include "engine/core/engine.hpp"

namespace engine {
class Rigidbody;
class Slider;
}  // namespace engine

namespace game {

class FlyingBusScript : public engine::Component {
 public:
  // The band of world heights the vehicle flies in (the city's ground is just below the floor).
  static constexpr float kFloor = 93.55f;
  static constexpr float kCeiling = 175.0f;

  engine::Ref<engine::Slider> liftControls;  // the lift lever; 0.5 is neutral
  engine::Ref<engine::Rigidbody> busBody;
  engine::Ref<engine::GameObject> FlyTowardsPoint;  // a child placed ahead of the vehicle
  engine::Ref<engine::GameObject> trails;
  bool trailCreated = false;
  float EffectiveHeight = 130;  // height at which the lift has faded to nothing
  bool isUp = false, isDown = false;
  bool myIsFwd = false, myIsBwd = false;
  bool myLeft = false, myRight = false;
  float fwdSpd = 0;  // forward step length, world units per physics step
  bool IsOnGround = false;

  float EngineForce() const { return _engineForce; }
  void SetEngineForce(float f) { _engineForce = f; }

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void fixedUpdate() override;

  void upPressed() { isUp = true; }
  void upReleased() { isUp = false; }
  void dwnPressed() { isDown = true; }
  void dwnReleased() { isDown = false; }
  void fwdPressed() { myIsFwd = true; }
  void fwdReleased() { myIsFwd = false; }
  void bwdPressed() { myIsBwd = true; }
  void bwdReleased() { myIsBwd = false; }
  void lftPressed() { myLeft = true; }
  void lftReleased() { myLeft = false; }
  void rightPressed() { myRight = true; }
  void rightReleased() { myRight = false; }
  // Copies the value of the given slider (its object) into the lever.
  void OnLiftValueChange(engine::GameObject* pSlider);
  void TrailHandler(bool temp);

  const engine::Operations& operations() const override;

 private:
  void MoveProcess(float dt);
  void myTiltProcess(float dt);
  void LiftProcess();
  bool gameFinished() const;
  float _engineForce = 0;
  bool warned_ = false;
  bool gravityBeforeFlight_ = true;
};

}  // namespace game
