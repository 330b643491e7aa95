#pragma once
// An initial push for a piece or a wreck: a force and a torque once, when it appears, each
// optionally drawn at random within its own bounds.
#include "engine/core/engine.hpp"

namespace game {

// A vector whose axes are drawn uniformly from [-bound, bound], axis by axis.
engine::Vec3 randomWithin(const engine::Vec3& bound);

class AddForce : public engine::Component {
 public:
  engine::Vec3 Force{0, 0, 0};
  bool RandomForce = false;
  engine::Vec3 TurqueForce{0, 0, 0};
  bool RandomTurque = false;

  // At start, once the body has joined the physics world.
  void start() override;
};

}  // namespace game
