// Wrecks and explosions: the wrecks a destroyed car leaves, the parts' push, the debris burst.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"
#include "tests/support/test_world.hpp"
#include "world/car_destruction.hpp"
#include "world/car_wrecks.hpp"
#include "world/cars_movement.hpp"
#include "world/dead_time.hpp"
#include "world/explosion.hpp"
#include "world/explosion_object.hpp"
#include "world/police_car_destroyer.hpp"

namespace game::testing {
namespace {

using engine::GameObject;
using engine::Vec3;

// Each test gets its own world and starts it on an empty scene, because the tests look objects up
// by name.
class WrecksTest : public ::testing::Test {
 protected:
  void SetUp() override { world.loadEmptyScene(); }
  test::TestWorld world;
};

// Runs spawnCarWrecks on each mix of the two car components. The returned count gives the number
// of wrecks, and the search by name proves that they came from the right templates. A car with
// both gives 1 + 1 = 2.
TEST_F(WrecksTest, ADestroyedCarLeavesTheWreckOfEachOfItsCarComponents) {
  struct Case {
    const char* what;
    bool traffic, police;
    int wrecks;
  };
  const Case cases[] = {{"traffic car", true, false, 1},
                        {"police car", false, true, 1},
                        {"police car in the traffic", true, true, 2},
                        {"a car of neither kind", false, false, 0}};
  for (const Case& c : cases) {
    GameObject* car = GameObject::create("Car");
    car->transform().setPositionAndRotation({5, 1, 7}, engine::euler({0, 90, 0}));
    const auto wreck = [](const char* name) { return [name] { return GameObject::create(name); }; };
    if (c.traffic) car->addComponent<CarsMovement>()->wreckedPrefab = wreck("TrafficWreck");
    if (c.police) car->addComponent<PoliceCarDestroyer>()->wreckedPrefab = wreck("PoliceWreck");
    EXPECT_EQ(spawnCarWrecks(*car), c.wrecks) << c.what;
    int found = 0;
    for (const char* name : {"TrafficWreck", "PoliceWreck"})
      if (GameObject* w = GameObject::find(name)) {
        ++found;
        // The car stands off the origin and turned by 90 degrees, so a wreck spawned at a default
        // pose would fail here.
        EXPECT_NEAR(engine::distance(w->transform().position(), Vec3(5, 1, 7)), 0, 1e-4f) << c.what;
        EXPECT_NEAR(w->transform().eulerAngles().y, 90, 1e-3f) << c.what;
        engine::destroy(w);
      }
    EXPECT_EQ(found, c.wrecks) << c.what;
    // The next case searches for the same names, so the car and its wrecks must be gone before it
    // begins.
    engine::destroy(car);
    world.step();
  }
}

// The component is there but its template is empty, which takes spawn's error branch: a log line
// and a count of 0. A car with neither component gives 0 without reaching that branch.
TEST_F(WrecksTest, ACarNamingNoWreckSaysSoAndLeavesNone) {
  GameObject* car = GameObject::create("Car");
  car->addComponent<PoliceCarDestroyer>();
  EXPECT_EQ(spawnCarWrecks(*car), 0);
  EXPECT_TRUE(world.log().contains(engine::LogLevel::Error, "names no wreck"));
}

TEST_F(WrecksTest, EveryPartOfAWreckIsPushedStraightUpOnce) {
  // Without gravity the push is the only source of vertical speed, so the speed after three steps
  // can be compared with the one ten steps later.
  engine::Physics::setGravity({0, 0, 0});
  // The hinge hangs from the door rather than the root, so collecting only direct children would
  // miss it.
  const engine::Template wreck = [] {
    GameObject* root = GameObject::create("Wreck");
    GameObject* door = GameObject::create("Door");
    door->transform().setParent(&root->transform());
    GameObject* hinge = GameObject::create("Hinge");
    hinge->transform().setParent(&door->transform());
    for (GameObject* part : {root, door, hinge}) {
      part->addComponent<engine::BoxCollider>();
      part->addComponent<engine::Rigidbody>()->mass = 1;
    }
    root->addComponent<CarDestruction>();
    return root;
  };
  GameObject* w = engine::instantiate(wreck, {0, 10, 0}, engine::Quat(1, 0, 0, 0));
  auto* parts = w->getComponent<CarDestruction>();
  // The list is filled in awake, before any step has run. The test stops here on a wrong size,
  // since element 0 is read below.
  ASSERT_EQ(parts->CarChildren.size(), 3u);
  world.step(3);
  for (const auto& part : parts->CarChildren) {
    const Vec3 v = part->getComponent<engine::Rigidbody>()->velocity();
    EXPECT_GT(v.y, 0.05f) << part->name();
    EXPECT_NEAR(v.x, 0, 1e-4f);
    EXPECT_NEAR(v.z, 0, 1e-4f);
  }
  const float once = parts->CarChildren[0]->getComponent<engine::Rigidbody>()->velocity().y;
  world.step(10);
  EXPECT_NEAR(parts->CarChildren[0]->getComponent<engine::Rigidbody>()->velocity().y, once, 1e-4f) << "pushed once";
}

// Bursts 300 pieces for each scale setting and compares the extremes of their scales and offsets
// with the ends of the ranges. The widest draw, the y offset, has 30 values, so 300 draws miss a
// given one with a chance of about 4 in 100,000.
TEST_F(WrecksTest, DebrisScatterLeaningUpwardAtTheirScalesAndGoAfterTheirLifetime) {
  struct Case {
    const char* what;
    int scale;
    bool random;
    int lo, hi;  // expected scales; 0 keeps the template's
  };
  // The upper end of the random range is exclusive: 20 gives 1 to 19, and 1 leaves only 1. A fixed
  // 0 is below 1, so the template's 0.5 must survive.
  const Case cases[] = {{"random below 20", 20, true, 1, 19},
                        {"random below 1", 1, true, 1, 1},
                        {"fixed 3", 3, false, 3, 3},
                        {"no scale", 0, false, 0, 0}};
  for (const Case& c : cases) {
    const engine::Template piece = [] {
      GameObject* p = GameObject::create("Piece");
      p->transform().setLocalScale(Vec3(0.5f));
      return p;
    };
    engine::Template burst = [&] {
      GameObject* g = GameObject::create("Burst");
      auto* e = g->addComponent<ExplosionObject>();
      e->Prefab = piece;
      e->Num = 300;
      e->Scale = c.scale;
      e->RandomScale = c.random;
      e->LifeTimeObject = 0.5f;
      return g;
    };
    GameObject* b = engine::instantiate(burst, {10, 20, 30}, engine::Quat(1, 0, 0, 0));
    // The pieces are spawned in start, so a step is needed before they can be found.
    world.step();
    std::vector<GameObject*> pieces;
    for (GameObject* g : GameObject::findGameObjectsWithTag("Untagged"))
      if (g->name() == "Piece") pieces.push_back(g);
    ASSERT_EQ(pieces.size(), 300u) << c.what;
    Vec3 lo(1e9f), hi(-1e9f);
    int smallest = 1000, largest = -1;
    for (GameObject* p : pieces) {
      // The pieces carry no rigid body, so nothing has pushed them and this difference is the
      // offset as drawn.
      const Vec3 off = p->transform().position() - Vec3(10, 20, 30);
      lo = glm::min(lo, off);
      hi = glm::max(hi, off);
      const float s = p->transform().localScale().x;
      const int asInt = c.lo == 0 ? 0 : static_cast<int>(s);
      if (c.lo == 0) {
        EXPECT_FLOAT_EQ(s, 0.5f) << c.what;
      }
      smallest = std::min(smallest, asInt);
      largest = std::max(largest, asInt);
    }
    EXPECT_EQ(smallest, c.lo) << c.what;
    EXPECT_EQ(largest, c.hi) << c.what;
    // Offsets are whole tenths with an exclusive upper end: x and z reach 9 / 10 = 0.9, and y
    // reaches 19 / 10 = 1.9.
    EXPECT_NEAR(lo.x, -1.0f, 1e-4f);
    EXPECT_NEAR(lo.y, -1.0f, 1e-4f);
    EXPECT_NEAR(lo.z, -1.0f, 1e-4f);
    EXPECT_NEAR(hi.x, 0.9f, 1e-4f);
    EXPECT_NEAR(hi.y, 1.9f, 1e-4f) << "the burst leans upward";
    EXPECT_NEAR(hi.z, 0.9f, 1e-4f);
    world.step(40);
    EXPECT_EQ(GameObject::find("Piece"), nullptr) << c.what << ": pieces removed after their lifetime";
    engine::destroy(b);
    world.step();
  }
}

TEST_F(WrecksTest, SoundsAndTimedRemoval) {
  auto* recorder = world.engine().system<engine::AudioSystem>().recorder();
  ASSERT_TRUE(recorder);
  const auto clip = engine::AudioClip::silent("boom", 1);
  engine::Template effect = [&] {
    GameObject* g = GameObject::create("Effect");
    g->addComponent<Explosion>()->Sounds = {clip};
    g->addComponent<DeadTime>()->LifeTime = 1;
    return g;
  };
  const size_t before = recorder->played().size();
  engine::instantiate(effect, {1, 2, 3}, engine::Quat(1, 0, 0, 0));
  // Checked before any step, because the clip plays in awake.
  EXPECT_EQ(recorder->played().size(), before + 1);
  // The two checks bracket the one-second lifetime: present after 55 steps, gone after 65.
  world.step(55);
  EXPECT_NE(GameObject::find("Effect"), nullptr);
  world.step(10);
  EXPECT_EQ(GameObject::find("Effect"), nullptr);
  // No sounds: silence, and nothing else goes wrong.
  GameObject::create("Quiet")->addComponent<Explosion>();
  EXPECT_EQ(recorder->played().size(), before + 1);
}

}  // namespace
}  // namespace game::testing
