/*
 * Checks close combat and props: the player's fist against enemies, enemy blows and bodies against
 * the player, and an object picked up and thrown. The first three tests work by contact, placing a
 * volume on its target by hand and stepping so that physics reports it. A fist's kill then reaches
 * the static counters, and the last one leads on to slow motion and the level-complete screen. The
 * prop test depends on distance and on HUD button flags instead.
 */
#include <gtest/gtest.h>

#include "combat/enemy_copter_ai.hpp"
#include "combat/enemy_weapon.hpp"
#include "combat/health_manager.hpp"
#include "combat/kill_tally.hpp"
#include "combat/player_weapon.hpp"
#include "combat/throw_objects.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "player/smooth_follow.hpp"
#include "state/game_data.hpp"
#include "tests/level/gameplay_fixture.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

// The box is 2 on each side and has no rigidbody or health. Callers add those where the case needs
// them.
GameObject* target(const char* tag, Vec3 at) {
  GameObject* o = GameObject::create(std::string("Target") + tag);
  o->setTag(tag);
  o->transform().setPosition(at);
  o->addComponent<engine::BoxCollider>()->size = Vec3(2, 2, 2);
  return o;
}

// A fist: a kinematic trigger volume carried onto whatever it strikes.
playerWeapon* fist() {
  GameObject* f = GameObject::create("Fist");
  auto* c = f->addComponent<engine::BoxCollider>();
  c->isTrigger = true;
  c->size = Vec3(0.5f, 0.5f, 0.5f);
  // The struck targets carry no rigidbody, so the fist brings the one in the pair. Being
  // kinematic, it stays exactly where strike puts it.
  f->addComponent<engine::Rigidbody>()->isKinematic = true;
  auto* w = f->addComponent<playerWeapon>();
  w->damage = 30;
  f->transform().setPosition(Vec3(0, 50, 0));
  return w;
}

// The fist first goes up to y 50, clear of everything, and two frames run there. Without this a
// second strike on the same target would begin already overlapping and bring no new contact.
void strike(test::TestWorld& world, playerWeapon* w, GameObject* o) {
  w->transform().setPosition(Vec3(0, 50, 0));
  world.step(2);
  w->transform().setPosition(o->transform().position());
  world.step(2);
}

GameObject* heliWithCamera(Vec3 at) {
  GameObject* heli = target("enemyCopter", at);
  // A follow threshold of 0 keeps the helicopter from sensing anyone and moving away from where it
  // was placed.
  heli->addComponent<enemyCopterAI>()->followThreshold = 0;
  GameObject* cam = GameObject::create("Camera");
  cam->transform().setParent(&heli->transform(), false);
  // The camera and its follower start disabled, so a test can tell that the helicopter's fall
  // switched them on.
  cam->addComponent<engine::Camera>()->setEnabled(false);
  cam->addComponent<SmoothFollow>()->setEnabled(false);
  return heli;
}

TEST(MeleeTest, FistWoundsRobotsAndDestroysTheRest) {
  test::TestWorld world;
  world.loadEmptyScene();
  GameObject* robot = target("EnemyRobot", Vec3(10, 0, 0));
  auto* health = robot->addComponent<HealthManager>();
  // Tank and car are held as Refs because a blow destroys them. The helicopter stays in the scene,
  // so a plain pointer will do for it.
  engine::Ref<GameObject> tank = target("EnemyTank", Vec3(20, 0, 0));
  engine::Ref<GameObject> car = target("EnemyCar", Vec3(30, 0, 0));
  GameObject* heli = heliWithCamera(Vec3(40, 0, 0));
  // Comes after the targets are created, since it counts the enemies it finds.
  kills::startLevel();
  playerWeapon* w = fist();
  world.step();
  strike(world, w, robot);
  // The fist's 30 comes off the default 100. The tank and car have no health component and go at
  // one blow.
  EXPECT_FLOAT_EQ(health->currentHealth, 70);
  strike(world, w, tank.get());
  EXPECT_FALSE(tank);
  EXPECT_EQ(Constants::enemyTanksKilled, 1);
  strike(world, w, car.get());
  EXPECT_FALSE(car);
  strike(world, w, heli);
  strike(world, w, heli);  // a second blow on a downed helicopter counts nothing
  EXPECT_EQ(Constants::enemyCoptersKilled, 1);
  EXPECT_TRUE(heli->activeInHierarchy()) << "the helicopter stays, switched off";
  EXPECT_FALSE(heli->getComponent<engine::BoxCollider>()->enabled());
  EXPECT_FALSE(heli->getComponent<enemyCopterAI>()->enabled());
}

