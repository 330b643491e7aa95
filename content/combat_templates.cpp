#include "content/combat_templates.hpp"

#include "combat/bullet_script.hpp"
#include "content/enemies.hpp"
#include "engine/fx/particle_effect.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"

namespace content::combat {

using engine::Color;
using engine::GameObject;

namespace {
struct Burst {
  const char* name;
  float duration, lifetime, rate, speed, size, gravity;
  Color start, end;
};

engine::Template effect(Burst b) {
  return [b] {
    GameObject* g = GameObject::create(b.name);
    auto* fx = g->addComponent<engine::ParticleEffect>();
    fx->duration = b.duration;
    fx->lifetime = b.lifetime;
    fx->emissionRate = b.rate;
    fx->startSpeed = b.speed;
    fx->startSize = b.size;
    fx->gravity = b.gravity;
    fx->startColor = b.start;
    fx->endColor = b.end;
    engine::destroy(g, b.duration + b.lifetime);  // gone once its last puff is
    return g;
  };
}
}  // namespace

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
    auto* script = g->addComponent<game::BulletScript>();
    script->palyerDamage = playerDamage;
    script->hitExplosionPrefab = hit;
    script->roboHalved = enemies::robot(false);
    return g;
  };
}

engine::Template impact() {
  return effect({"HitEffect", 0.15f, 0.4f, 60, 4, 0.25f, 0, {1, 0.8f, 0.3f, 1}, {0.4f, 0.4f, 0.4f, 0}});
}
engine::Template sparks() {
  return effect({"Sparks", 0.1f, 0.4f, 80, 6, 0.12f, 9.8f, {1, 1, 0.6f, 1}, {1, 0.4f, 0, 0}});
}
engine::Template smoke() {
  return effect({"Smoke", 2.0f, 2.5f, 12, 1.5f, 1.2f, -1.0f, {0.15f, 0.15f, 0.15f, 0.9f}, {0.3f, 0.3f, 0.3f, 0}});
}
engine::Template explosion() {
  return effect({"Explosion", 0.4f, 1.2f, 90, 7, 1.4f, 0, {1, 0.55f, 0.1f, 1}, {0.2f, 0.2f, 0.2f, 0}});
}

}  // namespace content::combat
