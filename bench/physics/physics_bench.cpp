// Costs of the physics step.
//
// StepVersusBareBullet steps our world and a bare Bullet world holding the same boxes (1,000 or
// 10,000) on the same ground, in the same run, and reports both times and their ratio (ours / bare).
// SceneUnload times the unload of a scene of resting boxes, per body.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "engine/core/engine.hpp"
#include "engine/physics/physics_world.hpp"

using namespace engine;

namespace {

std::unique_ptr<Engine> makeEngine(SceneBuilder builder = {}) {
  Log::setLevel(LogLevel::Warning);
  EngineConfig config;
  config.dataDir = std::filesystem::temp_directory_path() / "mm-bench-physics";
  auto e = std::make_unique<Engine>(config);
  e->addScene("Bench", std::move(builder));
  e->loadScene(0);
  e->frame(1.0 / 60);
  return e;
}

constexpr float kDt = 0.02f;

// Boxes in a square grid 1.5 m apart on a ground wide enough for 10,000 of them.
int columns(int boxes) { return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(boxes)))); }
Vec3 boxPosition(int i, int boxes) {
  const int n = columns(boxes);
  return Vec3((i % n) * 1.5f - n * 0.75f, 0.5f + 0.02f * (i % 7), (i / n) * 1.5f - n * 0.75f);
}

// The same boxes in Bullet's own hello-world shape: default motion states, one shape per box.
struct BareWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape groundShape{btVector3(100, 0.5f, 100)};
  btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
  std::vector<std::unique_ptr<btDefaultMotionState>> motions;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  BareWorld(int boxes, bool neverSleep) {
    world.setGravity(btVector3(0, -9.81f, 0));
    add(&groundShape, 0, btVector3(0, -0.5f, 0), false);
    for (int i = 0; i < boxes; ++i) {
      const Vec3 p = boxPosition(i, boxes);
      add(&boxShape, 1, btVector3(p.x, p.y, p.z), neverSleep);
    }
  }
  ~BareWorld() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  void add(btCollisionShape* shape, float mass, const btVector3& at, bool neverSleep) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    motions.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at)));
    bodies.push_back(std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, motions.back().get(), shape, inertia)));
    if (neverSleep && mass > 0) bodies.back()->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(bodies.back().get());
  }
};

void boxesOnGround(int boxes) {
  GameObject* ground = GameObject::create("Ground");
  ground->transform().setPosition({0, -0.5f, 0});
  ground->addComponent<BoxCollider>()->size = {200, 1, 200};
  for (int i = 0; i < boxes; ++i) {
    GameObject* g = GameObject::create("Box");
    g->transform().setPosition(boxPosition(i, boxes));
    g->addComponent<BoxCollider>();
    g->addComponent<Rigidbody>();
  }
}

// Args: the number of boxes; 0: bodies may fall asleep once settled, 1: they stay awake (the full
// cost of a busy scene).
void StepVersusBareBullet(benchmark::State& state) {
  const int boxes = static_cast<int>(state.range(0));
  const bool neverSleep = state.range(1) != 0;
  auto engine = makeEngine();
  boxesOnGround(boxes);
  PhysicsWorld& ours = engine->system<PhysicsWorld>();
  ours.fixedStep(kDt);
  if (neverSleep)
    for (Rigidbody* rb : findObjectsOfType<Rigidbody>()) rb->nativeBody()->setActivationState(DISABLE_DEACTIVATION);
  BareWorld bare(boxes, neverSleep);
  for (int i = 0; i < 150; ++i) {  // settle both
    ours.fixedStep(kDt);
    bare.world.stepSimulation(kDt, 0, kDt);
  }
  using Clock = std::chrono::steady_clock;
  double oursSeconds = 0, bareSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    ours.fixedStep(kDt);
    const auto t1 = Clock::now();
    bare.world.stepSimulation(kDt, 0, kDt);
    const auto t2 = Clock::now();
    oursSeconds += std::chrono::duration<double>(t1 - t0).count();
    bareSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  int asleep = 0, bareAsleep = 0;
  for (Rigidbody* rb : findObjectsOfType<Rigidbody>()) asleep += rb->isSleeping();
  for (auto& b : bare.bodies) bareAsleep += b->getActivationState() == ISLAND_SLEEPING;
  state.counters["asleep"] = asleep;
  state.counters["bare_asleep"] = bareAsleep;
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_us"] = oursSeconds / n * 1e6;
  state.counters["bare_us"] = bareSeconds / n * 1e6;
  state.counters["ratio"] = bareSeconds > 0 ? oursSeconds / bareSeconds : 0;
}
BENCHMARK(StepVersusBareBullet)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMicrosecond);

// Loading an empty scene over one of resting boxes (touching the ground and, settled, each other's
// neighbours): the unload of every body and collider, per body.
void SceneUnload(benchmark::State& state) {
  const int boxes = static_cast<int>(state.range(0));
  auto engine = makeEngine();
  engine->addScene("Boxes", [boxes](Scene&) { boxesOnGround(boxes); });
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine->loadScene("Boxes");
    for (int i = 0; i < 6; ++i) engine->frame(1.0 / 60);
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    engine->loadScene("Bench");
    engine->frame(1.0 / 60);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["ns_per_body"] = seconds * 1e9 / (static_cast<double>(state.iterations()) * boxes);
}
BENCHMARK(SceneUnload)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
