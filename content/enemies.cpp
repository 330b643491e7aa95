/*
 * Builds the enemies a level spawns (a full and a half robot, a helicopter, a tank) and the wrecks
 * of the two vehicles, as templates that assemble a fresh object each time they run.
 * registerTemplates() puts the four enemies into engine::Resources under their level names, while
 * the wrecks are fetched through their own functions. A running template makes the root with its
 * collider and body, hangs the primitive parts on it, dresses it with a model and wires its AI to
 * a muzzle and a bullet template. AI code and animation clips reach parts by child index or by
 * name path, so the order and names of parts matter. All robots share one animator controller.
 */
#include "content/enemies.hpp"

#include "combat/enemy_ai.hpp"
#include "combat/enemy_copter_ai.hpp"
#include "combat/enemy_tank_ai.hpp"
#include "combat/enemy_weapon.hpp"
#include "combat/health_manager.hpp"
#include "content/combat_templates.hpp"
#include "content/menu_pieces.hpp"
#include "content/model_looks.hpp"
#include "engine/animation/animation.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/animator_controller.hpp"
#include "engine/animation/clip.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/core/resources.hpp"
#include "engine/fx/minimap_marker.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/navigation/navigation.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "player/smooth_follow.hpp"
#include "state/level_details.hpp"

