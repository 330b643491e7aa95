/*
 * Checks how damage turns into death, what a kill pays, and how deaths or kills end a level.
 * Lighter tests put bare enemies in an empty scene; those about the end of a level load one
 * through GameplayLevel and watch which screen shows. Lowering health does not kill by itself: a
 * following frame notices it and raises characterDead, so tests step after each change. Enemy
 * counters and playerDead are static and coins are saved, so tests set them first or compare
 * differences.
 */
#include <gtest/gtest.h>

#include "combat/enemy_ai.hpp"
#include "combat/enemy_copter_ai.hpp"
#include "combat/health_manager.hpp"
#include "combat/kill_tally.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/animator_controller.hpp"
#include "engine/core/resources.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/ui/image.hpp"
#include "state/game_data.hpp"
#include "tests/level/gameplay_fixture.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

// Current health is set along with the maximum, so the value already holds before the first frame.
// The object has no collider or AI, so it is hurt by a message or a direct write; callers add an
// AI where they need one.
HealthManager* enemy(const char* tag, float maxHealth = 100) {
  GameObject* o = GameObject::create(std::string("Enemy") + tag);
  o->setTag(tag);
  auto* h = o->addComponent<HealthManager>();
  h->behaviour = BehaviourAction::enemy;
  h->maxHealth = maxHealth;
  h->currentHealth = maxHealth;
  return h;
}

int cashPref() { return engine::Prefs::getInt(keys::cashPref, 0); }

// Each row gives the starting health, the hits and the cash around them. In the last row
// 2147483643 plus the usual 10 would pass the largest 32-bit int by 6, so the sum has to stop at
// 2147483647.
TEST(HealthTest, DeathRunsOnceAtOrBelowZero) {
  struct Case {
    float health;
    std::vector<float> hitsInOneFrame;
    bool dies;
    int cashBefore = 0;
    int cashAfter = 0;
  } cases[] = {
      {1, {0.5f}, false},
      {1, {1}, true, 0, 10},           // exactly 0
      {1, {3}, true, 5, 15},           // below 0
      {10, {20, 20}, true, 0, 10},     // two hits in one frame: still one death
      {1, {3}, true, 2147483647 - 4, 2147483647},  // the kill pays up to the limit, never past it
  };
  for (const Case& c : cases) {
    test::TestWorld world;
    world.loadEmptyScene();
    HealthManager* h = enemy("EnemyRobot", c.health);
    // Set by hand in place of kills::startLevel, since the scene holds just this enemy.
    Constants::totalEnemies = 1;
    world.step();
    // Written for each row, so the cash from the previous row cannot leak into this one.
    engine::Prefs::setInt(keys::cashPref, c.cashBefore);
    // No frame runs between the hits. With 10 health and two hits of 20, the first has already
    // taken it below zero when the second arrives, and the death is still counted once.
    for (float hit : c.hitsInOneFrame) h->gameObject().sendMessage("ApplyDamage", hit);
    // Health stays at or below zero over all three frames, so a death that repeated each frame
    // would show up as extra kills and cash.
    world.step(3);
    EXPECT_EQ(h->characterDead, c.dies) << c.health;
    EXPECT_EQ(Constants::enemiesKilled, c.dies ? 1 : 0) << c.health;
    EXPECT_EQ(cashPref(), c.cashAfter) << c.health;
  }
}

// The divisor is a fixed 100 and not the maximum of 200: a health of 60 fills 0.6. Values over 100
// show a full bar, so 200 and 100 look the same.
TEST(HealthTest, BarReadsHealthOverAHundred) {
  test::TestWorld world;
  world.loadEmptyScene();
  auto* bar = GameObject::create("Bar")->addComponent<engine::Image>();
  HealthManager* h = enemy("EnemyRobot", 200);
  h->healthProgress = bar;
  for (auto [health, fill] : {std::pair{200.f, 1.f}, {100.f, 1.f}, {60.f, 0.6f}, {5.f, 0.05f}}) {
    h->currentHealth = health;
    world.step();
    EXPECT_NEAR(bar->fillAmount(), fill, 1e-5f) << health;
  }
}

