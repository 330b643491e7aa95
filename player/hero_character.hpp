#pragma once
// The body of the walking heroes (the robot on foot and the on-foot hero): a rigid body moved by
// its animator's root motion, turned toward the camera-relative move vector its input component
// hands it each physics step, with jumps, the hand-over to flight, and, for the heavy hero, a
// smash of the ground at each landing from a long jump and the wrecking of what he runs into.
#include "combat/effects.hpp"
#include "engine/animation/animator.hpp"
#include "engine/core/process_statics.hpp"
#include "engine/fx/third_person_user_control.hpp"

namespace engine {
class Rigidbody;
class CapsuleCollider;
}  // namespace engine

namespace game {

class hudscript;

class HeroCharacter : public engine::Component,
                      public engine::ThirdPersonMoveTarget,
                      public engine::AnimatorMoveReceiver {
 public:
  // The fly button has been used in this run.
  static inline bool m_isFlying = false;
  // The ground check may land the hero (off while flying).
  static inline bool detectGround = true;
  static inline const auto statics_ = engine::ProcessStatics::keep(m_isFlying, detectGround);

  float movingTurnSpeed = 360;
  float stationaryTurnSpeed = 180;
  float jumpPower = 12;
  float gravityMultiplier = 2;
  float runCycleLegOffset = 0.2f;
  float moveSpeedMultiplier = 1;
  float animSpeedMultiplier = 1;
  float groundCheckDistance = 0.8f;
  bool grounded = false;
  engine::Vec3 groundNormal{0, 1, 0};
  float turnAmount = 0;
  float forwardAmount = 0;
  // A jump has been airborne long enough for its landing to count.
  bool hasJumped = true;

  engine::Ref<hudscript> hud;
  engine::Template hitGroundEffect;
  engine::Ref<engine::GameObject> sphereCol;  // the smash volume, its box collider normally off
  engine::Template PizzaBox;
  engine::Ref<engine::GameObject> PizzaSpawnPoint;
  engine::Template heli_explode, wreckedPrefab_heli, wreckedPrefab_tank;

  void start() override;
  void Move(engine::Vec3 move, bool crouch, bool jump) override;
  void onAnimatorMove() override;
  void onCollisionEnter(const engine::Collision& collision) override;

  // Animation events.
  void PizzaBoxThrow();
  void punchColliderREnable() { setVolume("PlayerArm2", true); }
  void punchColliderRDisable() { setVolume("PlayerArm2", false); }
  void punchColliderLEnable() { setVolume("PlayerArmL", true); }
  void punchColliderLDisable() { setVolume("PlayerArmL", false); }
  void legColliderEnable() { setVolume("PlayerLeg2", true); }
  void legColliderDisable() { setVolume("PlayerLeg2", false); }

  // Only the heavy hero smashes and wrecks.
  bool isHeavy() const;
  // Switches the box collider of the object with this tag (a hit volume); missing is skipped.
  static void setVolume(const char* tag, bool on);

  const engine::Operations& operations() const override;

 private:
  void wreckCopter(engine::GameObject& copter);
  void checkGround();
  void smash();
  void jumpIfAsked(bool crouch, bool jump);
  void airborne();
  void animate(const engine::Vec3& move);
  engine::Routine countJumpAfter(float seconds);
  engine::Routine smashVolumeFor(float seconds);
  engine::Ref<engine::Rigidbody> body_;
  engine::Ref<engine::Animator> anim_;
  float startGroundCheckDistance_ = 0.8f;
};

// On the smash volume: whatever enemy it overlaps while switched on is hurt or destroyed, and
// the last enemy destroyed ends the level.
class JumpForce : public engine::Component {
 public:
  engine::Ref<hudscript> hud;
  engine::Ref<HeroCharacter> body;

  void start() override;
  void onTriggerEnter(engine::Collider& other) override;

 private:
  void smashCopter(engine::GameObject& copter);
  void smashTank(engine::GameObject& tank);
};

}  // namespace game