TEST(MeleeTest, LastHelicopterInSlowMotionThenCompleteTwoGameSecondsLater) {
  testing::GameplayLevel g;
  g.load(1);
  GameObject* heli = heliWithCamera(Vec3(40, 0, 0));
  kills::startLevel();
  ASSERT_EQ(Constants::totalEnemyCopters, 1);
  playerWeapon* w = fist();
  const int coins = gameData::GetCoins();
  g.world.step();
  strike(g.world, w, heli);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.3f);
  GameObject* cam = GameObject::find("Camera");
  ASSERT_TRUE(cam);
  EXPECT_TRUE(cam->getComponent<engine::Camera>()->enabled());
  EXPECT_TRUE(cam->getComponent<SmoothFollow>()->enabled());
  EXPECT_FALSE(g.showing(g.hud->gameScreen));
  // At this point about 1.92 seconds of game time have passed, and after the next wait about 2.07,
  // which brackets the two-second delay.
  g.seconds(6.4);  // 2 s of game time at 0.3 is 6.7 s of frames
  EXPECT_FALSE(g.showing(g.hud->levelComplete));
  g.seconds(0.5);
  EXPECT_TRUE(g.showing(g.hud->levelComplete));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(gameData::GetCoins() - coins, 50);
}

TEST(MeleeTest, EnemyBlowsAndBodiesHurtThePlayer) {
  for (bool carInTheVolume : {false, true}) {
    test::TestWorld world;
    world.loadEmptyScene();
    GameObject* hero = target("Player", Vec3(0, 0, 0));
    // Without gravity the hero stays at the origin, so the arm meets him just where it is placed.
    hero->addComponent<engine::Rigidbody>()->useGravity = false;
    auto* health = hero->addComponent<HealthManager>();
    GameObject* arm = GameObject::create("EnemyArm");
    arm->addComponent<engine::BoxCollider>()->size = Vec3(0.5f, 0.5f, 0.5f);
    arm->addComponent<engine::Rigidbody>()->isKinematic = true;
    arm->addComponent<enemyWeapon>();
    arm->addComponent<DamageHandler>()->applyDamage = 4;
    arm->transform().setPosition(Vec3(0, 30, 0));
    GameObject* check = GameObject::create("HitCheck");
    auto* volume = check->addComponent<engine::BoxCollider>();
    volume->isTrigger = true;
    check->addComponent<engine::Rigidbody>()->isKinematic = true;
    check->addComponent<HitCheck>();
    // Far from both hero and arm: the volume affects the fight through the static hittingEnemy
    // flag and not by contact.
    check->transform().setPosition(Vec3(50, 0, 0));
    if (carInTheVolume) target("EnemyCar", Vec3(50, 0, 0));
    // The volume needs these frames to report the car before the arm strikes.
    world.step(2);
    EXPECT_EQ(HitCheck::hittingEnemy, carInTheVolume);
    // The hero's box ends at y 1 and the arm reaches down to 0.85, so they overlap by 0.15.
    arm->transform().setPosition(Vec3(0, 1.1f, 0));
    world.step(2);
    // The blow's 3 always; the body's 4 only while no check volume holds an enemy car.
    EXPECT_FLOAT_EQ(100 - health->currentHealth, carInTheVolume ? 3 : 7) << carInTheVolume;
  }
}

TEST(MeleeTest, PropPickButtonShowsOnlyWithinReach) {
  testing::GameplayLevel g;
  g.load(1);
  GameObject* hero = GameObject::create("Hero");
  GameObject* prop = GameObject::create("Crate");
  prop->addComponent<engine::Rigidbody>()->useGravity = false;
  auto* t = prop->addComponent<ThrowObjects>();
  t->Player = hero;
  // A bare object replaces the HUD's button, because the test looks only at whether it is shown.
  g.hud->ObjPickBtn = GameObject::create("ObjPickBtn");
  // The hero is at the origin, so the x value is the distance. The limit is exclusive: 2.4 shows
  // the button and exactly 2.5 does not.
  for (auto [d, shown] : {std::pair{2.4f, true}, {2.5f, false}, {8.f, false}}) {
    prop->transform().setPosition(Vec3(d, 0, 0));
    g.world.step();
    EXPECT_EQ(g.showing(g.hud->ObjPickBtn), shown) << d;
  }
  prop->transform().setPosition(Vec3(1, 0, 0));
  // Sets the HUD flag directly in place of a press; the prop, within reach at 1, picks it up on
  // the next frame.
  g.hud->pickBtnIsPressed = true;
  g.world.step();
  EXPECT_TRUE(t->beingCarried);
  EXPECT_EQ(prop->transform().parent(), &hero->transform());
  g.hud->ThrowBtnPressed = true;
  g.world.step(30);
  EXPECT_FALSE(t->beingCarried);
  EXPECT_GT(prop->transform().position().z, 3) << "thrown along the hero's forward axis";
  g.world.step(40);
  // Read about 70 frames after the throw, so a count that kept rising each frame would be far
  // above 1.
  EXPECT_EQ(t->threwCOunt, 1);
}

}  // namespace
}  // namespace game
