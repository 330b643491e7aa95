#include <gtest/gtest.h>

#include "combat/bullet.hpp"
#include "combat/bullet_script.hpp"
#include "combat/health_manager.hpp"
#include "combat/instantiate_bullet.hpp"
#include "content/combat_templates.hpp"
#include "engine/fx/particle_effect.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/rect_transform.hpp"
#include "state/constants.hpp"
#include "tests/support/test_world.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

// A shooter at the origin facing +Z and a 2-unit box target whose near face is at z = 10.
struct Range {
  test::TestWorld world;
  GameObject* shooter = nullptr;
  GameObject* muzzle = nullptr;
  GameObject* target = nullptr;
  HealthManager* health = nullptr;

  Range(const char* shooterTag, const char* targetTag, const char* targetName = "Target") {
    world.loadEmptyScene();
    shooter = GameObject::create("Shooter");
    shooter->setTag(shooterTag);
    shooter->addComponent<engine::BoxCollider>();  // the muzzle sits inside it
    muzzle = GameObject::create("Muzzle");
    muzzle->transform().setParent(&shooter->transform(), false);
    target = GameObject::create(targetName);
    target->setTag(targetTag);
    target->transform().setPosition(Vec3(0, 0, 11));
    target->addComponent<engine::BoxCollider>()->size = Vec3(2, 2, 2);
    health = target->addComponent<HealthManager>();
    world.step();
  }
  // A still shot a unit before the target's face is found by its look-ahead ray. The other
  // looks away as it flies backward into the target, so only its contact can find it.
  engine::Ref<GameObject> shoot(bool lookAhead) {
    muzzle->transform().setPosition(Vec3(0, 0, 9));
    if (lookAhead) return BulletScript::fire(content::combat::bullet(), muzzle->transform(), *shooter, 0);
    muzzle->transform().setPosition(Vec3(0, 0, 5));
    GameObject* shot = BulletScript::fire(content::combat::bullet(), muzzle->transform(), *shooter, 0, Vec3(0, 0, -100));
    shot->getComponent<engine::Rigidbody>()->setVelocity(Vec3(0, 0, 100));
    return shot;
  }
};

TEST(BulletTest, HitRulesByTargetAndShooter) {
  struct Case {
    const char* shooter;
    const char* target;
    const char* name;
    bool still;
    float damage;
  } cases[] = {
      {"EnemyRobot", "Player", "Hero", true, 5},
      {"EnemyRobot", "Player", "Hero", false, 5},
      {"EnemyTank", "Player", "RobotHeli", true, 5 + 15},  // look-ahead: 15 more on the helicopter form
      {"EnemyTank", "Player", "RobotHeli", false, 5},      // contact: the shot's damage only, and it survives the touch
      {"Player", "Player", "Hero", true, 0},               // a player's shot on a player does nothing
      {"Player", "Player", "Hero", false, 0},
      {"EnemyRobot", "Untagged", "Wall", true, 0},         // anything else: only the impact
      {"EnemyRobot", "Untagged", "Wall", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shooter) + " -> " + c.name + (c.still ? " look-ahead" : " contact"));
    Range r(c.shooter, c.target, c.name);
    engine::Ref<GameObject> shot = r.shoot(c.still);
    ASSERT_TRUE(shot);
    r.world.step(c.still ? 1 : 6);
    EXPECT_FALSE(shot) << "removed at its hit";
    EXPECT_FLOAT_EQ(100 - r.health->currentHealth, c.damage);
    r.world.step(5);
    EXPECT_FALSE(r.health->characterDead);
  }
}

TEST(BulletTest, OneHitPerShotAndNeverOnItsShooter) {
  Range r("EnemyRobot", "Player", "Hero");
  // Fired from inside its shooter's own collider, straight through a second target.
  GameObject* second = GameObject::create("Second");
  second->setTag("Player");
  second->transform().setPosition(Vec3(0, 0, 13));
  second->addComponent<engine::BoxCollider>()->size = Vec3(2, 2, 2);
  auto* secondHealth = second->addComponent<HealthManager>();
  r.muzzle->transform().setPosition(Vec3(0, 0, 0));
  BulletScript::fire(content::combat::bullet(), r.muzzle->transform(), *r.shooter, 5000);
  r.world.step(30);
  EXPECT_FLOAT_EQ(r.health->currentHealth, 95);
  EXPECT_FLOAT_EQ(secondHealth->currentHealth, 100);
}

