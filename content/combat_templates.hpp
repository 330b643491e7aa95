#pragma once
// The templates every fight shares: the projectile (tagged "Bullet", for every gun of the game,
// the player's and the enemies'), and the effects: impacts, sparks, smoke, explosions, muzzle
// flashes, the heavy landing's dust and the splash of a vehicle in the water. Effects remove
// themselves once their puffs are out, so a template spawned "left to itself" leaves nothing.
#include "engine/core/engine.hpp"
#include "engine/fx/particle_effect.hpp"

namespace content::combat {

// One layer of puffs: how long it emits, how long each puff lives, how many a second, how fast
// they fly out, how big, how gravity takes them, their colours from birth to death, and how
// they are drawn and carried.
struct Puffs {
  float duration, lifetime, rate, speed, size, gravity;
  engine::Color start, end;
  engine::ParticleEffect::Blend blend = engine::ParticleEffect::Blend::Alpha;
  engine::ParticleEffect::Space space = engine::ParticleEffect::Space::Local;
  bool loop = false;
  bool unscaledTime = false;
};
engine::ParticleEffect* addPuffs(engine::GameObject& object, const Puffs& puffs);

// A gun's flash: a few bright puffs left where the shot is born.
inline constexpr Puffs kMuzzleFlash{0.012f, 0.12f, 400, 1.5f, 0.45f, 0, {1, 0.85f, 0.4f, 1}, {1, 0.4f, 0, 0},
                                    engine::ParticleEffect::Blend::Additive, engine::ParticleEffect::Space::World};

// A bullet: a small sphere with a continuous-collision body that gravity leaves alone and a
// BulletScript whose impact effect is impact(); its flash stays at the muzzle. playerDamage is
// its wired damage to the player.
engine::Template bullet(float playerDamage = 5, engine::Color color = {1.0f, 0.85f, 0.2f, 1.0f});

engine::Template impact();       // a small burst where a shot lands
engine::Template sparks();       // a spark shower where a blow lands
engine::Template smoke();        // black smoke at a death
engine::Template explosion();    // a fireball in its smoke for a destroyed vehicle, helicopter or tank
// The explosion's fire and smoke on an object that brings the rest of a blast (debris, sound).
void explosionPuffs(engine::GameObject& object);
engine::Template muzzleFlash();  // a flash at a cannon's mouth
engine::Template dust();         // dust thrown up round a heavy landing
engine::Template splash();       // spray and foam where a vehicle goes into the water

}  // namespace content::combat