namespace content::enemies {

using engine::Color;
using engine::GameObject;
using engine::Primitive;
using engine::Vec3;

namespace {

const Color kSteel{0.45f, 0.47f, 0.5f, 1};
const Color kRed{0.7f, 0.12f, 0.1f, 1};
const Color kOlive{0.33f, 0.38f, 0.2f, 1};
const Color kDark{0.15f, 0.15f, 0.17f, 1};

// Adds a child placed in the parent's own space. Left at the default zero size it gets no renderer
// and serves as a bare joint or mount, like "Pelvis" or "Muzzle"; only size.x is tested, so a
// drawn part needs a positive x.
GameObject* part(GameObject* parent, const std::string& name, Vec3 local, Primitive shape = Primitive::Box,
                 Vec3 size = {0, 0, 0}, Color color = kSteel) {
  GameObject* g = GameObject::create(name);
  g->transform().setParent(&parent->transform(), false);
  g->transform().setLocalPosition(local);
  if (size.x > 0) g->addComponent<engine::MeshRenderer>(shape, size, color);
  return g;
}

// Each call adds another AudioSource, so one object can carry several. Callers keep the returned
// pointer, since looking the component up by type could not tell them apart.
engine::AudioSource* sound(GameObject* g, const std::string& name, float seconds) {
  auto* s = g->addComponent<engine::AudioSource>();
  // Named after its file in content/sounds (tools/make_sounds.sh), which the client plays.
  s->clip = content::menu_pieces::sound(name, seconds);
  return s;
}

// The "Camera" a helicopter or tank is seen from at its fall, following it from behind.
void followCamera(GameObject* parent, float distance, float height) {
  // Starts above and behind the parent, whose front is +z: the tank's 16 and 7 give (0, 7, -16).
  // Both the camera and its SmoothFollow start disabled, so whoever cuts to this view has to
  // enable both.
  GameObject* g = part(parent, "Camera", Vec3(0, height, -distance));
  auto* cam = g->addComponent<engine::Camera>();
  cam->depth = 5;  // over the level's own cameras once switched on
  cam->setEnabled(false);
  auto* follow = g->addComponent<game::SmoothFollow>();
  follow->target = parent;
  follow->distance = distance;
  follow->height = height;
  follow->rotationDamping = 2;
  follow->heightDamping = 2;
  follow->setEnabled(false);
}

void asEnemy(GameObject* g, float maxHealth) {
  auto* h = g->addComponent<game::HealthManager>();
  h->behaviour = game::BehaviourAction::enemy;
  h->maxHealth = maxHealth;
  h->currentHealth = maxHealth;
  h->smokeParticles = combat::smoke();
  h->deathSound = sound(g, "enemyDeath", 1.0f);
}

void marker(GameObject* g, Color c, float size) {
  auto* m = g->addComponent<engine::MinimapMarker>();
  m->color = c;
  m->size = size;
}

// The model's pieces the robot's clips swing: legs from the hip, each arm from its shoulder. The
// bones under them, and the strike volumes on those bones, stay where the fight puts them.
constexpr const char* kLegL = "Hips/Pelvis/Thighs/LeftShin/LeftShinLook";
// These paths start below the object that carries the Animator and spell out the names given in
// robotBones(), so renaming or reparenting a bone there means changing them here too.
constexpr const char* kLegR = "Hips/Pelvis/Thighs/RightShin/RightShinLook";
constexpr const char* kArmL = "Hips/Spine/Chest/UpperChest/LeftShoulder/LeftShoulderLook";
constexpr const char* kArmR = "Hips/Spine/Chest/UpperChest/RightShoulder/RightShoulderLook";

// A clip of pieces swinging about x: per piece, degrees at each time.
engine::AnimationClipPtr swingClip(const char* name, float length, bool loop,
                                   std::initializer_list<std::pair<const char*, std::vector<std::pair<float, float>>>> pieces) {
  // Keys are absolute angles about x, not steps from the key before. In a looping clip the first
  // and last key of a piece should match, or the limb jumps when the clip starts over.
  auto clip = engine::makeClip(name, length, loop);
  for (const auto& [path, keys] : pieces) {
    auto& track = clip->track(path);  // filled before the next is added
    for (auto [time, degrees] : keys) track.rotationKey(time, Vec3(degrees, 0, 0));
  }
  return clip;
}

// The robot's animator: walking, shooting (its frames fire and swing the arm), hit and dead.
engine::AnimatorControllerPtr robotController() {
  // Built on the first call and then shared by every robot, full or half, so a change made to it
  // through one robot's Animator would reach them all. The clips hold only angles, which is why
  // one set fits both sizes.
  static const engine::AnimatorControllerPtr controller = [] {
    using P = engine::AnimatorParameterType;
    using M = engine::AnimatorConditionMode;
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "EnemyRobot";
    c->parameter("isWalking", P::Bool).parameter("isShooting", P::Bool).parameter("isIdle", P::Bool);
    c->parameter("hit", P::Trigger).parameter("dead", P::Trigger);
    c->state("Idle", 1.0f, true);
    // One stride a second: at time 0 the left leg is at 25 degrees, the right leg at -25 and the
    // left arm at -15, and at 0.5 all are reversed, so each arm swings against the leg on its
    // side.
    c->state("Walk", 1.0f, true)
        .motion(swingClip("EnemyRobotWalk", 1.0f, true,
                          {{kLegL, {{0, 25}, {0.5f, -25}, {1, 25}}},
                           {kLegR, {{0, -25}, {0.5f, 25}, {1, -25}}},
                           {kArmL, {{0, -15}, {0.5f, 15}, {1, -15}}},
                           {kArmR, {{0, 15}, {0.5f, -15}, {1, 15}}}}));
    // The right arm strikes while its volume is on, then comes up to aim for the second shot.
    c->state("Shoot", 1.0f, true)
        .motion(swingClip("EnemyRobotShoot", 1.0f, true,
                          {{kArmR, {{0, 0}, {0.2f, -80}, {0.4f, -80}, {0.55f, -20}, {0.75f, -60}, {0.9f, -60}, {1, 0}}},
                           {kArmL, {{0, 0}, {0.3f, 20}, {0.7f, 20}, {1, 0}}}}))
        .event(0.1f, "EnemyArmColliderEnable")
        .event(0.3f, "EnemyShoot")
        .event(0.45f, "EnemyArmColliderDisable")
        .event(0.8f, "EnemyShoot");
    // Plays once, throwing both arms to 35 degrees and back to 0 within 0.4 seconds. The legs have
    // no track here.
    c->state("Hit", 0.4f, false)
        .motion(swingClip("EnemyRobotHit", 0.4f, false,
                          {{kArmL, {{0, 0}, {0.15f, 35}, {0.4f, 0}}}, {kArmR, {{0, 0}, {0.15f, 35}, {0.4f, 0}}}}));
    // Down: it buckles at the knees and its arms drop back.
    c->state("Dead", 2.0f, false)
        .motion(swingClip("EnemyRobotDown", 2.0f, false,
                          {{kLegL, {{0, 0}, {0.6f, -30}, {2, -30}}},
                           {kLegR, {{0, 0}, {0.6f, -20}, {2, -20}}},
                           {kArmL, {{0, 0}, {0.6f, 40}, {2, 40}}},
                           {kArmR, {{0, 0}, {0.6f, 40}, {2, 40}}}}));
    // With isWalking and isShooting both set, Idle can leave by either of these transitions; Walk
    // also leads on to Shoot, so the robot ends up shooting by both routes.
    c->findState("Idle")->to("Walk").when("isWalking");
    c->findState("Idle")->to("Shoot").when("isShooting");
    c->findState("Walk")->to("Shoot").when("isShooting");
    c->findState("Walk")->to("Idle").when("isWalking", M::IfNot);
    // When isShooting clears while isWalking is set, this transition and the next both qualify.
    // The narrower one is added first so that a robot still on the move goes straight to Walk.
    c->findState("Shoot")->to("Walk").when("isShooting", M::IfNot).when("isWalking");
    c->findState("Shoot")->to("Idle").when("isShooting", M::IfNot);
    // Hit is left by exit time alone and always by way of Idle, from where the flags lead on to
    // Walk or Shoot again.
    c->findState("Hit")->to("Idle").afterExitTime(1.0f);
    // Dead and Hit can be entered from any state, so neither needs a transition from each of the
    // others. Barring a transition to self keeps a repeated trigger from starting the same clip
    // over.
    c->fromAnyState("Dead").when("dead").canTransitionToSelf = false;
    c->fromAnyState("Hit").when("hit").canTransitionToSelf = false;
    return c;
  }();
  return controller;
}

// Makes a bone able to strike: a box half a unit wide at full scale, off until a blow, and an
// enemyWeapon with its spark template and three sounds, robotHit1 to robotHit3. The AudioSources
// sit on the bone itself, so they move with it.
engine::BoxCollider* strikeVolume(GameObject* bone, float s) {
  auto* box = bone->addComponent<engine::BoxCollider>();
  box->size = Vec3(0.5f, 0.5f, 0.5f) * s;
  box->setEnabled(false);  // the strike's frames switch it on
  auto* weapon = bone->addComponent<game::enemyWeapon>();
  weapon->sparkle1 = combat::sparks();
  for (int i = 0; i < 3; ++i) weapon->collisionSounds.emplace_back(sound(bone, "robotHit" + std::to_string(i + 1), 0.3f));
  return box;
}

// The robot's bones, laid out so the arm and leg volumes sit where EnemyAI looks for them:
// the right fist at children 1, 2, 0, 0, 2, 0, 0, 0, 5 of the root, the right shin at 1, 0, 0, 1.
GameObject* robotBones(GameObject* root, float s, Color color) {
  part(root, "roboCam", {0, 0, 0});  // child 0; made a camera below
  GameObject* hips = part(root, "Hips", Vec3(0, 1.3f, 0) * s, Primitive::Box, Vec3(0.9f, 0.4f, 0.5f) * s, color);
  GameObject* pelvis = part(hips, "Pelvis", {0, 0, 0});
  GameObject* thighs = part(pelvis, "Thighs", Vec3(0, -0.2f, 0) * s);
  part(thighs, "LeftShin", Vec3(-0.25f, -0.55f, 0) * s, Primitive::Box, Vec3(0.3f, 1.0f, 0.3f) * s, kDark);
  GameObject* rightShin =
      part(thighs, "RightShin", Vec3(0.25f, -0.55f, 0) * s, Primitive::Box, Vec3(0.3f, 1.0f, 0.3f) * s, kDark);
  strikeVolume(rightShin, s);
  // Draws nothing, but as the second child of Hips it makes Spine child 2, the index the path to
  // the fist relies on. Removing it would shift that path.
  part(hips, "Belt", {0, 0, 0});
  GameObject* spine = part(hips, "Spine", Vec3(0, 0.3f, 0) * s);
  GameObject* chest = part(spine, "Chest", Vec3(0, 0.45f, 0) * s, Primitive::Box, Vec3(1.1f, 0.8f, 0.6f) * s, color);
  GameObject* upper = part(chest, "UpperChest", Vec3(0, 0.35f, 0) * s);
  part(upper, "Head", Vec3(0, 0.45f, 0) * s, Primitive::Box, Vec3(0.45f, 0.45f, 0.45f) * s, kSteel);
  part(upper, "LeftShoulder", Vec3(-0.7f, 0, 0) * s, Primitive::Sphere, Vec3(0.35f, 0.35f, 0.35f) * s, kDark);
  GameObject* shoulder = part(upper, "RightShoulder", Vec3(0.7f, 0, 0) * s, Primitive::Sphere, Vec3(0.35f, 0.35f, 0.35f) * s, kDark);
  GameObject* arm = part(shoulder, "RightUpperArm", Vec3(0, -0.35f, 0) * s, Primitive::Box, Vec3(0.25f, 0.6f, 0.25f) * s, color);
  GameObject* forearm = part(arm, "RightForearm", Vec3(0, -0.45f, 0.15f) * s, Primitive::Box, Vec3(0.22f, 0.5f, 0.22f) * s, kSteel);
  GameObject* hand = part(forearm, "RightHand", Vec3(0, -0.3f, 0.1f) * s);
  // The fingers spread from x = -0.08 to 0.08 (f - 2 runs from -2 to 2) and take children 0 to 4
  // of the hand, which leaves index 5 for the fist added next.
  for (int f = 0; f < 5; ++f) part(hand, "Finger" + std::to_string(f + 1), Vec3(0.04f * (f - 2), -0.05f, 0.1f) * s);
  GameObject* fist = part(hand, "RightFist", Vec3(0, 0, 0.2f) * s, Primitive::Sphere, Vec3(0.3f, 0.3f, 0.3f) * s, kDark);
  strikeVolume(fist, s);
  // The upper chest is handed back so that robot() can mount the muzzle on it.
  return upper;
}

}  // namespace

// Only returns a function; no object exists until it runs. That matters because a robot asks for a
// bullet template and a running bullet asks for robot(false): each gets a template rather than a
// spawned object, so the two don't recurse without end.
engine::Template robot(bool full) {
  return [full] {
    // A half stands tall enough that the robot's chest-high guns still find it.
    const float s = full ? 1.0f : 0.85f;
    const Color color = full ? kRed : Color{0.85f, 0.35f, 0.1f, 1};
    GameObject* r = GameObject::create(full ? "EnemyRobot" : "EnemyRobotHalf");
    r->setTag("EnemyRobot");
    auto* box = r->addComponent<engine::BoxCollider>();
    box->size = Vec3(1.3f, 2.8f, 1.0f) * s;
    // Centred at half its height, so the box runs from the root's origin at the feet up to 2.8, or
    // 2.38 for a half.
    box->center = Vec3(0, 1.4f, 0) * s;
    r->addComponent<engine::Rigidbody>()->isKinematic = true;  // the agent moves it
    auto* agent = r->addComponent<engine::NavMeshAgent>();
    agent->speed = full ? 3.5f : 4.5f;
    agent->stoppingDistance = 2;
    agent->radius = 0.6f * s;
    agent->height = 2.8f * s;
    auto* anim = r->addComponent<engine::Animator>();
    anim->controller = robotController();
    GameObject* upper = robotBones(r, s, color);
    // Offsets add up from the root: 1.3 + 0.3 + 0.45 + 0.35 - 0.4 puts the muzzle 2.0 up at full
    // scale and 1.7 on a half. At z = 0.9 it is ahead of the body box, whose front is at 0.5. It
    // hangs on the chest and not the arm, so the arm's swing doesn't throw off the aim.
    GameObject* muzzle = part(upper, "Muzzle", Vec3(0.7f, -0.4f, 0.9f) * s);
    auto* ai = r->addComponent<game::EnemyAI>();
    ai->size = full ? game::botsize::Full : game::botsize::Half;
    ai->full = full;
    ai->half = !full;
    ai->followThreshold = 45;
    ai->attackthreshold = 16;
    ai->bulletPrefab = combat::bullet(5, Color{1.0f, 0.3f, 0.2f, 1});
    ai->bulletSpawn = muzzle;
    asEnemy(r, full ? 100 : 25);
    r->addComponent<game::DamageHandler>()->applyDamage = 2;
    marker(r, Color::red(), full ? 9 : 6);
    // robotBones() must have run by now, as the result of find() is used unchecked.
    GameObject* cam = &r->transform().find("roboCam")->gameObject();
    cam->transform().setLocalPosition(Vec3(4, 4, 7) * s);
    cam->addComponent<engine::Camera>()->setEnabled(false);
    cam->getComponent<engine::Camera>()->depth = 5;  // over the level's cameras once switched on
    // Aimed once, while the robot is being built. The camera stands in front, on the muzzle's
    // side, looking back at the body, and as a child it keeps that view when the robot moves or
    // turns.
    cam->transform().lookAt(r->transform().position() + Vec3(0, 1.2f, 0) * s);
    // Last, so the model's pieces come after every bone's own children.
    looks::dress(*r, full ? "enemy_robot" : "enemy_robot_half", s);
    return r;
  };
}

engine::Template helicopter() {
  return [] {
    GameObject* h = GameObject::create("EnemyCopter");
    h->setTag("enemyCopter");
    auto* box = h->addComponent<engine::BoxCollider>();
    // Covers the cabin and the front of the tail. The tail reaches back to -4.6 (-2.8 - 1.8) and
    // the box ends at -3.5, so the tail's end and the tips of the 8-wide rotor stick out of it.
    box->size = Vec3(2.6f, 2.2f, 7);
    h->addComponent<engine::Rigidbody>()->isKinematic = true;
    auto* agent = h->addComponent<engine::NavMeshAgent>();
    agent->speed = 9;
    agent->acceleration = 6;
    agent->stoppingDistance = 12;
    agent->baseOffset = 14;  // flies this high over the streets it follows
    part(h, "Cabin", {0, 0, 0.8f}, Primitive::Sphere, {2.6f, 2.2f, 3.4f}, kOlive);
    part(h, "Tail", {0, 0.3f, -2.8f}, Primitive::Box, {0.5f, 0.5f, 3.6f}, kOlive);
    part(h, "Rotor", {0, 1.3f, 0.5f}, Primitive::Box, {8, 0.08f, 0.4f}, kDark);
    part(h, "TailRotor", {0.3f, 0.6f, -4.5f}, Primitive::Box, {0.08f, 1.6f, 0.25f}, kDark);
    GameObject* muzzle = part(h, "Muzzle", {0, -1.2f, 3.2f});
    looks::gunship(*h, "enemy_copter");
    auto* ai = h->addComponent<game::enemyCopterAI>();
    ai->followThreshold = 90;
    ai->AttackThreshold = 35;
    ai->FireSpeed = 5000;
    ai->bulletPrefab = combat::bullet(5, Color{1.0f, 0.5f, 0.1f, 1});
    ai->bulletSpawnPoint = muzzle;
    asEnemy(h, 100);
    // A second AudioSource beside the death sound from asEnemy(). This one loops and starts by
    // itself, so the helicopter is heard without its AI having to play anything.
    auto* rotor = sound(h, "rotor", 2.0f);
    rotor->loop = true;
    rotor->playOnAwake = true;
    marker(h, Color{1, 0.5f, 0, 1}, 10);
    followCamera(h, 14, 6);
    return h;
  };
}

engine::Template tank() {
  return [] {
    GameObject* t = GameObject::create("EnemyTank");
    t->setTag("EnemyTank");
    auto* box = t->addComponent<engine::BoxCollider>();
    // Matches the hull, from 0 to 1.4 high; the turret above it has no collider of its own here.
    box->size = Vec3(3.4f, 1.4f, 5.2f);
    box->center = Vec3(0, 0.7f, 0);
    t->addComponent<engine::Rigidbody>()->isKinematic = true;  // what strikes it meets a body
    part(t, "Hull", {0, 0.7f, 0}, Primitive::Box, {3.4f, 1.4f, 5.2f}, kOlive);
    GameObject* turret = part(t, "Turret", {0, 1.7f, 0}, Primitive::Box, {2.2f, 0.8f, 2.4f}, kOlive);
    // Hull, turret, barrel and muzzle form a chain, so turning the turret carries the barrel and
    // the point of fire with it. The barrel must stay the turret's first child.
    GameObject* barrel = part(turret, "Barrel", {0, 0, 2.2f}, Primitive::Cylinder, {0.3f, 0.3f, 2.6f}, kDark);
    auto* recoil = barrel->addComponent<engine::Animation>();
    recoil->addClip("fire", 0.4f, false);
    recoil->clip = "fire";
    // The clip waits until it is asked for, so the barrel doesn't recoil as the tank appears.
    recoil->playAutomatically = false;
    // Lies at z = 2.2 + 1.5 = 3.7, clear of the hull's front at 2.6. The AI's ray and its shells
    // both start here, so what the ray meets is judged from where the shell leaves.
    GameObject* muzzle = part(barrel, "Muzzle", {0, 0, 1.5f});
    // After the barrel, which the tank's AI reaches as the turret's first child.
    looks::dress(*t, "tank");
    auto* ai = t->addComponent<game::EnemyTankAI>();
    ai->followThreshold = 110;
    ai->AttackThreshold = 70;
    ai->turret = turret;
    ai->bulletSpawnPoint = muzzle;
    ai->raycastOrigin = muzzle;
    ai->bulletPrefab = combat::bullet(8, Color{1.0f, 0.9f, 0.4f, 1});
    ai->FireExplosion = combat::muzzleFlash();
    ai->firingSound = sound(t, "tankFire", 0.6f);
    marker(t, Color{0.6f, 0.6f, 0.2f, 1}, 11);
    followCamera(t, 16, 7);
    return t;
  };
}

namespace {
// The template keeps the two name pointers, not copies of the text, so pass string literals or
// others that outlive it.
engine::Template wreck(const char* name, const char* model, Vec3 size) {
  return [name, model, size] {
    GameObject* w = GameObject::create(name);
    w->addComponent<engine::BoxCollider>()->size = size;
    // Not made kinematic as the live vehicles are, so the wreck is left to physics.
    w->addComponent<engine::Rigidbody>()->mass = 500;
    w->addComponent<engine::MeshRenderer>(Primitive::Box, size, kDark);
    // The dark box is hidden only if the model could be attached; otherwise it stays as the
    // wreck's visible shape.
    if (looks::dress(*w, model)) looks::hidePrimitives(*w);
    return w;
  };
}
}  // namespace

engine::Template copterWreck() { return wreck("CopterWreck", "copter_wreck", {2.6f, 1.6f, 6.5f}); }
engine::Template tankWreck() { return wreck("TankWreck", "tank_wreck", {3.4f, 1.2f, 5.2f}); }

void registerTemplates() {
  // Made once, on the first call; a later call registers the same four templates again under the
  // same names. The keys come from levelDetails::enemyTemplate(), so they follow any change made
  // to the naming there.
  static const engine::Template fullRobot = robot(true), halfRobot = robot(false), copter = helicopter(), armour = tank();
  engine::Resources::registerTemplate(game::levelDetails::enemyTemplate("robot"), fullRobot);
  engine::Resources::registerTemplate(game::levelDetails::enemyTemplate("halfRobot"), halfRobot);
  engine::Resources::registerTemplate(game::levelDetails::enemyTemplate("copter"), copter);
  engine::Resources::registerTemplate(game::levelDetails::enemyTemplate("tank"), armour);
}

}  // namespace content::enemies
