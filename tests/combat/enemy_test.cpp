/*
 * Checks how hostile robots, tanks and helicopters sense the player, shoot, and take shots
 * themselves. Each test builds a small scene from bare objects, advances it frame by frame through
 * a TestWorld, then reads component flags, live shots or kill counters. Sixty frames make one
 * second, which is how step counts turn into times. The fixtures load an empty scene before they
 * create anything, so a test mostly just moves the player or fires, and then steps. Kill counters
 * are static and cash is a saved pref, so they are reset through kills::startLevel or compared as
 * differences.
 */
#include <gtest/gtest.h>

#include "combat/bullet_script.hpp"
#include "combat/enemy_ai.hpp"
#include "combat/enemy_copter_ai.hpp"
#include "combat/enemy_robot_ai.hpp"
#include "combat/enemy_tank_ai.hpp"
#include "combat/health_manager.hpp"
#include "combat/kill_tally.hpp"
#include "content/combat_templates.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/store/key_value_store.hpp"
#include "state/constants.hpp"
#include "tests/support/test_world.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

// Counts shots that still exist. A spent shot drops out of the number, so callers compare it
// before and after one narrow action instead of reading it as a running total.
size_t shotsInFlight() { return engine::findObjectsOfType<BulletScript>().size(); }

// None of the fixtures hands this object to an AI, so the "Player" tag is what marks it as the
// target. Its health stays at the component's default, which the tank test takes to be 100.
GameObject* player(Vec3 at) {
  GameObject* p = GameObject::create("Hero");
  p->setTag("Player");
  p->transform().setPosition(at);
  p->addComponent<engine::BoxCollider>()->size = Vec3(1, 2, 1);
  p->addComponent<HealthManager>();
  return p;
}

// Returns a factory, not a robot: each instantiation runs the lambda again and builds a fresh
// object, so two halves share no state. The flag is captured by value because the lambda outlives
// this call.
engine::Template robotTemplate(bool full) {
  return [full] {
    GameObject* r = GameObject::create(full ? "Robot" : "HalfRobot");
    r->setTag("EnemyRobot");
    r->addComponent<engine::BoxCollider>()->size = Vec3(1, 2, 1);
    auto* ai = r->addComponent<EnemyAI>();
    ai->full = full;
    ai->half = !full;
    ai->followThreshold = 0;  // stands still in these tests
    auto* h = r->addComponent<HealthManager>();
    h->behaviour = BehaviourAction::enemy;
    // A half has a quarter of the full health, low enough for the one shot that the split test
    // gives each of them.
    h->maxHealth = full ? 100 : 25;
    return r;
  };
}

// A shot fired by a shooter with `tag` from just in front of `target`, found by its look-ahead;
// its template splits full-size robots into robotTemplate(false).
void shootAt(GameObject& target, const char* tag, test::TestWorld& world) {
  GameObject* gun = GameObject::create(std::string(tag) + "Gun");
  gun->setTag(tag);
  // An unrotated gun faces along positive z, so standing 1.5 behind on z points it at the target.
  // The robot's box is 1 deep, which leaves a gap of 1 in front of the muzzle.
  gun->transform().setPosition(target.transform().position() - Vec3(0, 0, 1.5f));
  GameObject* shot = BulletScript::fire(content::combat::bullet(), gun->transform(), *gun, 0);
  // Set after firing but before the step, so that the template is in place by the time the hit is
  // resolved.
  shot->getComponent<BulletScript>()->roboHalved = robotTemplate(false);
  world.step();
}

struct Robots {
  test::TestWorld world;
  engine::Ref<GameObject> robot;
  Robots() {
    world.loadEmptyScene();
    // The Ref turns false once its object is destroyed, which is how the tests see that the robot
    // was replaced by halves.
    robot = engine::instantiate(robotTemplate(true), Vec3(10, 0, 10), engine::Quat(1, 0, 0, 0));
    // Has to follow the instantiation: startLevel counts the enemies that are present, and this
    // robot must make the total 1.
    kills::startLevel();
    world.step();
  }
  std::vector<EnemyAI*> robots() { return engine::findObjectsOfType<EnemyAI>(); }
};

