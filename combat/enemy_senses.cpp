/*
 * Gives the enemy controllers their per-frame steps; the alert itself is kept in each caller's own
 * flag.
 */
#include "combat/enemy_senses.hpp"

#include "combat/health_manager.hpp"

#include <utility>

namespace game::enemy {

engine::GameObject* findPlayer() { return engine::GameObject::findWithTag("Player"); }

// A player 30 up and 10 away over the ground gives distance 31.6 but horizontal 10.
Sight look(const engine::Vec3& from, const engine::Vec3& player) {
  Sight s;
  const engine::Vec3 d = player - from;
  s.flat = engine::Vec3(d.x, 0, d.z);
  s.distance = engine::magnitude(d);
  s.horizontal = engine::magnitude(s.flat);
  return s;
}

bool alerted(bool& isAlert, const Sight& sight, float followThreshold) {
  if (sight.distance < followThreshold) isAlert = true;
  return isAlert;
}

void turnToward(engine::Transform& t, const engine::Vec3& flat, float fraction) {
  // With the player straight above or below there is no direction to normalize, so the rotation is
  // kept.
  if (engine::magnitude(flat) < 1e-6f) return;
  const engine::Quat want = engine::lookRotation(engine::normalized(flat));
  // The turn slows as it closes: at 0.01 a frame, about 55% of the angle remains after 60 frames.
  t.setRotation(engine::slerp(t.rotation(), want, fraction));
}

bool playerAlive(const engine::GameObject& player) {
  const auto* health = player.getComponent<HealthManager>();
  if (!health) {
    static bool told = false;  // a scene fault, said once rather than every frame
    if (!std::exchange(told, true)) engine::logError("Enemy: the player \"", player.name(), "\" carries no HealthManager");
    return true;
  }
  return health->currentHealth > 0;
}

}  // namespace game::enemy