TEST(HealthTest, HelicopterFormIsLostOnAnythingButAShot) {
  for (const char* tag : {"Untagged", "Bullet"}) {
    test::TestWorld world;
    world.loadEmptyScene();
    GameObject* fence = GameObject::create("Fence");
    fence->setTag(tag);
    fence->addComponent<engine::BoxCollider>()->size = Vec3(10, 1, 10);
    GameObject* heli = GameObject::create("RobotHeli");
    heli->setTag("Player");
    // The fence's top is at 0.5, so the fall takes about half a second and is over well within the
    // 90 frames.
    heli->transform().setPosition(Vec3(0, 2, 0));
    heli->addComponent<engine::BoxCollider>();
    heli->addComponent<engine::Rigidbody>();
    auto* h = heli->addComponent<HealthManager>();
    world.step(90);  // falls onto the fence
    const bool lost = std::string(tag) != "Bullet";
    EXPECT_EQ(h->characterDead, lost) << tag;
    // The first pass leaves playerDead raised and the second expects it down, so a new world or
    // scene has to start with it lowered.
    EXPECT_EQ(HealthManager::playerDead, lost) << tag;
  }
}

TEST(HealthTest, PlayerDeathFailsTheLevelTwoSecondsLater) {
  testing::GameplayLevel g;
  g.load(1);
  auto controller = std::make_shared<engine::AnimatorController>();
  // A minimal controller: it declares the death parameters, so isDead can be read back below
  // without any real animation.
  controller->parameter("isDead", engine::AnimatorParameterType::Bool)
      .parameter("dead", engine::AnimatorParameterType::Trigger)
      .state("Idle");
  GameObject* hero = GameObject::create("Hero");
  hero->setTag("Player");
  auto* anim = hero->addComponent<engine::Animator>();
  anim->controller = controller;
  auto* h = hero->addComponent<HealthManager>();
  g.world.step();
  h->ApplyDamage(100);
  EXPECT_TRUE(anim->getBool("isDead"));  // at once, before the per-frame check
  // ApplyDamage sets the animator flag straight away, but the death itself waits for the next
  // frame, which is why both are checked before stepping.
  EXPECT_FALSE(h->characterDead);
  g.world.step();
  EXPECT_TRUE(HealthManager::playerDead);
  // The waits of 1.9 and 0.2 seconds lie on either side of the two-second delay, so a screen that
  // comes too early fails as surely as one that comes too late.
  g.seconds(1.9);
  EXPECT_FALSE(g.showing(g.hud->levelFailed));
  g.seconds(0.2);
  EXPECT_TRUE(g.showing(g.hud->levelFailed));
}

TEST(HealthTest, LevelStartCountsEnemiesAndLowersPlayerDead) {
  test::TestWorld world;
  world.loadEmptyScene();
  for (const char* tag : {"EnemyRobot", "EnemyRobot", "enemyCopter", "EnemyTank"}) enemy(tag);
  enemy("EnemyRobot")->gameObject().setActive(false);  // not in this level
  HealthManager::playerDead = true;
  // Stale values are put in on purpose, so the checks below prove that startLevel really resets
  // them.
  Constants::enemiesKilled = 4;
  kills::startLevel();
  EXPECT_FALSE(HealthManager::playerDead);
  EXPECT_EQ(Constants::totalEnemies, 2);
  EXPECT_EQ(Constants::totalEnemyCopters, 1);
  EXPECT_EQ(Constants::totalEnemyTanks, 1);
  EXPECT_EQ(Constants::enemiesKilled, 0);
  // A health created after the player's death leaves the death standing.
  HealthManager::playerDead = true;
  // Robots that split in the middle of a level create new health components too, so starting one
  // must not undo the player's death.
  enemy("EnemyRobot");
  world.step();
  EXPECT_TRUE(HealthManager::playerDead);
}

TEST(HealthTest, LastKillSlowsTheGameAndCompletesOnce) {
  testing::GameplayLevel g;
  g.load(1);
  HealthManager* robot = enemy("EnemyRobot");
  GameObject* cam = GameObject::create("roboCam");
  cam->transform().setParent(&robot->transform(), false);
  // Starts switched off, so finding it enabled later proves that the death turned it on.
  cam->addComponent<engine::Camera>()->setEnabled(false);
  // Called again after the enemy is added, so that it is part of the total and its death is the
  // last kill.
  kills::startLevel();
  ASSERT_EQ(Constants::totalEnemies, 1);
  const int cash = gameData::GetCoins();
  g.world.step();
  robot->currentHealth = 0;
  g.world.step();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.3f);
  EXPECT_TRUE(cam->getComponent<engine::Camera>()->enabled());
  EXPECT_FALSE(g.showing(g.hud->gameScreen));
  // 2 s of game time at 0.3 is about 6.7 s of frames.
  g.seconds(6.5);
  EXPECT_FALSE(g.showing(g.hud->levelComplete));
  // The wait is in frame time: 6.5 seconds at 0.3 are 1.95 seconds of game time, and 6.9 are 2.07,
  // so the screen has to come between the two checks.
  g.seconds(0.4);
  EXPECT_TRUE(g.showing(g.hud->levelComplete));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  g.seconds(3);  // the kill-completion check arrives too, and is absorbed
  // A reward paid twice would push the difference past 50.
  EXPECT_EQ(gameData::GetCoins() - cash, 50);
}

