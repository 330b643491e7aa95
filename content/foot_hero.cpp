// The on-foot hero of the "Gameplay" scene (named "hulk" by the spawner where he smashes) with
// his hit volumes on the fists, the foot and the bat, the bat and rifle he can hold, the smash
// volume, and the level's props: the bat and rifle pick-ups, two fire zones, the hostage, a
// throwable crate and the delivery box he throws.
#include "combat/health_manager.hpp"
#include "combat/player_weapon.hpp"
#include "combat/throw_objects.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/audio_clip.hpp"
#include "content/combat_templates.hpp"
#include "content/hero_bodies.hpp"
#include "content/hero_parts.hpp"
#include "content/model_looks.hpp"
#include "content/scene_objects.hpp"
#include "engine/animation/animator.hpp"
#include "engine/ui/image.hpp"
#include "engine/fx/minimap_marker.hpp"
#include "engine/fx/particle_effect.hpp"
#include "engine/fx/third_person_user_control.hpp"
#include "engine/model/model.hpp"
#include "engine/physics/character_body.hpp"
#include "engine/physics/collider.hpp"
#include "level/checkpoint_reached_check.hpp"
#include "level/hudscript.hpp"
#include "player/flying_control.hpp"
#include "player/hero_character.hpp"
#include "player/smooth_follow.hpp"

