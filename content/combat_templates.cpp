#include "content/combat_templates.hpp"

#include <vector>

#include "combat/bullet_script.hpp"
#include "content/enemies.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"

namespace content::combat {

using engine::Color;
using engine::GameObject;
using engine::ParticleEffect;
using Blend = engine::ParticleEffect::Blend;

namespace {
constexpr Puffs kFire{0.4f, 1.0f, 90, 7, 1.4f, 0, {1, 0.6f, 0.15f, 1}, {0.5f, 0.1f, 0, 0}, Blend::Additive};
constexpr Puffs kFireSmoke{0.6f, 2.2f, 25, 3, 1.8f, -1.5f, {0.12f, 0.11f, 0.1f, 0.85f}, {0.35f, 0.35f, 0.35f, 0}};

// One object whose layers of puffs play together (fire over its smoke), removed once its last
// puff is out, so a template spawned "left to itself" leaves nothing.
engine::Template effect(const char* name, std::vector<Puffs> layers) {
  return [name, layers] {
    GameObject* g = GameObject::create(name);
    float end = 0;
    for (const Puffs& p : layers) {
      addPuffs(*g, p);
      end = std::max(end, p.duration + p.lifetime);
    }
    engine::destroy(g, end);
    return g;
  };
}
}  // namespace

ParticleEffect* addPuffs(GameObject& object, const Puffs& p) {
  auto* fx = object.addComponent<ParticleEffect>();
  fx->duration = p.duration;
  fx->lifetime = p.lifetime;
  fx->emissionRate = p.rate;
  fx->startSpeed = p.speed;
  fx->startSize = p.size;
  fx->gravity = p.gravity;
  fx->startColor = p.start;
  fx->endColor = p.end;
  fx->blend = p.blend;
  fx->simulationSpace = p.space;
  fx->loop = p.loop;
  fx->unscaledTime = p.unscaledTime;
  return fx;
}

engine::Template bullet(float playerDamage, Color color) {
  engine::Template hit = impact();
  return [playerDamage, color, hit] {
    GameObject* g = GameObject::create("Bullet");
    g->setTag("Bullet");
    g->layer = game::BulletScript::kLayer;
    engine::Physics::ignoreLayerCollision(game::BulletScript::kLayer, game::BulletScript::kLayer);  // shots pass shots
    g->addComponent<engine::SphereCollider>()->radius = 0.15f;
    auto* body = g->addComponent<engine::Rigidbody>();
    body->mass = 0.05f;
    body->useGravity = false;
    body->continuousCollision = true;  // a hundred units a second passes through a wall in one step
    g->addComponent<engine::MeshRenderer>(engine::Primitive::Sphere, engine::Vec3(0.3f, 0.3f, 0.3f), color);
    // Every gun's flash: the shot's first puffs stay at the muzzle as the shot leaves it, so no
    // gun needs an effect of its own and no object is added to the scene per shot.
    addPuffs(*g, kMuzzleFlash);
    auto* script = g->addComponent<game::BulletScript>();
    script->palyerDamage = playerDamage;
    script->hitExplosionPrefab = hit;
    script->roboHalved = enemies::robot(false);
    return g;
  };
}

engine::Template impact() {
  return effect("HitEffect", {{0.15f, 0.4f, 60, 4, 0.25f, 0, {1, 0.8f, 0.3f, 1}, {0.5f, 0.2f, 0, 0}, Blend::Additive}});
}
engine::Template sparks() {
  return effect("Sparks", {{0.1f, 0.4f, 80, 6, 0.12f, 9.8f, {1, 1, 0.6f, 1}, {1, 0.4f, 0, 0}, Blend::Additive}});
}
engine::Template smoke() {
  return effect("Smoke", {{2.0f, 2.5f, 12, 1.5f, 1.2f, -1.0f, {0.15f, 0.15f, 0.15f, 0.9f}, {0.3f, 0.3f, 0.3f, 0}}});
}
engine::Template explosion() { return effect("Explosion", {kFire, kFireSmoke}); }
void explosionPuffs(GameObject& object) {
  addPuffs(object, kFire);
  addPuffs(object, kFireSmoke);
}
engine::Template muzzleFlash() { return effect("MuzzleFlash", {kMuzzleFlash}); }
engine::Template dust() {
  return effect("GroundDust", {{0.3f, 0.9f, 120, 8, 0.9f, 2.0f, {0.7f, 0.6f, 0.45f, 0.9f}, {0.55f, 0.5f, 0.42f, 0}}});
}
engine::Template splash() {
  // Thrown up white and falling back, then foam that keeps welling round the sunk vehicle
  // behind the failure panel. The level stops as the vehicle lands in the water, so the splash
  // plays on real time.
  Puffs spray{0.35f, 1.1f, 140, 7, 0.6f, 9.8f, {0.9f, 0.95f, 1, 0.95f}, {0.55f, 0.7f, 0.85f, 0}};
  spray.unscaledTime = true;
  Puffs foam{0.5f, 1.6f, 30, 2.5f, 1.6f, 0, {0.85f, 0.92f, 1, 0.7f}, {0.6f, 0.75f, 0.9f, 0}};
  foam.unscaledTime = true;
  foam.loop = true;
  return effect("Splash", {spray, foam});
}

}  // namespace content::combat
