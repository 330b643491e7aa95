#pragma once
// Reads the player's controls for a walking character and hands them, once per physics step,
// to the character's body on the same object: a move vector relative to the main camera's
// flattened forward and right, the crouch key (C) and the "Jump" button. A jump pressed in any
// frame between two steps is kept until the next step uses it.
#include "engine/core/engine.hpp"

namespace engine {

// The body that moves: implemented by the game's character component.
class ThirdPersonMoveTarget {
 public:
  virtual ~ThirdPersonMoveTarget() = default;
  virtual void Move(Vec3 move, bool crouch, bool jump) = 0;
};

class ThirdPersonUserControl : public Component {
 public:
  // Last values handed to the body.
  Vec3 move() const { return move_; }
  bool jumpPending() const { return jump_; }

  void update() override;
  void fixedUpdate() override;

 private:
  ThirdPersonMoveTarget* target();
  Vec3 move_{0, 0, 0};
  bool jump_ = false;
  bool warned_ = false;
};

}  // namespace engine
