#pragma once
// The templates every fight shares: the projectile (tagged "Bullet", for every gun of the game,
// the player's and the enemies'), its impact, sparks, smoke and explosions. Effects remove
// themselves once their puffs are out, so a template spawned "left to itself" leaves nothing.
#include "engine/core/engine.hpp"

namespace content::combat {

// A bullet: a small sphere with a continuous-collision body that gravity leaves alone and a
// BulletScript whose impact effect is impact(). playerDamage is its wired damage to the player.
engine::Template bullet(float playerDamage = 5, engine::Color color = {1.0f, 0.85f, 0.2f, 1.0f});

engine::Template impact();     // a small burst where a shot lands
engine::Template sparks();     // a spark shower where a blow lands
engine::Template smoke();      // black smoke at a death
engine::Template explosion();  // a fireball for a destroyed vehicle, helicopter or tank

}  // namespace content::combat