TEST(EnemyRobotTest, WhoseShotsHurtARobot) {
  struct Case {
    const char* shooter;
    bool splits;
  } cases[] = {{"EnemyRobot", false}, {"enemyCopter", false}, {"EnemyTank", true}, {"Player", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shooter);
    Robots r;
    shootAt(*r.robot, c.shooter, r.world);
    r.world.step();
    EXPECT_EQ(shotsInFlight(), 0u) << "the shot is spent either way";
    EXPECT_EQ(!r.robot, c.splits);
    EXPECT_EQ(r.robots().size(), c.splits ? 2u : 1u);
    // A split removes one robot and adds two, so the total goes from 1 to 2. A shot from a fellow
    // robot or a helicopter leaves it at 1.
    EXPECT_EQ(Constants::totalEnemies, c.splits ? 2 : 1);
  }
}

TEST(EnemyRobotTest, SplitIntoTwoHalvesThatEachFallToOneShot) {
  Robots r;
  shootAt(*r.robot, "EnemyTank", r.world);
  r.world.step();
  std::vector<GameObject*> halves;
  for (EnemyAI* ai : r.robots()) halves.push_back(&ai->gameObject());
  ASSERT_EQ(halves.size(), 2u);
  // Measured from the robot at (10, 0, 10), the halves appear at offsets (3, 0, 2) and (-3, 0, 0).
  // These two checks also pin the order in which the halves are found.
  EXPECT_EQ(halves[0]->transform().position(), Vec3(13, 0, 12));
  EXPECT_EQ(halves[1]->transform().position(), Vec3(7, 0, 10));
  EXPECT_FALSE(kills::levelCleared());
  const int cash = engine::Prefs::getInt("CashPref", 0);
  for (GameObject* half : halves) {
    // The raw pointer is no longer valid once the half is removed, so its health is read before
    // the long step and only this Ref is looked at afterwards.
    engine::Ref<GameObject> alive = half;
    shootAt(*half, "Player", r.world);
    r.world.step();
    EXPECT_TRUE(half->getComponent<HealthManager>()->characterDead);
    // Two seconds are 120 frames; the extra one goes just past the limit.
    r.world.step(121);
    EXPECT_FALSE(alive) << "removed two seconds after its hit";
  }
  // Breaking the full robot is not a kill. Only the two halves count, and that equals the total of
  // 2, so the level is cleared.
  EXPECT_EQ(Constants::enemiesKilled, 2);
  EXPECT_TRUE(kills::levelCleared());
  // Ten per half. The difference is used because the saved cash need not start at zero.
  EXPECT_EQ(engine::Prefs::getInt("CashPref", 0) - cash, 20);
}

// A robot at the origin and a player it senses; the animator is left out: the flags tell.
struct Soldier {
  test::TestWorld world;
  EnemyAI* ai;
  GameObject* hero;
  Soldier() {
    world.loadEmptyScene();
    GameObject* r = GameObject::create("Robot");
    r->setTag("EnemyRobot");
    ai = r->addComponent<EnemyAI>();
    ai->followThreshold = 20;
    ai->attackthreshold = 8;
    // At 100 away the hero is far outside the follow threshold of 20, so every test starts with an
    // unaware robot.
    hero = player(Vec3(0, 0, 100));
    world.step();
  }
  // Runs one frame after the move, so the flags read next reflect the new position.
  void playerAt(Vec3 p) {
    hero->transform().setPosition(p);
    world.step();
  }
};

// The comparison is strict, and the flag stays up once raised. The three positions therefore have
// to come in this order, since the last one proves something only after the second.
TEST(EnemySensingTest, AlertLatchesOnlyInsideTheThreshold) {
  Soldier s;
  s.playerAt(Vec3(0, 0, 20));  // exactly the threshold: unaware
  EXPECT_FALSE(s.ai->isAlert);
  s.playerAt(Vec3(0, 0, 19.9f));
  EXPECT_TRUE(s.ai->isAlert);
  s.playerAt(Vec3(0, 0, 500));  // walking away does not calm it
  EXPECT_TRUE(s.ai->isAlert);
}

