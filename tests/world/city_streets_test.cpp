// The "Gameplay" city's life as the levels have it: traffic keeps to the roads, people to the
// pavements, open ground and crossings, and running into traffic is what the level makes it.
#include <gtest/gtest.h>

#include "engine/core/resources.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/navigation/navigation.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "tests/level/gameplay_fixture.hpp"
#include "world/cars_movement.hpp"
#include "world/car_wrecks.hpp"
#include "world/heli_random_patrol.hpp"
#include "world/life_sleep.hpp"
#include "world/nav_mesh_movement.hpp"
#include "world/police_car_destroyer.hpp"
#include "world/random_waypoints.hpp"

namespace game::testing {
namespace {

class CityStreetsTest : public ::testing::Test {
 protected:
  engine::NavigationSystem& nav() { return g.world.engine().system<engine::NavigationSystem>(); }
  // Standing on one of the areas (within the mesh's 30 cm grain at an area's border), and allowed
  // there by its own filter.
  template <class... Area>
  bool onItsAreas(const engine::NavMeshAgent& a, Area... areas) {
    for (const int area : {areas...}) {
      engine::NavQueryFilter only;
      only.areaMask = static_cast<uint16_t>(1u << area);
      engine::Vec3 hit;
      if (a.filter.allows(area) && nav().samplePosition(a.transform().position(), hit, 0.35f, only) &&
          glm::distance(glm::vec2(hit.x, hit.z), glm::vec2(a.transform().position().x, a.transform().position().z)) < 0.35f)
        return true;
    }
    return false;
  }
  GameplayLevel g;
};

TEST_F(CityStreetsTest, TrafficDrivesTheRoadsAndPeopleWalkBesideThemThroughoutALevel) {
  g.load(1);
  // The whole city, not only what is near the camera.
  auto* sleep = engine::findObjectOfType<LifeSleep>();
  ASSERT_TRUE(sleep);
  sleep->wakeDistance = 1e6f;
  sleep->check();
  const auto cars = engine::findObjectsOfType<CarsMovement>();
  const auto people = engine::findObjectsOfType<RandomWaypoints>();
  ASSERT_GE(cars.size(), 40u);
  ASSERT_GE(people.size(), 60u);
  EXPECT_GE(engine::findObjectsOfType<PoliceCarDestroyer>().size(), 8u);
  EXPECT_FALSE(engine::findObjectsOfType<heliRandomPatrol>().empty());
  EXPECT_FALSE(engine::findObjectsOfType<NavMeshMovement>().empty());
  const int road = engine::NavMesh::areaFromName("Road"), crossing = engine::NavMesh::areaFromName("Crossing");
  const int pavement = engine::NavMesh::areaFromName("Pavement"), ground = engine::NavMesh::areaFromName("OpenGround");
  std::vector<engine::Vec3> start;
  for (CarsMovement* c : cars) start.push_back(c->transform().position());
  int carSamples = 0, personSamples = 0;
  for (int second = 0; second < 40; ++second) {
    g.seconds(1);
    for (CarsMovement* c : cars) {
      EXPECT_TRUE(onItsAreas(*c->agent, road, crossing)) << c->name() << " at " << c->transform().position().x
                                                         << ", " << c->transform().position().z;
      ++carSamples;
    }
    for (RandomWaypoints* p : people) {
      EXPECT_TRUE(onItsAreas(*p->agent, pavement, ground, crossing))
          << p->name() << " at " << p->transform().position().x << ", " << p->transform().position().z;
      ++personSamples;
    }
    if (HasFailure()) break;
  }
  EXPECT_GT(carSamples + personSamples, 0);
  // Every car got somewhere, and kept going round its loop.
  int moved = 0, advanced = 0;
  for (size_t i = 0; i < cars.size(); ++i) {
    moved += engine::distance(cars[i]->transform().position(), start[i]) > 20;
    advanced += cars[i]->currentWaypoint != 0;
  }
  EXPECT_EQ(moved, static_cast<int>(cars.size()));
  EXPECT_GT(advanced, static_cast<int>(cars.size()) / 2);
}

TEST_F(CityStreetsTest, LifeFarFromTheCameraStandsStillAndCarriesOnWhenTheCameraComesNear) {
  g.load(1);
  g.seconds(3);
  auto* sleep = engine::findObjectOfType<LifeSleep>();
  ASSERT_TRUE(sleep);
  const engine::Camera* camera = engine::Camera::viewing();
  ASSERT_TRUE(camera);
  const auto cars = engine::findObjectsOfType<CarsMovement>();
  std::vector<engine::Vec3> before;
  std::vector<bool> wasAsleep;
  for (CarsMovement* c : cars) {
    before.push_back(c->transform().position());
    wasAsleep.push_back(sleep->asleep(c->gameObject()));
  }
  g.seconds(2);
  const engine::Vec3 eye = camera->transform().position();
  int asleep = 0, awake = 0;
  std::vector<CarsMovement*> sleepers;
  for (size_t i = 0; i < cars.size(); ++i) {
    const bool now = sleep->asleep(cars[i]->gameObject());
    if (now != wasAsleep[i]) continue;  // crossed the edge meanwhile
    const float d = engine::distance(eye, cars[i]->transform().position());
    const float moved = engine::distance(before[i], cars[i]->transform().position());
    if (now) {
      ++asleep;
      sleepers.push_back(cars[i]);
      EXPECT_GT(d, sleep->wakeDistance) << cars[i]->name();
      EXPECT_EQ(moved, 0) << cars[i]->name() << " drove on asleep";
    } else {
      ++awake;
      EXPECT_LE(d, sleep->wakeDistance + sleep->margin + 30) << cars[i]->name() << " awake out of sight";
      EXPECT_GT(moved, 1) << cars[i]->name() << " stood still awake";
    }
  }
  // Level 1 starts at the south end: the north of the city sleeps, the nearby blocks drive.
  EXPECT_GT(asleep, static_cast<int>(cars.size()) / 2);
  EXPECT_GT(awake, 3);
  EXPECT_GE(sleep->asleepCount(), asleep);
  // In reach again, the sleepers carry on round their loops from where they stood.
  sleep->wakeDistance = 1e6f;
  std::vector<engine::Vec3> stood;
  for (CarsMovement* c : sleepers) stood.push_back(c->transform().position());
  g.seconds(3);
  for (size_t i = 0; i < sleepers.size(); ++i) {
    EXPECT_FALSE(sleep->asleep(sleepers[i]->gameObject()));
    EXPECT_GT(engine::distance(stood[i], sleepers[i]->transform().position()), 5) << sleepers[i]->name();
  }
}

TEST_F(CityStreetsTest, InAVehicleLevelRunningIntoTrafficIsAHit) {
  g.load(1);
  auto* car = engine::findObjectOfType<CarsMovement>();
  ASSERT_TRUE(car);
  EXPECT_EQ(car->gameObject().tag(), "block");
  // Running into it costs the vehicle a hit, as any block does.
  engine::Collision c;
  c.gameObject = &car->gameObject();
  c.collider = car->getComponent<engine::Collider>();
  g.race->onCollisionEnter(c);
  EXPECT_EQ(g.race->currentHealth, 9);
}

TEST_F(CityStreetsTest, WhereTheHeroWalksTrafficCanBeWreckedAndAPoliceCarLeavesBothWrecks) {
  // Level 1's course with the hero on foot.
  auto record = engine::Resources::loadJson(levelDetails::resourceName(1));
  ASSERT_TRUE(record);
  (*record)["hero"] = "hulk";
  const int level = 16;
  engine::Resources::registerJson(levelDetails::resourceName(level), *record);
  g.load(level);
  auto* police = engine::findObjectOfType<PoliceCarDestroyer>();
  ASSERT_TRUE(police);
  EXPECT_EQ(police->gameObject().tag(), "EnemyCar") << "level " << level;
  EXPECT_EQ(engine::findObjectOfType<CarsMovement>()->gameObject().tag(), "EnemyCar");
  EXPECT_EQ(spawnCarWrecks(police->gameObject()), 2);
  g.seconds(0.1);
  EXPECT_TRUE(engine::GameObject::find("TrafficCarWreck"));
  EXPECT_TRUE(engine::GameObject::find("PoliceCarWreck"));
}

}  // namespace
}  // namespace game::testing
