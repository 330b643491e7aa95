// Areas and filters, agent types, moving obstacles and a crowd past its first capacity.
#include <gtest/gtest.h>

#include "engine/navigation/navigation.hpp"
#include "engine/physics/physics.hpp"
#include "tests/support/test_world.hpp"

using namespace engine;

namespace {

BoxCollider* slab(const std::string& name, const Vec3& center, const Vec3& size, int area = kNavWalkableArea) {
  GameObject* g = GameObject::create(name);
  g->transform().setPosition({center.x, -0.5f, center.z});
  auto* c = g->addComponent<BoxCollider>();
  c->size = {size.x, 1, size.z};
  c->walkable = true;
  c->navArea = area;
  return c;
}

// A road loop of 4 m lanes around a 16 m square of open ground, open to the south, where a 4 m
// pavement runs straight across the gap between the loop's two ends: from A (-10, -10) to
// B (10, -10) the pavement is 20 m, the road about 60.
struct Town {
  int ground = -1, pavement = -1, road = -1;
};
Town buildTown() {
  auto& nav = Engine::current().system<NavigationSystem>();
  Town t;
  t.ground = nav.defineArea("OpenGround");
  t.pavement = nav.defineArea("Pavement");
  t.road = nav.defineArea("Road");
  slab("RoadWest", {-10, 0, 0}, {4, 0, 24}, t.road);
  slab("RoadEast", {10, 0, 0}, {4, 0, 24}, t.road);
  slab("RoadNorth", {0, 0, 10}, {16, 0, 4}, t.road);
  slab("Pavement", {0, 0, -10}, {16, 0, 4}, t.pavement);
  slab("Ground", {0, 0, -1}, {16, 0, 14}, t.ground);
  return t;
}

const Vec3 kA{-10, 0, -10}, kB{10, 0, -10};

class AreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.engine().addScene("Town", [this](Scene&) { town = buildTown(); });
    world.engine().loadScene("Town");
    world.step(1);
    ASSERT_TRUE(nav().hasMesh());
  }
  NavigationSystem& nav() { return world.engine().system<NavigationSystem>(); }
  // The areas a polyline crosses, sampled every 25 cm.
  uint32_t areasAlong(const std::vector<Vec3>& corners) {
    uint32_t seen = 0;
    for (size_t i = 1; i < corners.size(); ++i)
      for (float t = 0; t <= 1; t += 0.25f / std::max(0.25f, distance(corners[i - 1], corners[i]))) {
        const int a = nav().areaAt(glm::mix(corners[i - 1], corners[i], t) + Vec3(0, 0.2f, 0));
        if (a >= 0) seen |= 1u << a;
      }
    return seen;
  }
  float length(const std::vector<Vec3>& c) {
    float l = 0;
    for (size_t i = 1; i < c.size(); ++i) l += distance(c[i - 1], c[i]);
    return l;
  }
  test::TestWorld world;
  Town town;
};

