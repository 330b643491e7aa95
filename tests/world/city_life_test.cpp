// Traffic, pedestrians, patrols and route walkers, each driven through the frame loop. The test
// scenes have no walkable floor, so agents stay where they are put and a test places them.
#include <gtest/gtest.h>

#include <set>

#include "combat/enemy_ai.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/animator_controller.hpp"
#include "engine/navigation/navigation.hpp"
#include "level/level_spawner.hpp"
#include "state/constants.hpp"
#include "tests/support/test_world.hpp"
#include "world/cars_movement.hpp"
#include "world/heli_random_patrol.hpp"
#include "world/nav_mesh_movement.hpp"
#include "world/police_lights.hpp"
#include "world/random_waypoints.hpp"

namespace game::testing {
namespace {

using engine::GameObject;
using engine::Vec3;

// Gives each test an active empty scene and helpers that place objects by hand. Nothing moves an
// agent here, so arriving at a point means a test has set the object's position there.
class CityLifeTest : public ::testing::Test {
 protected:
  void SetUp() override { world.loadEmptyScene(); }
  // The parent is set before the position, so the object ends up at `at` whatever taking a parent
  // does to its old place.
  GameObject* point(const std::string& name, GameObject* parent, const Vec3& at) {
    GameObject* g = GameObject::create(name);
    if (parent) g->transform().setParent(&parent->transform());
    g->transform().setPosition(at);
    return g;
  }
  // A "Waypoints" object with a point at each position.
  GameObject* waypoints(const std::vector<Vec3>& at) {
    GameObject* root = point("Waypoints", nullptr, {0, 0, 0});
    for (size_t i = 0; i < at.size(); ++i) point("P" + std::to_string(i), root, at[i]);
    return root;
  }
  engine::NavMeshAgent* agentAt(GameObject* g, const Vec3& at, float stoppingDistance) {
    g->transform().setPosition(at);
    auto* a = g->addComponent<engine::NavMeshAgent>();
    a->stoppingDistance = stoppingDistance;
    return a;
  }
  // gtest builds a new fixture for each test, so the world is new too, and its constructor and
  // destructor reset the process-wide statics. That matters for flags shared by a whole class,
  // such as NavMeshMovement::canMove.
  test::TestWorld world;
};

TEST_F(CityLifeTest, ARouteIsThePathObjectThenItsDescendantsDepthFirstLooped) {
  struct Case {
    const char* what;
    std::vector<int> parents;  // per extra point, the index of its parent (0 = the path object)
    std::vector<std::string> route;
  };
  // The second case tells the orders apart. Parents {0, 1, 0} put A under Path, B under A and C
  // under Path: depth first gives Path, A, B, C, where breadth first would give Path, A, C, B.
  const Case cases[] = {
      {"two children", {0, 0}, {"Path", "A", "B"}},
      {"a child with its own child", {0, 1, 0}, {"Path", "A", "B", "C"}},
      {"just the path object", {}, {"Path"}},
  };
  for (const Case& c : cases) {
    std::vector<GameObject*> nodes{point("Path", nullptr, {0, 0, 0})};
    // A parent is looked up among the nodes made so far, so an index in `parents` must name an
    // earlier point. The points stand 10 apart along z, which keeps them distinct when the car is
    // put on each.
    for (size_t i = 0; i < c.parents.size(); ++i)
      nodes.push_back(point(std::string(1, static_cast<char>('A' + i)), nodes[static_cast<size_t>(c.parents[i])],
                            {0, 0, 10.0f * static_cast<float>(i + 1)}));
    GameObject* car = nullptr;
    CarsMovement* traffic = nullptr;
    {
      // The route depends on PathNo, which can only be set once the component exists. The names
      // are read right after this scope closes, with no frame between, so the assignment has to
      // stay inside it.
      engine::Engine::Construction wiring(world.engine());
      car = GameObject::create("Car");
      car->transform().setPosition({100, 0, 0});
      car->addComponent<engine::NavMeshAgent>();
      traffic = car->addComponent<CarsMovement>();
      traffic->PathNo = nodes[0];
    }
    std::vector<std::string> names;
    for (const auto& t : traffic->waypointTransforms) names.push_back(t->name());
    EXPECT_EQ(names, c.route) << c.what;
    // Driving it: standing on each point in turn advances, and after the last comes the first.
    for (size_t lap = 0; lap < 2 * c.route.size(); ++lap) {
      // `lap` counts single steps, not rounds. With three points, steps 0 to 5 expect 0, 1, 2, 0,
      // 1, 2, so the wrap is seen and then a full second round; a route of one point stays at 0.
      const size_t at = lap % c.route.size();
      EXPECT_EQ(traffic->currentWaypoint, static_cast<int>(at)) << c.what << " step " << lap;
      car->transform().setPosition(traffic->waypointTransforms[at]->transform().position());
      world.step();
    }
    engine::destroy(car);
    engine::destroy(nodes[0]);
    // A frame runs after the destroys, before the next case builds objects with the same names.
    world.step();
  }
}

// The car stands on the z axis at 1.5, 2.0 and 2.5 from the first point, with a stopping distance
// of 2. The first two go on to point 1 and the last keeps point 0, so the comparison includes
// equality. 2.0 is exact in a float, which keeps the middle case free of rounding.
TEST_F(CityLifeTest, ACarExactlyAtTheStoppingDistanceAdvances) {
  GameObject* path = point("Path", nullptr, {0, 0, 0});
  point("Next", path, {0, 0, 50});
  struct Case {
    float distance;
    int after;
  };
  for (const Case c : {Case{1.5f, 1}, Case{2.0f, 1}, Case{2.5f, 0}}) {
    GameObject* car = nullptr;
    CarsMovement* traffic = nullptr;
    {
      engine::Engine::Construction wiring(world.engine());
      car = GameObject::create("Car");
      agentAt(car, {0, 0, -c.distance}, 2.0f);
      traffic = car->addComponent<CarsMovement>();
      traffic->PathNo = path;
    }
    world.step();
    EXPECT_EQ(traffic->currentWaypoint, c.after) << "at " << c.distance;
    // The index alone is not enough: the agent must also have been sent to the point the index
    // names, either the one it still approaches or the new one.
    EXPECT_EQ(car->getComponent<engine::NavMeshAgent>()->destination, traffic->waypointTransforms[c.after]->transform().position());
    engine::destroy(car);
    world.step();
  }
}

// PathNo is left unset, so no construction scope is needed. Five frames run so that a path given
// later than the first frame would be noticed too.
TEST_F(CityLifeTest, ACarWithoutARouteStandsStillWithAnErrorLine) {
  GameObject* car = GameObject::create("Car");
  auto* agent = agentAt(car, {3, 0, 3}, 1.0f);
  auto* traffic = car->addComponent<CarsMovement>();
  world.step(5);
  EXPECT_TRUE(world.log().contains(engine::LogLevel::Error, "no route"));
  EXPECT_TRUE(traffic->waypointTransforms.empty());
  EXPECT_FALSE(agent->hasPath());
}

// The light bar flashes red then blue, each lit half a period, whatever holds the named lamps
// (a model's pieces deep under the car); a bar without them stays dark and says so.
TEST_F(CityLifeTest, APoliceLightBarFlashesRedThenBlueAndABarWithoutLampsSaysSo) {
  GameObject* car = GameObject::create("PoliceCar");
  GameObject* look = point("Look", car, {0, 1, 0});
  const auto lamp = [&](const char* name, engine::Color c) {
    GameObject* g = point(name, look, {0, 0, 0});
    return g->addComponent<engine::MeshRenderer>(engine::Primitive::Box, Vec3(0.4f), c);
  };
  auto* red = lamp(PoliceLights::kRed, {1, 0, 0, 1});
  auto* blue = lamp(PoliceLights::kBlue, {0, 0, 1, 1});
  auto* lights = car->addComponent<PoliceLights>();
  lights->period = 1.0f;
  // Lit means any emission at all. The base colour is left out of it and compared separately at
  // the end, since flashing must not repaint the lamp.
  const auto lit = [](const engine::MeshRenderer* r) { return r->emission.r + r->emission.g + r->emission.b > 0; };
  // One frame before the loop, so that `frame` equals the number of frames already run when the
  // lamps are read.
  world.step();
  // 60 frames a second: red for frames 0..29 of each second, blue for 30..59.
  for (int frame = 1; frame <= 120; world.step(), ++frame) {
    if (frame % 30 == 0) continue;  // a turn's edge, where the clock's rounding decides
    const bool redTurn = frame % 60 < 30;
    EXPECT_EQ(lit(red), redTurn) << "frame " << frame;
    EXPECT_EQ(lit(blue), !redTurn) << "frame " << frame;
    // Stops at the first wrong frame, as a shifted rhythm would otherwise report nearly every
    // frame that follows.
    if (HasFailure()) break;
  }
  EXPECT_EQ(red->color, (engine::Color{1, 0, 0, 1})) << "lit, in its own colour";
  // Has to come before the bare bar is made, because that one logs an error on purpose.
  EXPECT_EQ(world.log().count(engine::LogLevel::Error), 0);

  GameObject* bare = GameObject::create("PoliceCar");
  bare->addComponent<PoliceLights>();
  world.step(3);
  EXPECT_TRUE(world.log().contains(engine::LogLevel::Error, "no \"LightBarRed\" lamp"));
}

// Adds what a pedestrian's panic depends on: a level spawner carrying the threshold, here 8, and
// an object tagged "Player" at the origin. The player is a bare object that tests move to bring it
// near or take it away.
class PedestrianTest : public CityLifeTest {
 protected:
  static constexpr float kPanic = 8.0f;
  void SetUp() override {
    CityLifeTest::SetUp();
    state::select({.mission = 1, .level = 1});
    auto* s = GameObject::create("LevelSpawner")->addComponent<levelSpawner>();
    s->civillianPanicThreshold = kPanic;
    player = point("Vehicle", nullptr, {0, 0, 0});
    player->setTag("Player");
  }
  // A pedestrian with its walking animation on, as the city's are built.
  RandomWaypoints* pedestrian(const Vec3& at) {
    // The controller declares the two flags, so it is assigned before isWalking is set. Its one
    // state has no transitions: the tests read the flags, not the state. RandomWaypoints goes on
    // last, when the agent and the animator it works with are already there.
    auto c = std::make_shared<engine::AnimatorController>();
    c->parameter("isWalking", engine::AnimatorParameterType::Bool);
    c->parameter("isRunning", engine::AnimatorParameterType::Bool);
    c->state("Walk", 1.0f, true);
    GameObject* g = GameObject::create("Pedestrian");
    agentAt(g, at, 0.5f)->speed = RandomWaypoints::kWalkSpeed;
    g->addComponent<engine::Animator>()->controller = c;
    g->getComponent<engine::Animator>()->setBool("isWalking", true);
    return g->addComponent<RandomWaypoints>();
  }
  GameObject* player = nullptr;
};

// With the player at the origin the cases stand at 7.5, 8 and 8.5, so the threshold itself counts
// as too close. The waypoints are over 100 away, which keeps arrivals out of the test. Once the
// player is gone, isPaniced falls back but the speed and both animation flags stay as the panic
// left them; the third pedestrian walks throughout.
TEST_F(PedestrianTest, ThePlayerAtThePanicDistanceOrCloserMakesAPedestrianRunForGood) {
  waypoints({{100, 0, 100}, {-100, 0, 100}});
  struct Case {
    float distance;
    bool panics;
  };
  for (const Case c : {Case{kPanic - 0.5f, true}, Case{kPanic, true}, Case{kPanic + 0.5f, false}}) {
    RandomWaypoints* p = pedestrian({c.distance, 0, 0});
    world.step();
    EXPECT_EQ(p->isPaniced, c.panics) << "at " << c.distance;
    EXPECT_EQ(p->agent->speed, c.panics ? RandomWaypoints::kRunSpeed : RandomWaypoints::kWalkSpeed);
    EXPECT_EQ(p->anim->getBool("isRunning"), c.panics);
    EXPECT_EQ(p->anim->getBool("isWalking"), !c.panics);
    // The player drives off: no longer panicked, but it keeps running from point to point.
    player->transform().setPosition({0, 0, 500});
    world.step(3);
    EXPECT_FALSE(p->isPaniced);
    EXPECT_EQ(p->agent->speed, c.panics ? RandomWaypoints::kRunSpeed : RandomWaypoints::kWalkSpeed);
    EXPECT_EQ(p->anim->getBool("isRunning"), c.panics);
    player->transform().setPosition({0, 0, 0});
    engine::destroy(&p->gameObject());
    world.step();
  }
}

TEST_F(PedestrianTest, TheNextRandomPointMayBeTheOneJustReached) {
  // Both points where the pedestrian stands: it arrives every step and draws again.
  waypoints({{50, 0, 50}, {50, 0, 50}});
  RandomWaypoints* p = pedestrian({50, 0, 50});
  std::vector<int> drawn;
  for (int i = 0; i < 60; ++i) {
    // Recorded before the step, so the first entry is the index from before any frame has run.
    drawn.push_back(p->currentWaypoint);
    world.step();
  }
  int repeats = 0;
  for (size_t i = 1; i < drawn.size(); ++i) repeats += drawn[i] == drawn[i - 1];
  // 60 entries make 59 neighbouring pairs. A draw that left out the current point would give no
  // repeats after the first arrival, and one that never changed would give 59; two equally likely
  // points give about 30, far from both limits.
  EXPECT_GT(repeats, 5) << "a draw may give the point just reached";
  EXPECT_LT(repeats, 55) << "and may give the other";
  EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()), (std::set<int>{0, 1}));
}

