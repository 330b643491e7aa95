/*
 * Start plays a sound and then spawns the pieces one by one, giving each its own offset, removal
 * time, scale and push. Without a Prefab only the sound is left.
 */
#include "world/explosion_object.hpp"

#include "engine/core/random.hpp"
#include "engine/physics/rigidbody.hpp"
#include "world/add_force.hpp"
#include "world/explosion.hpp"

namespace game {

engine::Vec3 ExplosionObject::randomOffset() {
  const int x = engine::Random::range(-10, 10);
  // The longer upper range makes the burst lean upward: y averages 0.45, while x and z average
  // -0.05.
  const int y = engine::Random::range(-10, 20);
  const int z = engine::Random::range(-10, 10);
  return engine::Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) / 10.0f;
}

int ExplosionObject::pieceScale() const { return RandomScale ? engine::Random::range(1, Scale) : Scale; }

void ExplosionObject::start() {
  playRandomClip(Sounds, transform().position());
  if (!Prefab) return;
  for (int i = 0; i < Num; ++i) {
    engine::GameObject* piece =
        engine::instantiate(Prefab, transform().position() + randomOffset(), transform().rotation());
    if (!piece) continue;
    engine::destroy(piece, LifeTimeObject);
    const int scale = pieceScale();
    // A scale of 0 or less would flatten or mirror the piece, so it leaves the template's scale
    // alone.
    if (scale >= 1) piece->transform().setLocalScale(engine::Vec3(static_cast<float>(scale)));
    if (auto* body = piece->getComponent<engine::Rigidbody>())
      body->addForce(randomWithin(Force), engine::ForceMode::Force);
  }
}

}  // namespace game