// The two passes differ in one point: time running out switches the helicopter's AI off, while the
// player's death leaves it on. The robot's AI stops in both.
TEST(HealthTest, PlayerDeathStopsTheRobotsAndTimeUpStopsRobotsAndHelicopters) {
  for (bool timeUp : {false, true}) {
    testing::GameplayLevel g;
    g.load(1);
    auto* robot = enemy("EnemyRobot")->gameObject().addComponent<EnemyAI>();
    auto* heli = enemy("enemyCopter")->gameObject().addComponent<enemyCopterAI>();
    GameObject* hero = GameObject::create("Hero");
    hero->setTag("Player");
    auto* h = hero->addComponent<HealthManager>();
    g.world.step();
    if (timeUp) g.hud->TimeUpFailed();
    else h->currentHealth = 0;
    g.world.step(2);
    EXPECT_FALSE(robot->enabled()) << timeUp;
    EXPECT_EQ(heli->enabled(), !timeUp) << "helicopters fly on after the player's death";
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(KillLevelTest, TheRecordsEnemiesComeInAndTheirFallWinsTheLevel) {
  testing::GameplayLevel g;
  // Dereferencing makes a copy, so the edits below leave the loaded record of level 1 as it was.
  nlohmann::json record = *engine::Resources::loadJson("LevelDetails/lvl1");
  // Pickups and civilians are emptied so that the kills alone decide this level.
  record["PickupPoint"] = nlohmann::json::array();
  record["civillian"] = nlohmann::json::array();
  record["enemies"] = {{{"kind", "robot"}, {"position", {20, 94, 200}}},
                       {{"kind", "copter"}, {"position", {-20, 94, 220}}},
                       {{"kind", "tank"}, {"position", {0, 94, 240}}, {"rotation", {0, 180, 0}}}};
  // Has to be registered before load(19), which looks the record up by this name.
  engine::Resources::registerJson("LevelDetails/lvl19", record);
  g.load(19);
  EXPECT_EQ(Constants::totalEnemies, 1);
  EXPECT_EQ(Constants::totalEnemyCopters, 1);
  EXPECT_EQ(Constants::totalEnemyTanks, 1);
  for (const char* tag : {"EnemyRobot", "enemyCopter", "EnemyTank"}) {
    GameObject* e = GameObject::findWithTag(tag);
    ASSERT_TRUE(e) << tag;
    // Each kind falls by its own route: the robot dies on the next frame from zero health, while
    // the helicopter and tank are reported directly to the kill tally.
    if (std::string(tag) == "EnemyRobot") e->getComponent<HealthManager>()->currentHealth = 0;
    else if (std::string(tag) == "enemyCopter") kills::downCopter(*e);
    else kills::downTank(*e);
    g.world.step();
  }
  EXPECT_TRUE(kills::levelWon());
  // Long enough for the slow motion, in which two seconds of game time last about 6.7.
  g.seconds(8);
  EXPECT_TRUE(g.showing(g.hud->levelComplete));
}

TEST(KillLevelTest, AHeroWhoDoesNotFightBackIsShelledToTheFailedScreen) {
  // The real level 18, the hero put down in the open 25 in front of its tank, and left there.
  testing::GameplayLevel g;
  g.load(18);
  GameObject* hero = GameObject::find("hulk");
  GameObject* tank = GameObject::findWithTag("EnemyTank");
  ASSERT_TRUE(hero && tank);
  auto* health = hero->getComponent<HealthManager>();
  hero->transform().setPosition(tank->transform().position() + Vec3(0, 0, -25));
  // The wait ends as soon as the player dies; 120 seconds is just the limit at which the test
  // gives up.
  ASSERT_TRUE(g.world.stepUntil([&] { return HealthManager::playerDead; }, 120));
  EXPECT_LE(health->currentHealth, 0);
  EXPECT_FALSE(g.showing(g.hud->levelComplete));
  // Three seconds cover the two-second delay between the death and the failed screen.
  ASSERT_TRUE(g.world.stepUntil([&] { return g.showing(g.hud->levelFailed); }, 3));
  EXPECT_EQ(engine::Prefs::getInt("LevelOpen", 0), 0) << "a failed level opens nothing";
}

}  // namespace
}  // namespace game