TEST_F(AreaTest, CostsAndMasksChooseTheAreasAPathUses) {
  EXPECT_EQ(NavMesh::areaFromName("Road"), town.road);
  EXPECT_EQ(NavMesh::areaFromName("Lava"), -1);
  EXPECT_TRUE(world.log().contains(LogLevel::Error, "\"Lava\" is not defined"));
  EXPECT_EQ(nav().areaAt({0, 0, -10}), town.pavement);
  EXPECT_EQ(nav().areaAt({-10, 0, 5}), town.road);

  const uint16_t roadAndPavement = NavQueryFilter::only({town.road, town.pavement}).areaMask;
  struct Case {
    const char* what;
    uint16_t mask;
    float pavementCost;  // 0: the area's own
    bool viaPavement;
  } cases[] = {
      {"everything at cost 1 takes the shortcut", kNavAllAreas, 0, true},
      {"a dear pavement keeps the car on the road", roadAndPavement, 10, false},
      {"a pavement only a little dearer is still the shorter way", roadAndPavement, 2, true},
      {"a car that may only use the road drives round", NavQueryFilter::only({town.road}).areaMask, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavQueryFilter f;
    f.areaMask = c.mask;
    if (c.pavementCost > 0) f.setAreaCost(town.pavement, c.pavementCost);
    std::vector<Vec3> corners;
    ASSERT_TRUE(NavMesh::calculatePath(kA, kB, corners, f));
    const bool pavement = areasAlong(corners) >> town.pavement & 1u;
    EXPECT_EQ(pavement, c.viaPavement);
    if (c.viaPavement) EXPECT_LT(length(corners), 25.0f);
    else EXPECT_GT(length(corners), 45.0f);
  }
  // A cost below 1 would spoil the planner's estimate: refused, the old one stands.
  NavQueryFilter f;
  f.setAreaCost(town.road, 0.5f);
  EXPECT_EQ(f.costs[size_t(town.road)], 0.0f);
  EXPECT_EQ(nav().defineArea("Ice", 0.2f), -1);
  EXPECT_TRUE(world.log().contains(LogLevel::Error, "cost"));
}

TEST_F(AreaTest, ACarDrivesTheRoadAndAPersonKeepsToPavementAndOpenGround) {
  const NavAgentType car{.name = "Car", .radius = 1.0f, .speed = 8, .acceleration = 20, .stoppingDistance = 1,
                         .filter = NavQueryFilter::only({town.road})};
  const NavAgentType person{.name = "Person", .radius = 0.3f, .speed = 3,
                            .filter = NavQueryFilter::only({town.pavement, town.ground})};
  ASSERT_TRUE(nav().defineAgentType(car));
  ASSERT_TRUE(nav().defineAgentType(person));

  struct Case {
    const char* type;
    Vec3 from, to;      // the destination may lie on an area the agent may not use
    Vec3 expectedEnd;
    uint32_t allowed;
  } cases[] = {
      {"Car", kA, kB, kB, 1u << town.road},
      // Sent onto the pavement, the car goes to the nearest road point instead of cutting across.
      {"Car", kA, {-3, 0, -10}, {-8.3f, 0, -10}, 1u << town.road},
      {"Person", {-6, 0, -10}, {0, 0, 0}, {0, 0, 0}, 1u << town.pavement | 1u << town.ground},
      // Sent onto the road, the person stops at the edge of the open ground.
      {"Person", {0, 0, -10}, {0, 0, 10}, {0, 0, 6}, 1u << town.pavement | 1u << town.ground},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " to " + std::to_string(c.to.x) + "," + std::to_string(c.to.z));
    GameObject* g = GameObject::create(c.type);
    g->transform().setPosition(c.from);
    auto* agent = g->addComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->setAgentType(c.type));
    world.step(1);
    ASSERT_TRUE(agent->isOnNavMesh());
    agent->setDestination(c.to);
    uint32_t seen = 0;
    for (int i = 0; i < 60 * 20; ++i) {
      world.step(1);
      const int a = nav().areaAt(g->transform().position() + Vec3(0, 0.2f, 0), 0.5f);
      ASSERT_GE(a, 0) << "off the mesh at frame " << i;
      seen |= 1u << a;
    }
    EXPECT_EQ(seen & ~c.allowed, 0u) << "stepped on an area it may not use";
    EXPECT_LT(distance(g->transform().position() * Vec3(1, 0, 1), c.expectedEnd), 2.0f);
    world.engine().destroy(g);
    world.step(1);
  }
}

// A thin road laid on the ground, as a city lays its streets: where the two surfaces overlap the
// area defined later (the higher id) is the one the mesh keeps.
TEST(NavigationAreaOverlap, TheLaterAreaWinsWhereSurfacesOverlap) {
  for (bool roadFirst : {false, true}) {
    SCOPED_TRACE(roadFirst ? "road defined first" : "ground defined first");
    test::TestWorld world;
    auto& nav = world.engine().system<NavigationSystem>();
    const int road = roadFirst ? nav.defineArea("Road") : -1;
    const int ground = nav.defineArea("OpenGround");
    const int road2 = roadFirst ? road : nav.defineArea("Road");
    world.engine().addScene("Street", [&](Scene&) {
      slab("Ground", {0, 0, 0}, {40, 0, 40}, ground);
      GameObject* g = GameObject::create("Road");
      g->transform().setPosition({0, 0.01f - 0.05f, 0});
      auto* c = g->addComponent<BoxCollider>();
      c->size = {6, 0.1f, 40};
      c->walkable = true;
      c->navArea = road2;
    });
    world.engine().loadScene("Street");
    world.step(1);
    EXPECT_EQ(nav.areaAt({10, 0, 0}), ground);
    EXPECT_EQ(nav.areaAt({0, 0, 0}), roadFirst ? ground : road2);
  }
}

