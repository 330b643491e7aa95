#include <gtest/gtest.h>

#include <algorithm>

#include "engine/fx/particle_effect.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/ad_mediation.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/vehicle/car_controller.hpp"
#include "level/enemy_ai_ranking.hpp"
#include "tests/level/gameplay_fixture.hpp"

namespace game::testing {
namespace {

using engine::Vec3;

class VehicleRulesTest : public ::testing::Test {
 protected:
  GameplayLevel g;
  void start(int level) {
    g.load(level);
    g.seconds(10.5);  // past "GO!"
  }
  void teleport(const Vec3& p) { g.car->transform().setPosition(p); }
  void hit(const char* tag) {
    engine::GameObject* other = engine::GameObject::findWithTag(tag);
    ASSERT_TRUE(other) << tag;
    engine::Collision c;
    c.gameObject = other;
    c.collider = other->getComponent<engine::Collider>();
    g.race->onCollisionEnter(c);
  }
  bool wrecked() const { return !g.car->transform().find("ChassisJoint(Clone)")->gameObject().activeSelf(); }
  engine::Rigidbody* body() const { return g.car->getComponent<engine::Rigidbody>(); }
  // Sends the car from p at velocity v, upright and facing +z, and lets physics take it.
  void launch(const Vec3& p, const Vec3& v) {
    g.car->transform().setPositionAndRotation(p, engine::identity());
    body()->setVelocity(v);
    body()->setAngularVelocity(Vec3(0, 0, 0));
  }
  // Brings the fly button out the way a level does (the last passenger picked up) and presses it.
  void flyByTheHudsButton() {
    auto* marker = g.spawner->pickupPoint.get();
    ASSERT_TRUE(marker);
    teleport(marker->transform().position());
    ASSERT_TRUE(g.world.stepUntil([&] { return g.showing(g.hud->CarFlyBtn); }, 5));
    ASSERT_TRUE(g.hud->CarFlyBtn->getComponent<engine::Button>()->press());
    ASSERT_TRUE(g.flight->isActiveAndEnabled());
  }
};

// Contacts made by physics, not reported by hand: the car's body rammed into a block, dropped on
// the ground, pushed into a building or a port crane's leg while driving and while flying, and
// driven on its wheels.
TEST_F(VehicleRulesTest, RealContactsCostHealthOrWreckByWhatTheyTouch) {
  struct Case {
    const char* what;
    bool flying;
    Vec3 from, velocity;
    int cost;  // health lost
    bool wreck;
    float zAtMost = 1e9f;  // where it is stopped
  };
  // A block stands at (12.5, 94, -15), 6 long; a building's side faces -x at x = 26 around z = -15;
  // a crane of the sea port stands at (80, 93.5, 995), a leg of it at x = 87, z = 991.
  const Case cases[] = {
      {"rammed into a block", false, {12.5f, 94, -25}, {0, 0, 8}, 1, false},
      {"dropped on the ground", false, {0, 99, 60}, {0, -6, 0}, 1, false},
      {"driven on its wheels", false, {0, 94, 60}, {0, 0, 8}, 0, false},
      {"pushed into a building while driving", false, {22, 94, -15}, {8, 0, 0}, 0, false},
      {"flown into a building", true, {22, 110, -15}, {8, 0, 0}, 0, true},
      {"pushed into a crane's leg while driving", false, {87, 94, 983}, {0, 0, 8}, 0, false, 990},
      {"flown into a crane's leg", true, {87, 110, 983}, {0, 0, 8}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start(1);
    g.world.log().clear();
    if (c.flying) flyByTheHudsButton();
    launch(c.from, c.velocity);
    g.seconds(1.5);
    EXPECT_EQ(g.race->currentHealth, 10 - c.cost);
    EXPECT_NEAR(g.hud->healthBarImg->fillAmount(), (10 - c.cost) / 10.0f, 1e-5f);
    EXPECT_EQ(wrecked(), c.wreck);
    EXPECT_EQ(g.world.log().contains("building collision"), c.wreck);
    EXPECT_LE(g.car->transform().position().z, c.zAtMost);
  }
}

// The flying controls as a finger works them: the HUD's fly button, the lift lever held in the
// band that keeps the last direction, and each arrow or up/down button held for a second.
TEST_F(VehicleRulesTest, TheFlyingControlsButtonsFlyTheVehicle) {
  struct Case {
    const char* button;  // "" holds nothing
    int climb;           // sign of the height change
    float forward;       // distance covered along +z, at least
    float forwardAtMost;
    int turn;  // sign of the change in x of the heading
  };
  // Cruise covers 0.1 a physics step: 5 in a second.
  const Case cases[] = {
      {"", 0, 4.5f, 5.5f, 0},         {"Up", 1, 4.5f, 5.5f, 0},     {"Down", -1, 4.5f, 5.5f, 0},
      {"Forward", 0, 5.5f, 9.0f, 0},  {"Brake", 0, -0.2f, 0.2f, 0}, {"Left", 0, 0.5f, 5.5f, -1},
      {"Right", 0, 0.5f, 5.5f, 1},
  };
  start(1);
  flyByTheHudsButton();
  engine::Transform* controls = g.car->transform().find("FlyingCanvas");
  ASSERT_TRUE(controls && controls->gameObject().activeInHierarchy()) << "the fly button shows the flying controls";
  g.world.step();  // the controls start with the lever at neutral; then the finger moves it
  g.flight->liftControls->setValue(0.4f);
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.button ? c.button : "nothing held");
    launch(Vec3(0, 120, 100), Vec3(0, 0, 0));
    engine::Button* button = nullptr;
    if (*c.button) {
      engine::Transform* t = controls->find(c.button);
      ASSERT_TRUE(t) << c.button;
      button = t->gameObject().getComponent<engine::Button>();
      ASSERT_TRUE(button && button->hold());
    }
    g.seconds(1);
    if (button) button->letGo();
    const Vec3 p = g.car->transform().position();
    const float rise = p.y - 120;
    EXPECT_EQ(rise > 0.05f ? 1 : rise < -0.05f ? -1 : 0, c.climb) << rise;
    EXPECT_GE(p.z - 100, c.forward);
    EXPECT_LE(p.z - 100, c.forwardAtMost);
    const float heading = g.car->transform().forward().x;
    EXPECT_EQ(heading > 0.02f ? 1 : heading < -0.02f ? -1 : 0, c.turn) << heading;
    EXPECT_FALSE(wrecked());
  }
}

TEST_F(VehicleRulesTest, TenHitsFailTheLevelTwoSecondsLater) {
  start(1);
  for (int i = 0; i < 9; ++i) hit(i % 2 ? "block" : "ground");
  EXPECT_EQ(g.race->currentHealth, 1);
  EXPECT_NEAR(g.hud->healthBarImg->fillAmount(), 0.1f, 1e-5f);
  g.seconds(3);
  EXPECT_FALSE(g.showing(g.hud->levelFailed));
  hit("block");
  g.seconds(1.9);
  EXPECT_FALSE(g.showing(g.hud->levelFailed));
  g.seconds(0.2);
  EXPECT_TRUE(g.showing(g.hud->levelFailed));
  EXPECT_TRUE(g.race->isActiveAndEnabled());  // still there to be revived
}

TEST_F(VehicleRulesTest, BuildingsWreckOnlyAFlyingVehicle) {
  start(1);
  hit("buildings");
  EXPECT_FALSE(wrecked());
  EXPECT_EQ(g.race->currentHealth, 10);
  g.ground->drivingMode = false;
  hit("buildings");
  EXPECT_TRUE(wrecked());
  EXPECT_FALSE(g.race->enabled());
  EXPECT_TRUE(g.car->getComponent<engine::Rigidbody>()->isKinematic);
  EXPECT_TRUE(engine::GameObject::find("BurntCar"));
  g.seconds(2.1);
  EXPECT_TRUE(g.showing(g.hud->levelFailed));
  // A wreck is never revived.
  g.hud->RestartGameAfterRewarded();
  EXPECT_FALSE(g.race->enabled());
}

// The level stops at once, and the splash where the vehicle went in plays on over the stopped
// level; the failure (its interstitial, then its panel) waits on real time until the splash has
// risen and fallen, and the level is still stopped under the panel.
TEST_F(VehicleRulesTest, WaterStopsTheLevelAtOnceAndFailsItWhenTheSplashHasPlayed) {
  start(1);
  engine::AdMediation::clearCalls();
  const auto failureAds = [] {
    int n = 0;
    for (const auto& c : engine::AdMediation::calls()) n += c.operation == "showInterstitial" && c.argument == 2;
    return n;
  };
  teleport(Vec3(0, 91.5f, 1050));  // the basin beyond the quay
  g.world.step(2);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_FALSE(g.showing(g.hud->CarKitCanvas));
  g.world.step(30);
  engine::GameObject* splash = engine::GameObject::find("Splash");
  ASSERT_TRUE(splash);
  EXPECT_LT(engine::distance(splash->transform().position(), g.car->transform().position()), 1.0f);
  size_t puffs = 0;
  for (auto* fx : splash->getComponents<engine::ParticleEffect>()) puffs += fx->puffs().size();
  EXPECT_GT(puffs, 20u);
  EXPECT_FALSE(g.showing(g.hud->levelFailed)) << "nothing over the splash yet";
  EXPECT_EQ(failureAds(), 0);
  // The level has ended: neither Esc nor the pause button (or its key) pauses it meanwhile.
  g.world.engine().system<engine::InputSystem>().tapKey(engine::KeyCode::Escape);
  g.world.step();
  g.hud->PauseGame();
  EXPECT_FALSE(g.showing(g.hud->pauseScreen));
  EXPECT_EQ(engine::Time::timeScale(), 0);
  g.world.step(62);  // 1.5 s of real time since the vehicle went in
  EXPECT_TRUE(g.showing(g.hud->levelFailed));
  EXPECT_EQ(failureAds(), 1);
  EXPECT_FALSE(g.showing(g.hud->pauseScreen));
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_FALSE(wrecked()) << "it sank, it did not burn";
}

TEST_F(VehicleRulesTest, LowOutsideTheCityWrecks) {
  struct Case {
    Vec3 at;
    bool wreck;
  };
  // On the land and over the river the city's; over the bank beyond the river, outside it.
  const Case cases[] = {{{0, 94, 30}, false}, {{160, 94, 30}, false}, {{400, 94, 30}, true}};
  for (const auto& c : cases) {
    start(1);
    g.car->getComponent<engine::Rigidbody>()->isKinematic = true;  // hold it where we put it
    teleport(c.at);
    g.world.step(3);
    EXPECT_EQ(g.race->inCityPresmises, !c.wreck) << c.at.x;
    EXPECT_EQ(wrecked(), c.wreck) << c.at.x;
  }
}

TEST_F(VehicleRulesTest, FlyingMeterDrainsAndRefillsOnlyWhenSpent) {
  start(1);
  g.ground->flyingTime = 0.5f;  // two seconds of airtime
  auto* flyBtn = g.ground->flyBtn.get();
  ASSERT_TRUE(flyBtn);
  g.hud->OnFlyBtnPressed();
  auto* body = g.car->getComponent<engine::Rigidbody>();
  body->isKinematic = true;
  teleport(Vec3(0, 110, 30));
  g.seconds(1);
  EXPECT_NEAR(g.ground->flyingTimeBar->fillAmount(), 0.5f, 0.02f);
  EXPECT_FALSE(g.ground->drivingMode);
  EXPECT_FALSE(g.flight->IsOnGround);
  // Landing with time left does not refill.
  teleport(Vec3(0, 94.2f, 30));
  g.seconds(1);
  EXPECT_TRUE(g.ground->drivingMode);
  EXPECT_FALSE(g.flight->enabled());  // landing hands back to driving
  EXPECT_NEAR(g.ground->flyingTimeBar->fillAmount(), 0.5f, 0.02f);
  teleport(Vec3(0, 110, 30));
  g.seconds(1.1);
  EXPECT_TRUE(g.world.log().contains("Flying time over"));
  EXPECT_TRUE(g.ground->flyingTimeOver);
  EXPECT_FALSE(flyBtn->interactable);
  teleport(Vec3(0, 94.2f, 30));
  g.seconds(2.1);
  EXPECT_FLOAT_EQ(g.ground->flyingTimeBar->fillAmount(), 1);
  EXPECT_TRUE(flyBtn->interactable);
  EXPECT_FALSE(g.ground->flyingTimeOver);
}

TEST_F(VehicleRulesTest, RankingWithTwoRivals) {
  start(7);
  auto rivals = engine::findObjectsOfType<EnemyAIRanking>();
  ASSERT_EQ(rivals.size(), 2u);
  for (auto* r : rivals) r->gameObject().getComponent<engine::CarAIController>()->drivingEnabled = false;
  // On the grid one rival starts a length ahead of the player and the other behind.
  g.world.step();
  EXPECT_EQ(g.race->CarsInFront, 1);
  rivals[0]->checkpointCountEnemy = 2;
  rivals[1]->checkpointCountEnemy = 1;
  g.world.step(3);
  EXPECT_EQ(g.race->CarsInFront, 2);
  // Level with one of them: it is still behind on the road, so only the other stays ahead.
  g.race->checkpointCountPlayer = 1;
  g.world.step(3);
  EXPECT_EQ(g.race->CarsInFront, 1);
  g.race->checkpointCountPlayer = 3;
  g.world.step(3);
  EXPECT_EQ(g.race->CarsInFront, 0);
  // Counts stay steady as frames repeat.
  g.world.step(30);
  EXPECT_EQ(g.race->CarsInFront, 0);
}

TEST_F(VehicleRulesTest, ARaceWithNobodyAtTheWheelLogsNoErrorLineAFrame) {
  start(10);
  // Three rivals drive away from the player, who never moves: the player is behind all race.
  auto rivals = engine::findObjectsOfType<EnemyAIRanking>();
  ASSERT_EQ(rivals.size(), 3u);
  ASSERT_TRUE(g.world.stepUntil(
      [&] { return std::all_of(rivals.begin(), rivals.end(), [](auto* r) { return r->checkpointCountEnemy >= 1; }); },
      60));
  g.world.step();
  const int before = g.world.log().count(engine::LogLevel::Error);
  g.world.step(400);
  EXPECT_EQ(g.world.log().count(engine::LogLevel::Error), before) << "error lines grew with the frames";
  EXPECT_EQ(g.race->CarsInFront, 3);
  // Each rival said so once when it got ahead, in the design's words.
  int flags = 0;
  for (const auto& line : g.world.log().lines())
    if (line.level == engine::LogLevel::Error && line.text == "Flag: 1") ++flags;
  EXPECT_EQ(flags, 3);
}

TEST_F(VehicleRulesTest, CheckpointsCountOnlyInOrder) {
  start(7);
  auto* rival = engine::findObjectOfType<EnemyAIRanking>();
  ASSERT_TRUE(rival);
  auto checkpoint = [](int n) {
    return engine::GameObject::find("RankPoint" + std::to_string(n))->getComponent<engine::Collider>();
  };
  rival->onTriggerEnter(*checkpoint(1));
  rival->onTriggerEnter(*checkpoint(3));
  EXPECT_EQ(rival->checkpointCountEnemy, 1);
  EXPECT_EQ(rival->currentWayPoint, 3);
  EXPECT_EQ(rival->nextWayPoint, 2);
  rival->onTriggerEnter(*checkpoint(1));
  EXPECT_EQ(rival->checkpointCountEnemy, 1);
  // The player's passes count by the same rule.
  g.race->onTriggerEnter(*checkpoint(2));
  EXPECT_EQ(g.race->checkpointCountPlayer, 0);
  g.race->onTriggerEnter(*checkpoint(1));
  g.race->onTriggerEnter(*checkpoint(2));
  EXPECT_EQ(g.race->checkpointCountPlayer, 2);
}

TEST_F(VehicleRulesTest, RaceLostToARivalAheadShowsTheFailedPanel) {
  start(7);
  // The player waits at the start while the rival drives its course and passes checkpoints.
  ASSERT_TRUE(g.world.stepUntil([&] { return g.race->CarsInFront == 1; }, 30));
  ASSERT_TRUE(g.world.stepUntil(
      [&] { return engine::findObjectOfType<EnemyAIRanking>()->checkpointCountEnemy >= 1; }, 30));
  teleport(g.spawner->finishPos->transform().position());
  g.world.step(2);
  EXPECT_TRUE(g.race->gameFinished);
  EXPECT_TRUE(g.world.log().contains("LevelFailed"));
  g.seconds(2.1);
  EXPECT_TRUE(g.showing(g.hud->levelFailed));
  EXPECT_FALSE(g.showing(g.hud->levelComplete));
}

TEST_F(VehicleRulesTest, PickupFlowOfTheLastPassenger) {
  start(1);
  auto* marker = g.spawner->pickupPoint.get();
  g.car->getComponent<engine::Rigidbody>()->isKinematic = true;
  teleport(marker->transform().position());
  g.world.step(2);
  EXPECT_EQ(Constants::pickupCount, 1);
  EXPECT_TRUE(g.world.log().contains("All the passengers have been picked up"));
  EXPECT_FALSE(marker->activeSelf());
  EXPECT_TRUE(g.spawner->finishPos->activeSelf());
  EXPECT_FALSE(g.showing(g.hud->CarKitCanvas));
  g.seconds(2.8);
  EXPECT_FALSE(g.showing(g.hud->CarFlyBtn));  // only after the 3-second pause
  g.seconds(0.3);
  EXPECT_TRUE(g.showing(g.hud->CarFlyBtn));
  EXPECT_TRUE(g.showing(g.hud->CarKitCanvas));
}

}  // namespace
}  // namespace game::testing
