// Cost of a frame with vehicles under way on a plain ground: one bike riding circles and one
// helicopter flying a loop, then the same with a car added, for comparison with the wheels the
// car already had.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/physics/physics.hpp"
#include "engine/vehicle/bike_controller.hpp"
#include "engine/vehicle/helicopter_controller.hpp"

using namespace engine;

namespace {

std::unique_ptr<Engine> makeEngine() {
  Log::setLevel(LogLevel::Warning);
  EngineConfig config;
  config.dataDir = std::filesystem::temp_directory_path() / "mm-bench-vehicle";
  auto e = std::make_unique<Engine>(config);
  e->addScene("Bench", [](Scene&) {
    GameObject* g = GameObject::create("Ground");
    g->transform().setPosition({0, -0.5f, 0});
    g->addComponent<BoxCollider>()->size = {1000, 1, 1000};
  });
  e->loadScene(0);
  e->frame(1.0 / 60);
  return e;
}

GameObject* bodyObject(const char* name, const Vec3& at, const Vec3& size, float mass) {
  GameObject* g = GameObject::create(name);
  g->transform().setPosition(at);
  auto* box = g->addComponent<BoxCollider>();
  box->size = size;
  box->center = {0, size.y / 2 + 0.3f, 0};
  g->addComponent<Rigidbody>()->mass = mass;
  return g;
}

// Arg: with a car as well (1) or not (0).
void FrameWithBikeAndHelicopter(benchmark::State& state) {
  auto engine = makeEngine();
  auto* bike = bodyObject("Bike", {0, 0.3f, 0}, {0.4f, 0.7f, 1.8f}, 220)->addComponent<BikeController>();
  auto* heli = bodyObject("Heli", {30, 25, 0}, {2, 1.6f, 5}, 1500)->addComponent<HelicopterController>();
  if (state.range(0) != 0) {
    auto* car = bodyObject("Car", {-30, 0.3f, 0}, {1.8f, 0.8f, 4.2f}, 1200)->addComponent<CarController>();
    car->throttle = 0.5f;
    car->steering = 0.4f;
  }
  bike->throttle = 0.6f;
  bike->steering = 0.3f;
  heli->pitch = 0.7f;
  heli->yaw = 0.3f;
  for (int i = 0; i < 120; ++i) engine->frame(1.0 / 60);  // under way
  for (auto _ : state) engine->frame(1.0 / 60);
  state.counters["bike_kmh"] = bike->speed();
  state.counters["heli_kmh"] = heli->speed();
  state.counters["bike_roll"] = bike->rollAngle();
}
BENCHMARK(FrameWithBikeAndHelicopter)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
