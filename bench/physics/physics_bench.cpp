// Costs of the physics step.
//
// StepVersusBareBullet steps our world and a bare Bullet world holding the same 1,000 boxes on the
// same ground, in the same run, and reports both times and their ratio (ours / bare).
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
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

constexpr int kBoxes = 1000;
constexpr float kDt = 0.02f;

Vec3 boxPosition(int i) { return Vec3((i % 40) * 1.5f - 30, 0.5f + 0.02f * (i % 7), (i / 40) * 1.5f - 18); }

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

  explicit BareWorld(bool neverSleep) {
    world.setGravity(btVector3(0, -9.81f, 0));
    add(&groundShape, 0, btVector3(0, -0.5f, 0), false);
    for (int i = 0; i < kBoxes; ++i) {
      const Vec3 p = boxPosition(i);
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

// Arg 0: bodies may fall asleep once settled; 1: they stay awake (the full cost of a busy scene).
void StepVersusBareBullet(benchmark::State& state) {
  const bool neverSleep = state.range(0) != 0;
  auto engine = makeEngine();
  GameObject* ground = GameObject::create("Ground");
  ground->transform().setPosition({0, -0.5f, 0});
  ground->addComponent<BoxCollider>()->size = {200, 1, 200};
  for (int i = 0; i < kBoxes; ++i) {
    GameObject* g = GameObject::create("Box");
    g->transform().setPosition(boxPosition(i));
    g->addComponent<BoxCollider>();
    g->addComponent<Rigidbody>();
  }
  PhysicsWorld& ours = engine->system<PhysicsWorld>();
  ours.fixedStep(kDt);
  if (neverSleep)
    for (Rigidbody* rb : findObjectsOfType<Rigidbody>()) rb->nativeBody()->setActivationState(DISABLE_DEACTIVATION);
  BareWorld bare(neverSleep);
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
BENCHMARK(StepVersusBareBullet)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
