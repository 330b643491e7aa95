#pragma once
// A walking character on a rigid body: an upright capsule with its rotation frozen that walks at
// the velocity it is given (its animation's root motion), climbs steps up to a set height, stands
// on slopes it can walk without sliding down, and finds its ground with a ray.
//
// It uses the Rigidbody and CapsuleCollider of its object (adding them when missing) and works
// once per physics step, before the step. Turn it by setting its transform's rotation.
#include "engine/physics/physics.hpp"

namespace engine {

class CharacterBody : public Component {
 public:
  CharacterBody() { ignorePhysicsEvents(); }
  float stepHeight = 0.3f;           // kerbs and stairs up to this high are walked up
  float slopeLimit = 45.0f;          // degrees; steeper ground is a wall, and it slides off
  float groundCheckDistance = 0.1f;  // how far below its feet ground still counts
  int groundLayers = kAllLayers;     // what it may stand on

  // The walking velocity from now on; only its horizontal part counts, and only on the ground
  // (in the air the body keeps what it had).
  void move(const Vec3& velocity) { wanted_ = Vec3(velocity.x, 0, velocity.z); }
  // Root motion: the animation moved the character by displacement in dt seconds.
  void applyRootMotion(const Vec3& displacement, float dt);
  // Leaves the ground at this upward speed; it is airborne until it comes down again.
  void jump(float upwardSpeed);

  bool isGrounded() const { return grounded_; }
  Vec3 groundNormal() const { return groundNormal_; }
  Collider* groundCollider() const { return ground_.get(); }

  void awake() override;
  void fixedUpdate() override;

 private:
  struct Feet;
  bool findGround(const Feet& f);
  bool climb(const Feet& f, float dt);
  static void holdUp(Rigidbody& rb);

  Vec3 wanted_{0, 0, 0};
  bool grounded_ = false;
  bool jumping_ = false;
  int climbing_ = 0;  // physics steps left to cross the edge of a step it was lifted onto
  Vec3 groundNormal_{0, 1, 0};
  float groundGap_ = 0;  // between its feet and the ground below them
  Ref<Collider> ground_;
};

}  // namespace engine