// All ten points share one place, so the destination is known whichever is drawn, while the index
// still shows whether a new draw took place. Unlike a plain pedestrian, a robot with an EnemyAI
// drops back to walking as soon as the player is far away.
TEST_F(PedestrianTest, APatrollingRobotWalksItsPointsUntilItsControllerIsAlert) {
  waypoints(std::vector<Vec3>(10, Vec3(100, 0, 100)));
  RandomWaypoints* robot = pedestrian({60, 0, 0});
  auto* enemy = robot->gameObject().addComponent<EnemyAI>();
  enemy->followThreshold = 0;  // its own sensing kept out of the way: the test raises the alert
  enemy->setEnabled(false);
  // Near the player it runs, as a pedestrian would; farther off it walks again at once.
  player->transform().setPosition({60, 0, 5});
  world.step();
  EXPECT_TRUE(robot->isPaniced);
  EXPECT_EQ(robot->agent->speed, RandomWaypoints::kRunSpeed);
  player->transform().setPosition({0, 0, -500});
  world.step();
  EXPECT_EQ(robot->agent->speed, RandomWaypoints::kWalkSpeed);
  EXPECT_TRUE(robot->anim->getBool("isWalking"));
  EXPECT_FALSE(robot->anim->getBool("isRunning"));
  EXPECT_EQ(robot->agent->destination, Vec3(100, 0, 100));
  // Alert: the waypoints no longer steer it, whatever the controller does with its agent.
  enemy->isAlert = true;
  // A place that is no waypoint stands in for the controller's own target, so any steering by the
  // waypoints would overwrite it visibly.
  robot->agent->destination = Vec3(7, 0, 7);
  robot->currentWaypoint = 1;
  // Standing on the shared point would normally count as an arrival and cause a draw. Over five
  // frames, with ten points to choose from, the index would hardly stay at 1 by chance.
  robot->transform().setPosition({100, 0, 100});
  world.step(5);
  EXPECT_EQ(robot->agent->destination, Vec3(7, 0, 7));
  EXPECT_EQ(robot->currentWaypoint, 1) << "no new point drawn";
}