TEST(NavigationAgentTypes, AnAgentTypeGivesItsValuesAndFliesAtItsOffset) {
  test::TestWorld world;
  world.engine().addScene("Yard", [](Scene&) {
    slab("Floor", {0, 0, 0}, {40, 0, 40});
    Engine::current().system<NavigationSystem>().defineAgentType(
        {.name = "Helicopter", .radius = 1.5f, .speed = 6, .acceleration = 12, .baseOffset = 15, .filter = {}});
  });
  world.engine().loadScene("Yard");
  world.step(1);
  GameObject* g = GameObject::create("Heli");
  g->transform().setPosition({-10, 15, -10});
  auto* agent = g->addComponent<NavMeshAgent>();
  EXPECT_FALSE(agent->setAgentType("Blimp"));
  EXPECT_TRUE(world.log().contains(LogLevel::Error, "no agent type \"Blimp\""));
  ASSERT_TRUE(agent->setAgentType("Helicopter"));
  EXPECT_EQ(agent->agentType(), "Helicopter");
  EXPECT_EQ(agent->radius, 1.5f);
  EXPECT_EQ(agent->speed, 6.0f);
  world.step(1);
  EXPECT_NEAR(g->transform().position().y, 15.0f, 0.3f);
  agent->setDestination({10, 0, 10});
  float top = 0;
  for (int i = 0; i < 60 * 8; ++i) {
    world.step(1);
    ASSERT_NEAR(g->transform().position().y, 15.0f, 0.3f) << "frame " << i;
    top = std::max(top, magnitude(agent->velocity()));
  }
  EXPECT_NEAR(g->transform().position().x, 10.0f, 0.5f);
  EXPECT_LE(top, 6.0f + 0.1f) << "the type's speed";
  EXPECT_GT(top, 5.0f);
  EXPECT_FALSE(world.engine().system<NavigationSystem>().defineAgentType(NavAgentType{}));
}

// Fliers (a base offset above their height) share a crowd of their own: they pass over a line of
// people without either side stepping aside, and keep clear of each other.
TEST(NavigationAgentTypes, FliersPassOverWalkersAndAvoidEachOther) {
  test::TestWorld world;
  world.engine().addScene("Yard", [](Scene&) { slab("Floor", {0, 0, 0}, {40, 0, 40}); });
  world.engine().loadScene("Yard");
  world.step(1);
  auto make = [](const char* name, const Vec3& at, float offset) {
    GameObject* g = GameObject::create(name);
    g->transform().setPosition(at + Vec3(0, offset, 0));
    auto* a = g->addComponent<NavMeshAgent>();
    a->baseOffset = offset;
    a->radius = offset > 0 ? 1.5f : 0.4f;
    return a;
  };
  std::vector<NavMeshAgent*> people;
  for (float x = -3; x <= 3; x += 1) people.push_back(make("Person", {x, 0, 0}, 0));
  NavMeshAgent* north = make("Heli", {0, 0, -12}, 15);
  NavMeshAgent* south = make("Heli", {0.5f, 0, 12}, 15);
  world.step(1);
  north->setDestination({0, 0, 12});
  south->setDestination({0.5f, 0, -12});
  std::vector<Vec3> stood;
  for (NavMeshAgent* p : people) stood.push_back(p->transform().position());
  float closest = kInfinity, budge = 0;
  for (int i = 0; i < 60 * 10; ++i) {
    world.step(1);
    closest = std::min(closest, distance(north->transform().position(), south->transform().position()));
    for (size_t k = 0; k < people.size(); ++k) budge = std::max(budge, distance(people[k]->transform().position(), stood[k]));
  }
  EXPECT_LT(budge, 0.05f) << "the people below stood their ground";
  EXPECT_GT(closest, 2.6f) << "the two fliers kept apart";
  EXPECT_NEAR(north->transform().position().z, 12.0f, 1.0f);
  EXPECT_NEAR(south->transform().position().z, -12.0f, 1.0f);
  EXPECT_NEAR(north->transform().position().y, 15.0f, 0.3f);
}

class ObstacleTest : public ::testing::TestWithParam<bool> {};

