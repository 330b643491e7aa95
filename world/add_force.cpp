/*
 * Gives the object's rigid body one force and one torque in start, and does nothing when there is
 * no body.
 */
#include "world/add_force.hpp"

#include <cmath>

#include "engine/core/random.hpp"
#include "engine/physics/rigidbody.hpp"

namespace game {

engine::Vec3 randomWithin(const engine::Vec3& bound) {
  // The absolute value keeps the ends in order: a bound of -3 draws from -3 to 3, just as 3 does.
  const auto axis = [](float b) { return engine::Random::range(-std::fabs(b), std::fabs(b)); };
  return {axis(bound.x), axis(bound.y), axis(bound.z)};
}

void AddForce::start() {
  auto* body = getComponent<engine::Rigidbody>();
  if (!body) return;
  if (RandomForce) Force = randomWithin(Force);
  body->addForce(Force, engine::ForceMode::Force);
  if (RandomTurque) TurqueForce = randomWithin(TurqueForce);
  body->addTorque(TurqueForce, engine::ForceMode::Force);
}

}  // namespace game
