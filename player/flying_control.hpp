#pragma once
// The on-foot hero's companion: flight on the fly button, the bat and rifle pick-ups, the fire
// zones that hurt, the hit volumes switched by animation events, and the rifle's aimed shots
// counted against its ammunition.
#include "engine/core/engine.hpp"

namespace engine {
class Animator;
class Camera;
}  // namespace engine

namespace game {

class FlyingControl : public engine::Component {
 public:
  float fwdSpeed = 10;
  float rotationSpeed = 100;
  float gravity = 0.1f;
  float maxHieght = 0;  // world height the automatic climb stops at
  engine::Ref<engine::Animator> animController;  // own, at start
  engine::Ref<engine::Camera> flyingCam, thirdPersonCam;
  engine::Ref<engine::GameObject> flyinControls, thirdPersonControls, ActionButtons;
  bool canFly = false;
  bool fireEffect = true;
  engine::Ref<engine::GameObject> baseballBat, rifle;
  engine::Template batPickUpEffect;
  engine::Ref<engine::GameObject> armCollider;
  engine::Ref<engine::GameObject> PunchBtn, KickBtn, BatHitBtn, ShootBtn, zoomBtn, dropRifleButton, weaponSwitchBtn;
  bool riflePicked = false;
  bool batPicked = false;
  bool grabBtnClicked = false;
  engine::Ref<engine::GameObject> crossHair;
  engine::Template robotBullet;
  engine::Ref<engine::GameObject> bulletPoint;
  engine::Ref<engine::Camera> ZoomedCam;
  engine::Ref<engine::GameObject> outOfAmmoText;
  int rifleAmmo = 0;

  void start() override;
  void update() override;
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

  void FlyBtn(bool on);
  void GrabBtn();
  void bulletInstantiate();
  void TimeScale();
  void punchColliderEnable();
  void punchColliderDisable();
  void KickColliderEnable();
  void KickColliderDisable();
  void batColliderEnabledAnimationEvent();
  void batColliderDisabledAnimationEvent();
  void DisableBothColliders();
  void HostageReleaseAnimationEvent();

  const engine::Operations& operations() const override;

 private:
  void pickUp(engine::GameObject& pickup);
  engine::Routine fireAgainAfter(float seconds);
  engine::Routine hideOutOfAmmoAfter(float seconds);
};

}  // namespace game
