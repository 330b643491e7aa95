/*
 * Lists the wreck's objects in awake, then in start gives one upward force to each that still
 * exists and has a rigid body.
 */
#include "world/car_destruction.hpp"

#include "engine/physics/rigidbody.hpp"
#include "world/hierarchy.hpp"

namespace game {

void CarDestruction::awake() { CarChildren = selfAndDescendants(transform()); }

void CarDestruction::start() {
  for (const engine::Ref<engine::GameObject>& part : CarChildren)
    if (part)
      if (auto* body = part->getComponent<engine::Rigidbody>())
        body->addForce(engine::vec3::up * kLift, engine::ForceMode::Force);
}

}  // namespace game
