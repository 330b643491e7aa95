// Nav mesh baked by Recast from the scene's colliders, agents moved by Detour's crowd.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "engine/navigation/navigation.hpp"
#include "engine/physics/physics.hpp"
#include "engine/platform/application.hpp"
#include "tests/support/test_world.hpp"

using namespace engine;

namespace {

BoxCollider* block(const std::string& name, const Vec3& center, const Vec3& size, bool walkable) {
  GameObject* g = GameObject::create(name);
  g->transform().setPosition(center);
  auto* c = g->addComponent<BoxCollider>();
  c->size = size;
  c->walkable = walkable;
  return c;
}

// A 40 x 40 floor with its top at y = 0, and a wall across the middle from x = -8 to 8.
void buildCourtyard(Scene&) {
  block("Floor", {0, -0.5f, 0}, {40, 1, 40}, true);
  block("Wall", {0, 1.5f, 0}, {16, 3, 1}, false);
}

class NavigationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.engine().addScene("Courtyard", buildCourtyard);
    world.engine().loadScene("Courtyard");
    world.step(1);
  }
  NavMeshAgent* agentAt(const Vec3& p) {
    GameObject* g = GameObject::create("Agent");
    g->transform().setPosition(p);
    return g->addComponent<NavMeshAgent>();
  }
  test::TestWorld world;
};

TEST_F(NavigationTest, TheMeshIsBakedAtLoadAroundTheObstacles) {
  auto& nav = world.engine().system<NavigationSystem>();
  ASSERT_TRUE(nav.hasMesh());
  EXPECT_TRUE(world.log().contains("Nav mesh baked"));
  Vec3 hit;
  EXPECT_TRUE(NavMesh::samplePosition({5, 0.3f, 5}, hit, 1.0f));
  EXPECT_NEAR(hit.y, 0.0f, 0.25f);
  EXPECT_FALSE(NavMesh::samplePosition({0, 3, 0}, hit, 1.0f)) << "the wall's top is not walkable";
  std::vector<Vec3> corners;
  ASSERT_TRUE(NavMesh::calculatePath({0, 0, -5}, {0, 0, 5}, corners));
  ASSERT_GE(corners.size(), 3u) << "the path bends around the wall";
  for (const Vec3& c : corners) EXPECT_TRUE(std::fabs(c.x) > 8.0f || std::fabs(c.z) > 0.5f);
}

TEST_F(NavigationTest, ASceneLoadedAgainReusesItsBakeAndChangedGeometryBakesAnew) {
  ASSERT_TRUE(world.engine().system<NavigationSystem>().hasMesh());
  world.log().clear();
  world.engine().loadScene("Courtyard");
  world.step(1);
  EXPECT_TRUE(world.log().contains("reused"));
  world.log().clear();
  GameObject::find("Wall")->transform().setPosition({0, 1.5f, 8});
  auto& nav = world.engine().system<NavigationSystem>();
  ASSERT_TRUE(nav.bake());
  EXPECT_FALSE(world.log().contains("reused"));
  std::vector<Vec3> corners;
  ASSERT_TRUE(NavMesh::calculatePath({0, 0, -5}, {0, 0, 5}, corners));
  EXPECT_EQ(corners.size(), 2u) << "the wall moved out of the way: a straight path";
}