TEST_F(PedestrianTest, WithoutWaypointsPedestriansAndPatrolsStandStillWithAnErrorLine) {
  // The missing object has to come first: the empty "Waypoints" made for the second pass stays in
  // the scene.
  for (const bool haveObject : {false, true}) {
    if (haveObject) waypoints({});
    // The count below is exact, so the lines of the previous pass must be gone.
    world.log().clear();
    RandomWaypoints* p = pedestrian({20, 0, 0});
    GameObject* heli = GameObject::create("Patrol");
    auto* heliAgent = agentAt(heli, {30, 0, 0}, 1.0f);
    auto* patrol = heli->addComponent<heliRandomPatrol>();
    world.step(30);
    EXPECT_TRUE(p->waypoints.empty());
    EXPECT_TRUE(patrol->waypoints.empty());
    EXPECT_TRUE(patrol->isPatroling);
    EXPECT_FALSE(p->agent->hasPath());
    EXPECT_FALSE(heliAgent->hasPath());
    // Two errors after 30 frames means one from the pedestrian and one from the patrol, each
    // logged once and not again every frame.
    EXPECT_EQ(world.log().count(engine::LogLevel::Error), 2) << (haveObject ? "empty" : "missing") << " \"Waypoints\"";
    EXPECT_TRUE(world.log().contains(engine::LogLevel::Error, haveObject ? "has no points" : "no \"Waypoints\""));
    engine::destroy(&p->gameObject());
    engine::destroy(heli);
    world.step();
  }
}

