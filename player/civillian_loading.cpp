/*
 * Turns the passenger toward the vehicle found in the scene and triggers the walking animation,
 * either directly or by name through the operations table.
 */
#include "player/civillian_loading.hpp"

#include "engine/animation/animator.hpp"
#include "player/race_handler.hpp"

namespace game {

void CivillianLoading::Walking() {
  RaceHandler* vehicle = engine::findObjectOfType<RaceHandler>();
  if (vehicle) {
    engine::Vec3 dir = vehicle->transform().position() - transform().position();
    // Ignoring the height difference keeps the figure upright.
    dir.y = 0;
    // A zero direction has no heading to turn to.
    if (engine::sqrMagnitude(dir) > 0) transform().setRotation(engine::lookRotation(dir));
  }
  if (auto* anim = getComponentInChildren<engine::Animator>()) anim->setTrigger("walking");
}

const engine::Operations& CivillianLoading::operations() const {
  static const engine::Operations t =
      engine::Operations(engine::Component::operations()).add("Walking", &CivillianLoading::Walking);
  return t;
}

}  // namespace game
