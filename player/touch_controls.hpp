#pragma once
// Small on-foot helpers: a touch-joystick walker with an aimed shot (TouchHeroController), the
// hero turned toward the aim while zoomed (MaintainPlayerRotation), and the on-screen sticks fed
// into the hero's animator, with the flying hero kept inside the helicopter's height band
// (JoystickEvent).
#include "engine/core/engine.hpp"
#include "engine/ui/joystick.hpp"

namespace engine {
class Animator;
class Camera;
}  // namespace engine

namespace game {

class TouchHeroController : public engine::Component {
 public:
  float MovementSpeed = 10;
  engine::Template robotBullet;
  engine::Ref<engine::GameObject> bulletPoint, crossHair;
  engine::Ref<engine::Camera> mainCamera;

  void onEnable() override;
  void update() override;
  void bulletInstantiate();
  const engine::Operations& operations() const override;

 private:
  engine::Ref<engine::GameObject> mainCameraObject_;  // tagged "MainCamera", found when active
};

class MaintainPlayerRotation : public engine::Component {
 public:
  engine::Ref<engine::GameObject> player;
  float Speed = 0;
  void update() override;
};

class JoystickEvent : public engine::Component {
 public:
  // The heights the helicopter form is kept between while its stick moves.
  static constexpr float kHeliFloor = 46;
  static constexpr float kHeliCeiling = 84;

  engine::Ref<engine::GameObject> Player;
  engine::Ref<engine::Animator> playerController;
  float animTransDamp = 0;

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  void moved(const engine::JoystickMove& m);
  void moveEnded(const engine::JoystickMove& m);

 private:
  void findPlayer();
  void feedAnimator(float x, float y);
  void unsubscribe();
  int moveSub_ = 0, endSub_ = 0;
};

}  // namespace game
