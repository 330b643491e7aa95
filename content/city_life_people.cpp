// The people of the "Gameplay" city: pedestrians wandering between the "Waypoints", joggers on
// their rounds of the plazas, police helicopters patrolling overhead, and the environment
// spawner that puts the street furniture down.
#include <string>

#include "content/city_life.hpp"
#include "content/gameplay_parts.hpp"
#include "content/gameplay_scene.hpp"
#include "content/model_looks.hpp"
#include "content/scene_objects.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/animator_controller.hpp"
#include "engine/core/random.hpp"
#include "engine/model/model.hpp"
#include "engine/navigation/navigation.hpp"
#include "engine/physics/collider.hpp"
#include "world/env_initializer.hpp"
#include "world/heli_random_patrol.hpp"
#include "world/life_sleep.hpp"
#include "world/nav_mesh_movement.hpp"
#include "world/random_waypoints.hpp"

namespace content::city_life {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using namespace scene_objects;

namespace {

constexpr float kY = content::kGroundTop;

uint16_t mask(std::initializer_list<const char*> areas) {
  auto& nav = engine::Engine::current().system<engine::NavigationSystem>();
  uint16_t m = 1u << engine::kNavWalkableArea;
  for (const char* a : areas)
    if (const int id = nav.areaFromName(a); id >= 0) m |= static_cast<uint16_t>(1u << id);
  return m;
}

void defineAgents() {
  auto& nav = engine::Engine::current().system<engine::NavigationSystem>();
  engine::NavAgentType person;
  person.name = "Pedestrian";
  person.radius = 0.35f;
  person.height = 1.8f;
  person.speed = game::RandomWaypoints::kWalkSpeed;
  person.acceleration = 4;
  person.angularSpeed = 360;
  person.stoppingDistance = 1;
  // Pavements, open ground and the crossings; never along a road.
  person.filter.areaMask = mask({"OpenGround", "Pavement", "Crossing"});
  nav.defineAgentType(person);
  engine::NavAgentType heli;
  heli.name = "Helicopter";
  heli.radius = 2;
  heli.height = 3;
  heli.speed = 14;
  heli.acceleration = 4;
  heli.angularSpeed = 90;
  heli.baseOffset = 32;
  heli.stoppingDistance = heli.baseOffset + 6;  // arrival is measured from up there
  nav.defineAgentType(heli);
}

// A jogger runs its rounds: the figure's stride, quick; "walk" is what its mover asks for.
engine::AnimatorControllerPtr joggerController() {
  static const engine::AnimatorControllerPtr c = [] {
    auto a = std::make_shared<engine::AnimatorController>();
    a->parameter("walk", engine::AnimatorParameterType::Trigger);
    auto figure = engine::Model::load("figure");
    auto walk = figure ? figure->clip("Walk") : nullptr;
    auto& run = a->state("Run", 1.0f, true);
    run.motion(walk ? std::make_shared<engine::AnimationClip>(*walk) : nullptr);
    run.speed = 1.8f;
    return a;
  }();
  return c;
}

const Color kClothes[] = {{0.8f, 0.3f, 0.3f, 1}, {0.3f, 0.4f, 0.8f, 1}, {0.85f, 0.75f, 0.3f, 1},
                          {0.35f, 0.65f, 0.4f, 1}, {0.6f, 0.35f, 0.7f, 1}, {0.9f, 0.9f, 0.9f, 1}};

GameObject* person(engine::Scene& s, const std::string& name, GameObject* parent, const Vec3& at, Color c) {
  GameObject* g = node(s, name, parent);
  g->transform().setPosition(at);
  g->addComponent<engine::MeshRenderer>(engine::Primitive::Capsule, Vec3(0.6f, 1.75f, 0.6f), c)->center =
      Vec3(0, 0.875f, 0);
  g->addComponent<engine::NavMeshAgent>()->setAgentType("Pedestrian");
  // A person in place of the capsule, in the clothes it was given.
  if (engine::attachModel(*g, "figure")) {
    looks::hidePrimitives(*g);
    looks::recolour(*g, "figure", "Shirt", c);
  }
  return g;
}

// The random points: along both plazas, both pavements of the inner rings and the blocks beyond.
GameObject* waypoints(engine::Scene& s) {
  GameObject* root = node(s, "Waypoints");
  int n = 0;
  const auto add = [&](float x, float z) { node(s, "Waypoint" + std::to_string(++n), root, {x, kY, z}); };
  for (int side = -1; side <= 1; side += 2) {
    for (int i = 0; i < 16; ++i) add(side * (i % 2 ? 23.0f : 17.0f), -60.0f + 66.0f * static_cast<float>(i));
    for (float z = -50; z <= 950; z += 100) add(side * 52.0f, z);
    for (size_t k = 0; k + 1 < std::size(kCrossStreets); ++k) {
      const float mid = (kCrossStreets[k] + kCrossStreets[k + 1]) / 2;
      add(side * 66.0f, mid - 40);
      add(side * 98.0f, mid + 40);
      add(side * 112.0f, mid);
    }
  }
  // Both ends of the avenue's crossings, so people do cross.
  for (const float z : {-37.5f, 772.5f})
    for (int side = -1; side <= 1; side += 2) add(side * 11.0f, z);
  return root;
}

}  // namespace

// Walking, and running once panicked; the agent moves them, so no root motion.
engine::AnimatorControllerPtr pedestrianController() {
  static const engine::AnimatorControllerPtr c = [] {
    auto a = std::make_shared<engine::AnimatorController>();
    a->parameter("isWalking", engine::AnimatorParameterType::Bool);
    a->parameter("isRunning", engine::AnimatorParameterType::Bool);
    // The figure's own walk; running is the same stride, quicker.
    auto figure = engine::Model::load("figure");
    auto walk = figure ? figure->clip("Walk") : nullptr;
    a->state("Walk", 1.0f, true).motion(walk ? std::make_shared<engine::AnimationClip>(*walk) : nullptr);
    auto& run = a->state("Run", 0.7f, true);
    run.motion(walk ? std::make_shared<engine::AnimationClip>(*walk) : nullptr);
    run.speed = 1.6f;
    a->fromAnyState("Run").when("isRunning");
    return a;
  }();
  return c;
}

void buildPeople(engine::Scene& s, const Population& p, game::LifeSleep& sleep) {
  defineAgents();
  GameObject* points = waypoints(s);
  GameObject* crowd = node(s, "Pedestrians");
  const int count = points->transform().childCount();
  for (int i = 0; i < p.pedestrians; ++i) {
    // Start near a point of their own, a step aside so they do not stand in a row.
    const Vec3 at = points->transform().getChild(i % count)->position() +
                    Vec3(static_cast<float>(i % 3) - 1.0f, 0, static_cast<float>(i % 5) - 2.0f);
    GameObject* g = person(s, "Pedestrian" + std::to_string(i + 1), crowd, at, kClothes[i % std::size(kClothes)]);
    g->addComponent<engine::Animator>()->controller = pedestrianController();
    g->addComponent<game::RandomWaypoints>();
    sleep.add(*g);
  }
  // Joggers on rounds of the plazas, steered through their reference points.
  for (int j = 0; j < p.joggers; ++j) {
    const float side = j % 2 ? 1.0f : -1.0f, z0 = 40.0f + 220.0f * static_cast<float>(j / 2);
    GameObject* round = node(s, "JoggingRound" + std::to_string(j + 1));
    const Vec3 stops[] = {{side * 16, kY, z0}, {side * 16, kY, z0 + 160}, {side * 24, kY, z0 + 160}, {side * 24, kY, z0}};
    for (const Vec3& at : stops) node(s, "Stop", round, at);
    GameObject* g = person(s, "Jogger" + std::to_string(j + 1), nullptr, stops[0], Color{0.95f, 0.5f, 0.1f, 1});
    g->getComponent<engine::NavMeshAgent>()->speed = 3.2f;
    g->addComponent<engine::Animator>()->controller = joggerController();
    node(s, "ReferenceMovingPoint", g);
    g->addComponent<game::NavMeshMovement>()->MovingPoints = round;
    sleep.add(*g);
  }
  for (int h = 0; h < p.helicopters; ++h) {
    GameObject* g = node(s, "PoliceHelicopter" + std::to_string(h + 1));
    g->transform().setPosition({h % 2 ? 80.0f : -80.0f, kY + 32, 200.0f + 400.0f * static_cast<float>(h)});
    g->addComponent<engine::MeshRenderer>(engine::Primitive::Box, Vec3(2, 1.8f, 5), Color{0.1f, 0.12f, 0.2f, 1});
    GameObject* rotor = node(s, "Rotor", g, {0, 1.1f, 0});
    rotor->addComponent<engine::MeshRenderer>(engine::Primitive::Box, Vec3(9, 0.08f, 0.4f), Color{0.1f, 0.1f, 0.1f, 1});
    looks::gunship(*g, "police_copter");
    g->addComponent<engine::NavMeshAgent>()->setAgentType("Helicopter");
    g->addComponent<game::heliRandomPatrol>();
    sleep.add(*g);
  }
  GameObject* env = node(s, "Environment");
  env->addComponent<game::EnvInitializer>()->Env = gameplay::streetFurniture;
}

void buildCityLife(engine::Scene& s, engine::GameObject* ground, const Population& p) {
  const Areas areas = defineAreas();
  if (ground)
    if (auto* floor = ground->getComponent<engine::BoxCollider>()) floor->navArea = areas.openGround;
  buildStreets(s, areas);
  auto* sleep = node(s, "CityLife")->addComponent<game::LifeSleep>();
  buildTraffic(s, p, *sleep);
  buildPeople(s, p, *sleep);
}

}  // namespace content::city_life
