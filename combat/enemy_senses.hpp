#pragma once
// What every enemy controller shares: finding the player (whichever object carries the tag
// "Player" now), the alert latch, the distances it compares, and the turn toward the player by a
// fixed fraction a frame.
#include "engine/core/engine.hpp"

namespace game::enemy {

engine::GameObject* findPlayer();

struct Sight {
  engine::Vec3 flat{0, 0, 0};  // from the enemy to the player, height dropped
  float distance = 0;          // straight line, for the alert
  float horizontal = 0;        // ground distance, for the attack
};
Sight look(const engine::Vec3& from, const engine::Vec3& player);

// The alert latches once the player comes closer than the threshold and is never cleared.
bool alerted(bool& isAlert, const Sight& sight, float followThreshold);

// Moves `t`'s rotation `fraction` of the way toward looking along `flat` (per frame, not per second).
void turnToward(engine::Transform& t, const engine::Vec3& flat, float fraction);

// The player's health; a player without a HealthManager counts as alive.
bool playerAlive(const engine::GameObject& player);

}  // namespace game::enemy