TEST(BulletTest, DamageToThePlayerFollowsTheLevel) {
  test::TestWorld world;
  world.loadEmptyScene();
  for (auto [level, damage] : {std::pair{5, 4.f}, {6, 6.f}, {10, 6.f}, {11, 8.f}, {15, 8.f}, {16, 10.f}, {20, 10.f}, {21, 4.f}}) {
    Constants::selectedLevel = level;
    GameObject* shot = engine::instantiate(content::combat::bullet(4));
    EXPECT_FLOAT_EQ(shot->getComponent<BulletScript>()->palyerDamage, damage) << level;
  }
}

TEST(BulletTest, ShotProcedureFlashesFliesAimedAndExpires) {
  test::TestWorld world;
  world.loadEmptyScene();
  GameObject* gun = GameObject::create("Gun");
  gun->setTag("enemyCopter");
  engine::Ref<GameObject> shot =
      BulletScript::fire(content::combat::bullet(), gun->transform(), *gun, 5000, Vec3(10, 0, 0));
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->getComponent<BulletScript>()->fireSource.get(), gun);
  world.step(3);  // five units on, the shot has left its flash at the muzzle
  auto* flash = shot->getComponent<engine::ParticleEffect>();
  ASSERT_TRUE(flash);
  const auto puffs = flash->puffs();
  ASSERT_FALSE(puffs.empty());
  for (const auto& p : puffs) EXPECT_LT(engine::distance(p.position, gun->transform().position()), 1.5f);
  world.step(27);  // half a second at 5000 x 0.02 = 100 units a second, toward +X
  EXPECT_NEAR(shot->transform().position().x, 50, 2);
  EXPECT_NEAR(shot->transform().position().z, 0, 1e-3);
  world.step(271);
  EXPECT_FALSE(shot) << "removed five seconds after launch";
}

TEST(BulletTest, CrosshairGunFiresOnlyAtSomething) {
  test::TestWorld world;
  world.loadEmptyScene();
  auto* cam = GameObject::create("Cam")->addComponent<engine::Camera>();
  GameObject* cross = GameObject::create("CrossHair");
  engine::rectTransformOf(*cross).place({0.5f, 0.5f}, {0, 0}, {10, 10});  // the middle of the screen
  auto* gun = GameObject::create("Gun")->addComponent<instantiateBullet>();
  gun->transform().setPosition(Vec3(3, 0, 0));
  gun->robotBullet = content::combat::bullet();
  gun->bulletPoint = &gun->gameObject();
  gun->crossHair = cross;
  gun->mainCamera = cam;
  auto shots = [] { return engine::findObjectsOfType<BulletScript>().size(); };
  world.step();
  gun->bulletInstantiate();
  EXPECT_EQ(shots(), 0u) << "nothing within reach: no shot";
  GameObject* wall = GameObject::create("Wall");
  wall->transform().setPosition(Vec3(0, 0, 50));
  wall->addComponent<engine::BoxCollider>()->size = Vec3(20, 20, 1);
  world.step();
  gun->bulletInstantiate();
  ASSERT_EQ(shots(), 1u);
  const Vec3 look = gun->transform().forward();  // the gun turns to the aim point too
  EXPECT_LT(look.x, 0);
  EXPECT_GT(look.z, 0.99f);
}

TEST(BulletTest, TimedBulletRunsOnRealTime) {
  test::TestWorld world;
  world.loadEmptyScene();
  engine::Ref<GameObject> b = GameObject::create("Spark");
  b->addComponent<Bullet>();
  world.step(60);
  EXPECT_NEAR(b->transform().position().z, 0.8f, 0.02f);
  engine::Time::setTimeScale(0);
  world.step(30);
  EXPECT_NEAR(b->transform().position().z, 0.8f, 0.02f) << "paused: it stands";
  world.step(31);
  EXPECT_FALSE(b) << "gone after two seconds of real time, paused or not";
}

}  // namespace
}  // namespace game