TEST_F(NavigationTest, TheBakeIsKeptInTheCacheFolderPerGeometryAndADamagedCopyIsBakedAgain) {
  auto& nav = world.engine().system<NavigationSystem>();
  // A bake an earlier version left in the data folder: only a copy of a cache, it goes.
  const auto oldFolder = world.dataDir() / "navmesh";
  std::filesystem::create_directories(oldFolder);
  std::ofstream(oldFolder / "Courtyard-0123456789abcdef.navmesh") << "an old bake";
  NavigationSystem::clearBakeCache();
  ASSERT_TRUE(nav.bake());
  EXPECT_FALSE(std::filesystem::exists(oldFolder)) << "the data folder keeps no bakes";
  const std::filesystem::path file = nav.cacheFile();
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file.parent_path().parent_path(), Application::cachePath());
  EXPECT_NE(Application::cachePath(), world.dataDir());
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
  auto bytes = [&](const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  auto write = [&](const std::string& b) { std::ofstream(file, std::ios::binary | std::ios::trunc) << b; };
  auto bakeFresh = [&] {  // as a new run of the game would: nothing in memory
    NavigationSystem::clearBakeCache();
    world.log().clear();
    EXPECT_TRUE(nav.bake());
    std::vector<Vec3> corners;
    EXPECT_TRUE(NavMesh::calculatePath({0, 0, -5}, {0, 0, 5}, corners));
    return corners.size();
  };
  const std::string good = bytes(file);
  EXPECT_GE(bakeFresh(), 3u);
  EXPECT_TRUE(nav.lastBakeReused());
  EXPECT_TRUE(world.log().contains("read back from the cache folder"));

  struct Case {
    const char* what;
    std::string content;
  } cases[] = {
      {"truncated", good.substr(0, good.size() / 2)},
      {"a byte flipped", [&] {
         std::string b = good;
         b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x40);
         return b;
       }()},
      {"foreign", "not a nav mesh at all"},
      {"empty", ""},
      {"bytes appended", good + "xyz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write(c.content);
    EXPECT_GE(bakeFresh(), 3u);
    EXPECT_FALSE(nav.lastBakeReused());
    EXPECT_TRUE(world.log().contains(LogLevel::Error, "refused"));
    EXPECT_EQ(bytes(file), good) << "written again whole";
  }

  // Other geometry: baked anew and kept in a file of its own. That sound file put under the first
  // one's name is refused; baked again as before, the first is read back.
  Transform& wall = GameObject::find("Wall")->transform();
  wall.setPosition({0, 1.5f, 8});
  EXPECT_EQ(bakeFresh(), 2u);
  EXPECT_FALSE(nav.lastBakeReused());
  EXPECT_FALSE(world.log().contains(LogLevel::Error, "refused"));
  EXPECT_NE(nav.cacheFile(), file);
  EXPECT_TRUE(std::filesystem::exists(nav.cacheFile()));
  const std::string moved = bytes(nav.cacheFile());
  wall.setPosition({0, 1.5f, 0});
  write(moved);
  EXPECT_GE(bakeFresh(), 3u);
  EXPECT_FALSE(nav.lastBakeReused());
  EXPECT_TRUE(world.log().contains(LogLevel::Error, "made for other geometry"));
  EXPECT_GE(bakeFresh(), 3u);
  EXPECT_TRUE(nav.lastBakeReused());
  EXPECT_EQ(nav.cacheFile(), file);
  // Only the scene's four most recently used bakes stay.
  for (float z : {-4.0f, -6.0f, -8.0f, -10.0f}) {
    wall.setPosition({0, 1.5f, z});
    bakeFresh();
  }
  int kept = 0;
  for (const auto& e : std::filesystem::directory_iterator(file.parent_path())) kept += e.path().extension() == ".navmesh";
  EXPECT_EQ(kept, 4);
  EXPECT_FALSE(std::filesystem::exists(file)) << "the oldest went";
}