// All three points lie where the robot stands, so it keeps arriving and drawing. Over 40 frames,
// missing one of three equally likely points is next to impossible. Walk can be reached from Idle
// only through the "walk" trigger, so ending in it shows that the patrol fired the trigger.
TEST_F(CityLifeTest, APatrolPicksAnotherRandomPointOnArrivalAndTriggersItsWalk) {
  waypoints({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  auto c = std::make_shared<engine::AnimatorController>();
  c->parameter("walk", engine::AnimatorParameterType::Trigger);
  c->state("Idle", 1.0f, true);
  c->state("Walk", 1.0f, true);
  c->fromAnyState("Walk").when("walk");
  GameObject* robot = GameObject::create("Robot");
  agentAt(robot, {0, 0, 0}, 1.0f);
  auto* anim = robot->addComponent<engine::Animator>();
  anim->controller = c;
  auto* patrol = robot->addComponent<heliRandomPatrol>();
  std::set<int> seen;
  for (int i = 0; i < 40; ++i) {
    world.step();
    seen.insert(patrol->currentWp);
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(anim->currentStateName(), "Walk");
}

// The pause is called on one walker and the resume on the other, which shows that canMove belongs
// to the class and not to a single walker. Each walker has its own route, at x 0 and x 10, with
// stops at z 20, 40 and 60.
TEST_F(CityLifeTest, PausingOneRouteWalkerStopsEveryWalkerUntilOneResumes) {
  std::vector<NavMeshMovement*> walkers;
  for (int w = 0; w < 2; ++w) {
    GameObject* route = point("Route" + std::to_string(w), nullptr, {0, 0, 0});
    for (int i = 0; i < 3; ++i) point("Stop" + std::to_string(i), route, {10.0f * w, 0, 20.0f * (i + 1)});
    // Lives until the end of this pass of the loop, so MovingPoints and the child reference point
    // are in place before the walker is complete.
    engine::Engine::Construction wiring(world.engine());
    GameObject* g = GameObject::create("Walker");
    g->transform().setPosition({10.0f * w, 0, 0});
    point("ReferenceMovingPoint", g, {10.0f * w, 0, 0});
    g->addComponent<engine::NavMeshAgent>();
    auto* m = g->addComponent<NavMeshMovement>();
    m->MovingPoints = route;
    walkers.push_back(m);
  }
  world.step();
  for (NavMeshMovement* m : walkers)
    EXPECT_EQ(m->agentDestination->transform().position(), m->targertArray[0]->transform().position());
  walkers[0]->PauseMovement();
  EXPECT_FALSE(NavMeshMovement::canMove);
  // The walkers reach their first stop (carrying their reference points, their children, along);
  // paused, the points are not moved on to the next stop.
  std::vector<Vec3> carried;
  for (NavMeshMovement* m : walkers) {
    m->transform().setPosition(m->targertArray[0]->transform().position());
    carried.push_back(m->agentDestination->transform().position());
  }
  world.step(2);
  for (size_t i = 0; i < walkers.size(); ++i) {
    // Only stop 0 has been given out so far and the count stands at 1: it holds the index of the
    // next stop to give, not of the one being walked to.
    EXPECT_EQ(walkers[i]->pointCount, 1);
    EXPECT_EQ(walkers[i]->agentDestination->transform().position(), carried[i]);
  }
  walkers[1]->ResumeMovement();
  world.step();
  for (NavMeshMovement* m : walkers)
    EXPECT_EQ(m->agentDestination->transform().position(), m->targertArray[1]->transform().position());
  // At the last stop the chain starts over.
  for (NavMeshMovement* m : walkers) m->transform().setPosition(m->targertArray[2]->transform().position());
  // 2 is the last index of three stops, so the next frame has to bring the count to 0 and not to
  // 3, which would lie past the end of targertArray.
  walkers[0]->pointCount = 2;
  world.step();
  EXPECT_EQ(walkers[0]->pointCount, 0);
}

}  // namespace
}  // namespace game::testing
