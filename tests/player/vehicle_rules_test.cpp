#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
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
};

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

TEST_F(VehicleRulesTest, WaterPausesAndFailsAtOnce) {
  start(1);
  teleport(Vec3(200, 91.5f, 0));
  g.world.step(2);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(g.showing(g.hud->levelFailed));
  EXPECT_FALSE(g.showing(g.hud->CarKitCanvas));
}

TEST_F(VehicleRulesTest, LowOutsideTheCityWrecks) {
  struct Case {
    Vec3 at;
    bool wreck;
  };
  const Case cases[] = {{{0, 94, 30}, false}, {{160, 94, 30}, true}};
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
  start(8);
  auto rivals = engine::findObjectsOfType<EnemyAIRanking>();
  ASSERT_EQ(rivals.size(), 2u);
  for (auto* r : rivals) r->gameObject().getComponent<engine::CarAIController>()->drivingEnabled = false;
  // Both rivals start behind the player: nobody in front.
  g.world.step();
  EXPECT_EQ(g.race->CarsInFront, 0);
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