TEST_F(NavigationTest, AnAgentWalksAroundAWallAndStopsWithinItsStoppingDistance) {
  NavMeshAgent* agent = agentAt({0, 0, -5});
  agent->stoppingDistance = 1.0f;
  agent->speed = 4;
  world.step(1);
  const Vec3 goal(0, 0, 5);
  ASSERT_TRUE(agent->setDestination(goal));
  world.step(1);
  EXPECT_GT(agent->remainingDistance(), 14.0f);

  float travelled = 0;
  Vec3 last = agent->transform().position();
  for (int i = 0; i < 60 * 15; ++i) {
    world.step(1);
    const Vec3 now = agent->transform().position();
    travelled += distance(now, last);
    last = now;
    EXPECT_FALSE(std::fabs(now.x) < 8.0f && std::fabs(now.z) < 0.5f) << "walked through the wall at frame " << i;
  }
  // A broken destination is refused and the errand stands.
  EXPECT_FALSE(agent->setDestination({std::numeric_limits<float>::quiet_NaN(), 0, 0}));
  EXPECT_TRUE(world.log().contains(LogLevel::Error, "destination refused"));
  world.step(10);
  const Vec3 end = agent->transform().position();
  EXPECT_LE(distance(end, goal), 1.0f + 0.05f);
  EXPECT_GT(distance(end, goal), 0.1f) << "it stopped short, not at the point itself";
  EXPECT_GT(travelled, 1.4f * distance(Vec3(0, 0, -5), goal));
  EXPECT_LT(magnitude(agent->velocity()), 0.05f);
  EXPECT_LE(agent->remainingDistance(), 1.05f);
}

// An enemy given the player's position every frame, the player walking round the far end of
// the wall: it follows along the mesh, round the wall, and catches up.
TEST_F(NavigationTest, AnAgentSentToAMovingPointEveryFrameFollowsItRoundTheWall) {
  NavMeshAgent* agent = agentAt({0, 0, -5});
  agent->speed = 5;
  agent->acceleration = 20;
  world.step(1);
  Vec3 player(-12, 0, -5);
  float worst = 0;
  for (int i = 0; i < 60 * 12; ++i) {
    // Along the wall's south side, round its west end, then back east along its north side.
    const float t = i / 60.0f;
    if (t < 3) player = Vec3(-4 * t, 0, -5) + Vec3(0, 0, 0);
    else if (t < 5) player = Vec3(-12, 0, -5 + 5 * (t - 3));
    else player = Vec3(-12 + 2.5f * (t - 5), 0, 5);
    agent->destination = player;
    world.step(1);
    const Vec3 at = agent->transform().position();
    ASSERT_FALSE(std::fabs(at.x) < 8.0f && std::fabs(at.z) < 0.5f) << "walked through the wall at frame " << i;
    if (t > 8) worst = std::max(worst, distance(at * Vec3(1, 0, 1), player));
  }
  EXPECT_LT(worst, 1.0f) << "it keeps up with a walker slower than itself";
}

// Game code that turns an agent's object every frame (an enemy facing the player) does not move
// it: the agent keeps its path and its speed. Moving the object is a teleport.
TEST_F(NavigationTest, TurningTheObjectKeepsTheErrandAndMovingItTeleports) {
  NavMeshAgent* agent = agentAt({-15, 0, 10});
  agent->speed = 4;
  agent->updateRotation = false;
  world.step(1);
  agent->setDestination({15, 0, 10});
  float top = 0;
  for (int i = 0; i < 60 * 3; ++i) {
    agent->transform().setRotation(glm::angleAxis(glm::radians(float(i)), Vec3(0, 1, 0)));
    world.step(1);
    top = std::max(top, magnitude(agent->velocity()));
  }
  EXPECT_GT(top, 3.9f) << "it got up to speed";
  EXPECT_GT(agent->transform().position().x, -15.0f + 8.0f);
  agent->transform().setPosition({0, 0, -10});
  world.step(1);
  EXPECT_LT(distance(agent->transform().position() * Vec3(1, 0, 1), Vec3(0, 0, -10)), 0.3f);
  world.step(60 * 12);
  EXPECT_NEAR(agent->transform().position().x, 15.0f, 0.3f) << "and went on from there";
}

