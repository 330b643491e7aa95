// The staging cameras show the player: the vehicle, the robot or the hero is in front of the
// camera and inside the picture in the opening, where the vehicle stops at a pickup, wherever it
// crosses the finish, and where the robot or the hero delivers.
#include <gtest/gtest.h>

#include "engine/graphics/camera.hpp"
#include "engine/physics/collider.hpp"
#include "level/checkpoint_reached_check.hpp"
#include "tests/level/gameplay_fixture.hpp"

namespace game::testing {
namespace {

void expectInView(const engine::Camera* camera, const engine::Vec3& at) {
  ASSERT_TRUE(camera && camera->isActiveAndEnabled());
  const std::string cameraName = camera->gameObject().name();
  const engine::Vec2 screen{1280, 720};
  const engine::Vec3 p = camera->worldToScreenPoint(at, screen);
  EXPECT_GT(p.z, camera->nearClipPlane) << cameraName;
  EXPECT_GE(p.x, 0) << cameraName;
  EXPECT_LE(p.x, screen.x) << cameraName;
  EXPECT_GE(p.y, 0) << cameraName;
  EXPECT_LE(p.y, screen.y) << cameraName;
}

void expectInView(const char* cameraName, const engine::Vec3& at) {
  engine::GameObject* object = engine::GameObject::find(cameraName);
  ASSERT_TRUE(object) << cameraName;
  expectInView(object->getComponent<engine::Camera>(), at);
}

// The opening's camera shows the player and where the level's task is: the first stop, the
// first finish zone, the marker to reach; a race its grid and a fight the player.
TEST(StagingCameras, TheOpeningShowsThePlayerAndWhereTheTaskIs) {
  for (int level = 1; level <= 20; ++level) {
    SCOPED_TRACE(level);
    GameplayLevel g;
    g.load(level);
    ASSERT_TRUE(g.spawner && g.spawner->levelDef);
    const levelDetails& d = *g.spawner->levelDef;
    engine::Vec3 task = g.spawner->selectedPlayer()->transform().position();
    if (!d.PickupPoint.empty()) task = d.PickupPoint[0].position;
    else if (!d.finishZones.empty()) task = d.finishZones[0].position;
    else if (d.carriesDelivery) task = d.FinishPoint.position;
    engine::GameObject* opening = engine::GameObject::find("MissionDetailsCamera");
    ASSERT_TRUE(opening);
    g.seconds(1);
    expectInView("MissionDetailsCamera", task);
    EXPECT_LT(engine::distance(opening->transform().position(), task), 60) << "the task is in view but far off";
    g.seconds(1.5);
    const engine::Vec3 player = g.spawner->selectedPlayer()->transform().position() + engine::Vec3(0, 1, 0);
    expectInView("MissionDetailsCamera", player);
    EXPECT_LT(engine::distance(opening->transform().position(), player), d.PickupPoint.empty() && d.finishZones.empty() && !d.carriesDelivery ? 60 : 30)
        << "the player is in view but far off";
  }
}

TEST(StagingCameras, EveryVehicleLevelShowsTheVehicleAtItsPickupsAndWhereverItCrossesTheFinish) {
  // Across the finish: in the middle on the road, at the edge of the line, high over it in flight.
  const engine::Vec3 crossings[] = {{0, 0.5f, -2}, {26, 0.5f, -2}, {-26, 0.5f, -2}, {20, 60, -2}};
  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE(level);
    {
      // One crossing a level (the finish is crossed once), every kind of crossing in turn.
      const engine::Vec3& offset = crossings[level % 4];
      GameplayLevel g;
      g.load(level);
      ASSERT_TRUE(g.race && g.spawner && g.spawner->finishPos);
      g.seconds(10.5);
      if (g.showing(g.spawner->pickupPoint)) {
        g.car->transform().setPosition(g.spawner->pickupPoint->transform().position());
        g.race->onTriggerEnter(*g.spawner->pickupPoint->getComponent<engine::Collider>());
        g.seconds(1);
        expectInView("PickupCamera", g.car->transform().position());
      }
      engine::GameObject& finish = *g.spawner->finishPos;
      g.car->transform().setPosition(finish.transform().position() + offset);
      g.race->onTriggerEnter(*finish.getComponent<engine::Collider>());
      g.world.step();
      expectInView("FinishLineCamera", g.car->transform().position());
      EXPECT_GT(engine::GameObject::find("FinishLineCamera")->transform().position().y, g.car->transform().position().y)
          << "the vehicle is seen from above, not from under it against the sky";
    }
  }
}

// The robot and the hero carry their deliveries on foot, as a car or as a helicopter: wherever
// they reach the marker, the view that ends the level shows them there.
TEST(StagingCameras, TheRobotAndTheHeroAreInViewWhereTheyDeliver) {
  int deliveries = 0;
  for (int level = 11; level <= 20; ++level) {
    SCOPED_TRACE(level);
    GameplayLevel g;
    g.load(level);
    ASSERT_TRUE(g.spawner && g.spawner->levelDef && g.spawner->finishPos);
    if (!g.spawner->levelDef->carriesDelivery) continue;
    ++deliveries;
    g.seconds(10.5);
    engine::GameObject& player = *g.spawner->selectedPlayer();
    auto* carry = player.getComponent<CheckpointReachedCheck>();
    ASSERT_TRUE(carry && carry->enabled());
    engine::GameObject& finish = *g.spawner->finishPos;
    player.transform().setPosition(finish.transform().position());
    carry->onTriggerEnter(*finish.getComponent<engine::Collider>());
    g.seconds(1);
    expectInView(engine::Camera::viewing(), player.transform().position() + engine::Vec3(0, 1, 0));
  }
  EXPECT_GE(deliveries, 3);
}

}  // namespace
}  // namespace game::testing