// In the roof case the horizontal distance is 6, inside the threshold of 8, although the straight
// distance is about 12.5.
TEST(EnemySensingTest, AttackRangeIsHorizontalAndInclusive) {
  struct Case {
    Vec3 at;
    bool attacks;
  } cases[] = {{{0, 0, 8}, true}, {{0, 0, 8.05f}, false}, {{6, 11, 0}, true} /* on a roof above */};
  for (const Case& c : cases) {
    Soldier s;
    s.ai->isAlert = true;
    s.playerAt(c.at);
    // The flag reads inverted here: isAttacking is false while the robot attacks and true while it
    // stands idle.
    EXPECT_EQ(!s.ai->isAttacking, c.attacks) << c.at.x << "," << c.at.y << "," << c.at.z;
  }
}

TEST(EnemySensingTest, DeadPlayerIsNotAttacked) {
  Soldier s;
  s.hero->getComponent<HealthManager>()->currentHealth = 0;
  s.ai->isAlert = true;
  // Alert and well inside the range of 8, so the zero health is what holds the attack back.
  s.playerAt(Vec3(0, 0, 3));
  EXPECT_TRUE(s.ai->isAttacking) << "stands idle";
}

TEST(EnemySensingTest, RobotFiresAtMostOnceASecond) {
  Soldier s;
  GameObject* muzzle = GameObject::create("Muzzle");
  muzzle->transform().setPosition(Vec3(0, 1, 50));  // clear of everything
  s.ai->bulletSpawn = muzzle;
  s.ai->bulletPrefab = content::combat::bullet();
  int fired = 0;
  for (int frame = 0; frame < 150; ++frame) {  // the animation calls every frame for 2.5 s
    const size_t before = shotsInFlight();
    s.ai->EnemyShoot();
    s.ai->EnemyShoot();
    // Measured around the two calls and not across the step, so shots that vanish while the world
    // runs cannot distort the count. The second call in a frame must add nothing.
    fired += static_cast<int>(shotsInFlight() - before);
    s.world.step();
  }
  EXPECT_EQ(fired, 3);  // at 0, 1 and 2 seconds
}

struct TankRange {
  test::TestWorld world;
  EnemyTankAI* tank;
  GameObject* hero;
  TankRange() {
    world.loadEmptyScene();
    GameObject* t = GameObject::create("Tank");
    t->setTag("EnemyTank");
    t->addComponent<engine::BoxCollider>()->size = Vec3(3, 1, 4);
    tank = t->addComponent<EnemyTankAI>();
    GameObject* turret = GameObject::create("Turret");
    // The barrel hangs on the turret and the turret on the tank, so turning the turret also swings
    // the muzzle and the sight ray.
    turret->transform().setParent(&t->transform(), false);
    GameObject* barrel = GameObject::create("Barrel");
    barrel->transform().setParent(&turret->transform(), false);
    // The tank's box reaches 2 forward and 0.5 up, so a ray from here starts outside the tank
    // itself.
    barrel->transform().setLocalPosition(Vec3(0, 1, 2.5f));
    tank->turret = turret;
    tank->bulletSpawnPoint = barrel;
    tank->raycastOrigin = barrel;
    tank->bulletPrefab = content::combat::bullet();
    tank->followThreshold = 60;
    tank->AttackThreshold = 40;
    // No step is run here, so the first frame belongs to the test and shotsOver can see the shot
    // fired at time 0.
    hero = player(Vec3(0, 1, 30));
  }
  // Counts frames in which the number of live shots rose. A shot that disappears does not
  // subtract, and this works because shots come far more than a frame apart.
  int shotsOver(double seconds) {
    int fired = 0;
    for (int i = 0; i < seconds * 60; ++i) {
      const size_t before = shotsInFlight();
      world.step();
      if (shotsInFlight() > before) ++fired;
    }
    return fired;
  }
};