namespace content::gameplay::heroes {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using namespace scene_objects;

namespace {

const Color kSkin{0.35f, 0.7f, 0.3f, 1}, kCloth{0.35f, 0.2f, 0.5f, 1}, kWood{0.6f, 0.4f, 0.2f, 1},
    kGun{0.15f, 0.15f, 0.15f, 1};

// A trigger box on a bone that a blow switches on; what it strikes is hurt by its weapon.
GameObject* hitVolume(engine::Scene& s, const char* name, const char* tag, GameObject* bone, Vec3 size, int damage,
                      Vec3 local = {}) {
  GameObject* g = node(s, name, bone, local);
  g->setTag(tag);
  auto* box = g->addComponent<engine::BoxCollider>();
  box->size = size;
  box->isTrigger = true;
  box->setEnabled(false);
  auto* weapon = g->addComponent<game::playerWeapon>();
  weapon->damage = damage;
  weapon->sparkle1 = combat::sparks();
  weapon->explosion = combat::explosion();
  for (int i = 0; i < 3; ++i) {
    const std::string clip = "heroHit" + std::to_string(i + 1);
    engine::AudioClip::add(engine::AudioClip::silent(clip, 0.3f));
    auto* sound = g->addComponent<engine::AudioSource>();
    sound->clip = engine::AudioClip::load(clip);
    weapon->collisionSounds.emplace_back(sound);
  }
  return g;
}

GameObject* pickup(engine::Scene& s, const char* name, const char* tag, Vec3 at, Vec3 size, Color color,
                   const char* model) {
  GameObject* g = solidBox(s, name, tag, at + Vec3(0, 0.6f, 0), {1.6f, 1.2f, 1.6f}, Color{1, 1, 1, 0.25f}, true);
  GameObject* item = node(s, "Model", g);
  item->addComponent<engine::MeshRenderer>(engine::Primitive::Box, size, color);
  // The item itself turning over a glowing ring, in place of the see-through box.
  if (GameObject* look = engine::attachModel(*item, model)) {
    looks::hidePrimitives(*item);
    looks::hidePrimitives(*g);
    looks::spin(*item, look->name(), {0, 1, 0}, 0.5f);
    GameObject* ring = node(s, "PickupRing", g, {0, -0.6f, 0});
    ring->transform().setLocalScale({0.3f, 0.15f, 0.3f});
    if (engine::attachModel(*ring, "marker_ring"))
      for (auto* r : ring->getComponentsInChildren<engine::MeshRenderer>()) r->color = Color{1, 0.8f, 0.15f, 0.85f};
  }
  return g;
}

engine::Template pizzaBox() {
  return [] {
    GameObject* g = GameObject::create("PizzaBox");
    g->addComponent<engine::MeshRenderer>(engine::Primitive::Box, Vec3(0.6f, 0.12f, 0.6f), Color{0.85f, 0.55f, 0.2f, 1});
    g->addComponent<engine::BoxCollider>()->size = {0.6f, 0.12f, 0.6f};
    g->addComponent<engine::Rigidbody>()->mass = 1;
    engine::destroy(g, 20);
    return g;
  };
}

engine::Template burntWreck(Vec3 size, const char* model) {
  return [size, model] {
    GameObject* g = GameObject::create("Wreck");
    g->addComponent<engine::MeshRenderer>(engine::Primitive::Box, size, Color{0.1f, 0.1f, 0.1f, 1});
    if (looks::dress(*g, model)) looks::hidePrimitives(*g);
    return g;
  };
}

void props(engine::Scene& s, GameObject* hero) {
  const Vec3 c = kDistrictCentre;
  pickup(s, "BatPickup", "bat", {c.x - 12, kDistrictGround, c.z - 260}, {0.12f, 0.12f, 0.9f}, kWood, "bat");
  pickup(s, "RiflePickup", "rifle", {c.x - 10, kDistrictGround, c.z - 230}, {0.1f, 0.2f, 1.0f}, kGun, "rifle");
  for (int i = 0; i < 2; ++i) {
    GameObject* fire = solidBox(s, "FireZone" + std::to_string(i + 1), "fire",
                                {c.x - 12 + 1.5f * i, kDistrictGround + 1, c.z - 200 + 2.0f * i}, {4, 2, 4},
                                Color{1, 0.35f, 0.05f, 0.3f}, true);
    // The fire is its flames and their smoke, not a tinted box to walk into.
    hideBox(fire);
    combat::Puffs flames{1, 1.1f, 70, 1.6f, 0.8f, -3, {1, 0.6f, 0.1f, 1}, {0.5f, 0.1f, 0, 0},
                         engine::ParticleEffect::Blend::Additive};
    flames.loop = true;
    combat::Puffs smoke{1, 2.5f, 8, 0.8f, 1.4f, -2, {0.1f, 0.1f, 0.1f, 0.6f}, {0.3f, 0.3f, 0.3f, 0}};
    smoke.loop = true;
    combat::addPuffs(*fire, flames);
    combat::addPuffs(*fire, smoke);
  }
  GameObject* boy = node(s, "PizzaBoy", nullptr, {c.x - 18, kDistrictGround, c.z - 150});
  boy->setTag("PizzaBoy");
  bodies::humanoid(s, boy, 0.75f, Color{0.9f, 0.3f, 0.3f, 1}, Color{0.9f, 0.75f, 0.6f, 1});
  looks::dress(*boy, "kid", 0.75f);
  auto hostage = std::make_shared<engine::AnimatorController>();
  hostage->parameter("isIdle", engine::AnimatorParameterType::Bool);
  hostage->state("Struggle").to("Idle").when("isIdle");
  hostage->state("Idle");
  boy->addComponent<engine::Animator>()->controller = hostage;
  GameObject* crate = solidBox(s, "ThrowableCrate", "throwable", {c.x - 6, kDistrictGround + 0.5f, c.z - 280}, {1, 1, 1}, kWood);
  crate->addComponent<engine::Rigidbody>()->mass = 20;
  auto* thrown = crate->addComponent<game::ThrowObjects>();
  thrown->Player = hero;
  thrown->explodedPrefab = combat::explosion();
}

}  // namespace

Hero buildFootHero(engine::Scene& s, const Hud& hud) {
  GameObject* hero = node(s, "Hero");
  hero->setTag("Player");
  auto* body = hero->addComponent<engine::Rigidbody>();
  body->mass = 90;
  body->constraints = engine::RigidbodyConstraints::FreezeAll;  // until the count-down ends
  auto* capsule = hero->addComponent<engine::CapsuleCollider>();
  capsule->radius = 0.4f;
  capsule->height = 2.0f;
  capsule->center = {0, 1.0f, 0};  // more than the flight's 0.9 above the ground he stands on
  hero->addComponent<engine::CharacterBody>();
  auto* anim = hero->addComponent<engine::Animator>();
  anim->controller = bodies::heroController();
  anim->applyRootMotion = true;
  hero->addComponent<engine::ThirdPersonUserControl>();
  const bodies::Skeleton sk = bodies::humanoid(s, hero, 1.15f, kSkin, kCloth);
  looks::dress(*hero, "hero", 1.15f);

  // The hit volumes ride on the bones, so each is where its fist or foot is.
  GameObject* fistR = hitVolume(s, "PunchVolumeR", "PlayerArm2", sk.fistR, {0.45f, 0.45f, 0.45f}, 10);
  hitVolume(s, "PunchVolumeL", "PlayerArmL", sk.fistL, {0.45f, 0.45f, 0.45f}, 10);
  hitVolume(s, "KickVolume", "PlayerLeg2", sk.footR, {0.5f, 0.4f, 0.6f}, 15);
  GameObject* bat = node(s, "BaseballBat", sk.fistR, {0, -0.45f, 0});
  bat->addComponent<engine::MeshRenderer>(engine::Primitive::Box, Vec3(0.1f, 0.9f, 0.1f), kWood);
  hitVolume(s, "BatVolume", "batCol", bat, {0.3f, 1.0f, 0.3f}, 25);
  bat->setActive(false);
  GameObject* rifle = node(s, "Rifle", sk.fistR, {0, -0.1f, 0.3f});
  rifle->addComponent<engine::MeshRenderer>(engine::Primitive::Box, Vec3(0.1f, 0.18f, 1.0f), kGun);
  auto* rifleBox = rifle->addComponent<engine::BoxCollider>();
  rifleBox->size = {0.1f, 0.18f, 1.0f};
  rifleBox->setEnabled(false);  // it collides only once dropped
  GameObject* muzzle = node(s, "RifleMuzzle", rifle, {0, 0, 0.6f});
  looks::dress(*hero, "bat");
  looks::dress(*hero, "rifle");
  rifle->setActive(false);

  auto* fly = hero->addComponent<game::FlyingControl>();
  fly->maxHieght = kDistrictGround + 22;  // under the helicopter band's floor plus the wall's top
  fly->baseballBat = bat;
  fly->rifle = rifle;
  fly->armCollider = fistR;
  fly->batPickUpEffect = combat::sparks();
  fly->robotBullet = combat::bullet();
  fly->bulletPoint = muzzle;
  fly->rifleAmmo = 12;

  auto* body2 = hero->addComponent<game::HeroCharacter>();
  body2->hud = hud.hud;
  body2->hitGroundEffect = combat::dust();
  GameObject* smash = node(s, "SmashVolume", hero, {0, 1, 0});
  auto* volume = smash->addComponent<engine::BoxCollider>();
  volume->size = {9, 2, 9};
  volume->isTrigger = true;
  volume->setEnabled(false);
  smash->addComponent<game::JumpForce>();
  body2->sphereCol = smash;
  body2->PizzaBox = pizzaBox();
  body2->PizzaSpawnPoint = node(s, "PizzaSpawnPoint", sk.torso, {0, 0.5f, 0.6f});
  body2->heli_explode = combat::explosion();
  body2->wreckedPrefab_heli = burntWreck({3, 1.5f, 6}, "copter_wreck");
  body2->wreckedPrefab_tank = burntWreck({3.5f, 1.5f, 6}, "tank_wreck");

  auto* h = hero->addComponent<game::HealthManager>();
  h->behaviour = game::BehaviourAction::player;
  // The hero takes on tanks and helicopters by hand: tougher than a robot's 100. (The bar shows
  // 100 points, so it reads full over his first hundred.)
  h->maxHealth = 200;
  h->healthProgress = hud.health;
  h->smokeParticles = combat::smoke();
  hero->addComponent<engine::MinimapMarker>()->color = kSkin;
  engine::Camera* cam = camera(s, "Camera", 4.5f, false, hero);
  cam->transform().setLocalPosition({0, 4, -7});
  auto* follow = cam->gameObject().addComponent<game::SmoothFollow>();
  follow->distance = 7;
  follow->height = 4;
  follow->setEnabled(false);
  auto* carry = hero->addComponent<game::CheckpointReachedCheck>();
  carry->pizzaPickPointReached = true;
  carry->setEnabled(false);
  props(s, hero);
  hero->setActive(false);
  return {hero, fly};
}

}  // namespace content::gameplay::heroes
