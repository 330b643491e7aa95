/*
 * Moves a projectile through its transform, scaling each step by frame time while the real-time
 * clock decides its end.
 */
#include "combat/bullet.hpp"

namespace game {

void Bullet::awake() { startTime = engine::Time::realtimeSinceStartup(); }

void Bullet::update() {
  if (engine::Time::realtimeSinceStartup() - startTime < kLife) {
    transform().translate(transform().forward() * kSpeed * engine::Time::deltaTime(), engine::Space::World);
  } else {
    engine::destroy(&gameObject());
  }
}

}  // namespace game