TEST_F(NavigationTest, ABaseOffsetKeepsTheObjectThatHighAboveTheMesh) {
  NavMeshAgent* heli = agentAt({-10, 20, -10});
  heli->baseOffset = 20;
  world.step(1);
  EXPECT_NEAR(heli->transform().position().y, 20.0f, 0.3f);
  heli->destination = Vec3(10, 0, 10);  // written as a field, as game code does
  for (int i = 0; i < 60 * 10; ++i) {
    world.step(1);
    ASSERT_NEAR(heli->transform().position().y, 20.0f, 0.3f) << "frame " << i;
    if (i == 120) {
      // Under way, it has turned to face the way it moves.
      const Vec3 v = heli->velocity() * Vec3(1, 0, 1);
      ASSERT_GT(magnitude(v), 1.0f);
      EXPECT_GT(glm::dot(heli->transform().forward(), normalized(v)), 0.95f);
    }
  }
  const Vec3 p = heli->transform().position();
  EXPECT_NEAR(p.x, 10.0f, 0.3f);
  EXPECT_NEAR(p.z, 10.0f, 0.3f);
}

TEST_F(NavigationTest, ADestinationOffTheMeshSendsTheAgentToTheNearestPointOnIt) {
  NavMeshAgent* agent = agentAt({0, 0, 10});
  agent->speed = 8;
  agent->acceleration = 20;
  world.step(1);
  EXPECT_TRUE(agent->setDestination({100, 0, 10}));
  world.step(60 * 6);
  const Vec3 p = agent->transform().position();
  EXPECT_GT(p.x, 18.0f);
  EXPECT_LT(p.x, 20.0f);
  EXPECT_NEAR(p.z, 10.0f, 0.3f);
}

TEST_F(NavigationTest, AStoppedAgentHoldsItsPlaceAndGoesOnWhenReleased) {
  NavMeshAgent* agent = agentAt({-15, 0, 10});
  world.step(1);
  agent->setDestination({15, 0, 10});
  world.step(60);
  agent->isStopped = true;
  world.step(60);  // time to brake
  const Vec3 held = agent->transform().position();
  world.step(60);
  EXPECT_LT(distance(agent->transform().position(), held), 0.01f);
  agent->isStopped = false;
  world.step(60);
  EXPECT_GT(agent->transform().position().x, held.x + 1.0f);

  // Switched off it stays put; back on, it carries on to the same destination.
  agent->setEnabled(false);
  const Vec3 parked = agent->transform().position();
  world.step(60);
  EXPECT_EQ(agent->transform().position(), parked);
  agent->setEnabled(true);
  world.step(60 * 12);
  EXPECT_NEAR(agent->transform().position().x, 15.0f, 0.3f);

  // A destination written while it is off, or before it first wakes, is where it goes.
  agent->setEnabled(false);
  agent->destination = Vec3(15, 0, -10);
  agent->setEnabled(true);
  GameObject* late = GameObject::create("Late");
  late->setActive(false);
  late->transform().setPosition({-15, 0, -10});
  auto* second = late->addComponent<NavMeshAgent>();
  second->destination = Vec3(-15, 0, 15);
  late->setActive(true);
  NavMeshAgent* idle = agentAt({5, 0, 5});  // never given a destination
  world.step(60 * 12);
  EXPECT_NEAR(agent->transform().position().z, -10.0f, 0.3f);
  EXPECT_NEAR(second->transform().position().z, 15.0f, 0.3f);
  EXPECT_LT(distance(idle->transform().position() * Vec3(1, 0, 1), Vec3(5, 0, 5)), 0.05f) << "it stays where it was put";
}

TEST(NavigationWithoutFloor, AgentsOffAnyMeshAreReportedAndLeftStanding) {
  test::TestWorld world;
  world.loadEmptyScene();
  GameObject* g = GameObject::create("Lost");
  g->transform().setPosition({3, 0, 3});
  auto* agent = g->addComponent<NavMeshAgent>();
  world.step(10);
  EXPECT_TRUE(world.log().contains("no nav mesh baked"));
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->setDestination({0, 0, 0}));
  world.step(10);
  EXPECT_EQ(g->transform().position(), Vec3(3, 0, 3));
}

}  // namespace