TEST(EnemyTankTest, FiresEveryTwoSecondsWhileItSeesThePlayer) {
  TankRange r;
  EXPECT_EQ(r.shotsOver(4.9), 3);  // 0, 2 and 4 s
  EXPECT_LT(r.hero->getComponent<HealthManager>()->currentHealth, 100);
}

TEST(EnemyTankTest, WallOrEnemyInTheWayHoldsFire) {
  for (const char* tag : {"Untagged", "EnemyRobot"}) {
    TankRange r;
    GameObject* wall = GameObject::create("Wall");
    wall->setTag(tag);
    wall->transform().setPosition(Vec3(0, 1, 15));
    wall->addComponent<engine::BoxCollider>()->size = Vec3(6, 4, 1);
    // Well within the attack range of 40, with the wall at 15 between barrel and hero, so the
    // blocked view is what stops the tank.
    r.hero->transform().setPosition(Vec3(0, 1, 20));
    EXPECT_EQ(r.shotsOver(6), 0) << tag;
  }
}

TEST(EnemyTankTest, TurretTurnsTheTankStays) {
  TankRange r;
  r.hero->transform().setPosition(Vec3(30, 1, 0));
  r.world.step(120);
  // A forward x above 0.99 means the turret is within about 8 degrees of the player's direction.
  EXPECT_GT(r.tank->turret->transform().forward().x, 0.99f);
  EXPECT_EQ(r.tank->transform().forward(), Vec3(0, 0, 1));
}

TEST(EnemyCopterTest, ChasesThenFiresAimedEveryTwoSeconds) {
  test::TestWorld world;
  world.loadEmptyScene();
  GameObject* heli = GameObject::create("Heli");
  heli->setTag("enemyCopter");
  auto* ai = heli->addComponent<enemyCopterAI>();
  ai->followThreshold = 50;
  ai->AttackThreshold = 20;
  ai->bulletPrefab = content::combat::bullet();
  ai->bulletSpawnPoint = heli;
  GameObject* hero = player(Vec3(0, 0, 30));
  world.step(30);
  EXPECT_TRUE(ai->isAlert);
  EXPECT_EQ(shotsInFlight(), 0u) << "beyond attack range: it only closes in";
  hero->transform().setPosition(Vec3(0, -10, 15));
  world.step();
  ASSERT_EQ(shotsInFlight(), 1u);
  const Vec3 dir = engine::findObjectsOfType<BulletScript>()[0]->transform().forward();
  // Seen from the origin, the player at (0, -10, 15) lies in a direction whose y is about -0.55,
  // so a level shot would fail clearly.
  EXPECT_LT(dir.y, -0.5f) << "aimed down at the player";
  hero->getComponent<HealthManager>()->currentHealth = 0;
  world.step(180);
  // The first shot may still be flying, hence at most one and not zero.
  EXPECT_LE(shotsInFlight(), 1u) << "holds fire at a dead player";
}

TEST(EnemyRobotAITest, ShootsByTriggerEveryHalfSecond) {
  test::TestWorld world;
  world.loadEmptyScene();
  GameObject* hero = player(Vec3(0, 0, 5));
  auto* ai = GameObject::create("Bot")->addComponent<enemyRobotAI>();
  ai->followThreshold = 10;
  ai->attackThreshold = 6;
  // Checked before any step, so the player must already exist when the component is added.
  EXPECT_EQ(ai->playerRobot.get(), hero);
  int attacks = 0;
  bool was = false;
  for (int frame = 0; frame < 120; ++frame) {  // two seconds in range
    world.step();
    // Counts the moments when the flag goes up, not the frames it stays up. Unlike the flag of
    // EnemyAI, this one is true during an attack.
    if (ai->isAttacking && !was) ++attacks;
    was = ai->isAttacking;
  }
  EXPECT_EQ(attacks, 4);  // one each half second
  hero->transform().setPosition(Vec3(0, 0, 9));
  world.step(60);
  EXPECT_FALSE(ai->isAttacking) << "beyond attack range it only walks";
}

}  // namespace
}  // namespace game