// An agent crossing a yard while a 4 x 2 m box (a parked car, or one driving across its way)
// stands in its line: it never walks into the box. The parked one is cut out of the mesh once it
// has stood still, and mended when it drives off.
TEST_P(ObstacleTest, AgentsSteerAroundAnObstacle) {
  const bool moving = GetParam();
  test::TestWorld world;
  world.engine().addScene("Yard", [](Scene&) { slab("Floor", {0, 0, 0}, {40, 0, 40}); });
  world.engine().loadScene("Yard");
  world.step(1);
  GameObject* wreck = GameObject::create("Wreck");
  wreck->transform().setPosition({moving ? -12.0f : 0.0f, 0.75f, 0});
  auto* obstacle = wreck->addComponent<NavMeshObstacle>();
  obstacle->size = {4, 1.5f, 2};
  GameObject* g = GameObject::create("Walker");
  g->transform().setPosition({0, 0, -12});
  auto* agent = g->addComponent<NavMeshAgent>();
  agent->radius = 0.4f;
  agent->speed = 3;
  world.step(1);
  EXPECT_EQ(obstacle->circleCount(), 2);
  EXPECT_FALSE(obstacle->isCarved());
  agent->setDestination({0, 0, 12});
  float nearest = kInfinity;
  for (int i = 0; i < 60 * 12; ++i) {
    // The moving one drives across at 3 m/s; the parked one only rocks on its springs.
    if (moving) wreck->transform().setPosition(wreck->transform().position() + Vec3(3.0f / 60, 0, 0));
    else wreck->transform().setPosition({i % 2 ? 0.03f : 0.0f, 0.75f, 0});
    world.step(1);
    // The agent's distance outside the box's footprint, less its own radius.
    const Vec3 d = glm::abs(g->transform().position() - wreck->transform().position());
    const float gap = magnitude(glm::max(Vec3(d.x - 2, 0, d.z - 1), Vec3(0))) - agent->radius;
    nearest = std::min(nearest, gap);
    ASSERT_GT(gap, -0.15f) << "walked into the box at frame " << i;
  }
  EXPECT_LT(nearest, 1.5f) << "the box was in its way";
  EXPECT_NEAR(g->transform().position().z, 12.0f, 0.5f);
  std::vector<Vec3> corners;
  ASSERT_TRUE(NavMesh::calculatePath({0, 0, -12}, {0, 0, 12}, corners));
  if (moving) {
    EXPECT_FALSE(obstacle->isCarved());
    EXPECT_EQ(corners.size(), 2u) << "a moving obstacle is not cut out";
  } else {
    EXPECT_TRUE(obstacle->isCarved());
    EXPECT_EQ(obstacle->circleCount(), 0);
    EXPECT_GE(corners.size(), 3u) << "paths go round the parked box";
    wreck->transform().setPosition({15, 0.75f, 15});  // driven off
    world.step(2);
    EXPECT_FALSE(obstacle->isCarved());
    EXPECT_EQ(obstacle->circleCount(), 2);
    ASSERT_TRUE(NavMesh::calculatePath({0, 0, -12}, {0, 0, 12}, corners));
    EXPECT_EQ(corners.size(), 2u) << "the mesh is mended where it stood";
  }
  // Gone, it no longer counts.
  obstacle->setEnabled(false);
  EXPECT_EQ(obstacle->circleCount(), 0);
}
INSTANTIATE_TEST_SUITE_P(StandingAndMoving, ObstacleTest, ::testing::Bool());

TEST(NavigationCrowd, GrowsPastItsFirstCapacityAndKeepsEveryErrand) {
  test::TestWorld world;
  world.engine().addScene("Square", [](Scene&) { slab("Floor", {0, 0, 15}, {120, 0, 150}); });
  world.engine().loadScene("Square");
  world.step(1);
  auto& nav = world.engine().system<NavigationSystem>();
  std::vector<NavMeshAgent*> agents;
  auto add = [&](float x, float z) {
    GameObject* g = GameObject::create("Agent");
    g->transform().setPosition({x, 0, z});
    agents.push_back(g->addComponent<NavMeshAgent>());
  };
  // A row in the open north, sent 8 m on before the crowd fills up in the south.
  for (int i = 0; i < 40; ++i) add(-57.0f + i * 2.9f, 62);
  world.step(1);
  for (NavMeshAgent* a : agents) a->setDestination(a->transform().position() + Vec3(0, 0, 8));
  world.step(1);
  GameObject* crate = GameObject::create("Crate");
  crate->transform().setPosition({0, 0.5f, 80});
  auto* obstacle = crate->addComponent<NavMeshObstacle>();
  obstacle->size = {3, 1, 1};
  obstacle->carve = false;
  for (int i = 40; i < 1600; ++i) add(-57.0f + (i % 40) * 2.9f, -57.0f + (i / 40 - 1) * 2.9f);
  world.step(1);
  EXPECT_EQ(obstacle->circleCount(), 3) << "obstacles come through the growth too";
  EXPECT_GE(nav.crowdCapacity(), 1600);
  EXPECT_TRUE(world.log().contains("grown to"));
  EXPECT_FALSE(world.log().contains(LogLevel::Error, "crowd full"));
  int placed = 0;
  for (NavMeshAgent* a : agents) placed += a->isOnNavMesh();
  EXPECT_EQ(placed, 1600);
  world.step(60 * 4);
  // The northern row was on its way before the crowd grew; it got there.
  for (int i = 0; i < 40; ++i) EXPECT_NEAR(agents[size_t(i)]->transform().position().z, 70.0f, 0.5f) << i;
}

}  // namespace
