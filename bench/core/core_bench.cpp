// Costs of the engine core's hot paths. Searches are run with a fixed number of matching objects
// among a growing crowd of unrelated ones: their cost must stay flat.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/engine.hpp"

using namespace engine;

namespace {
struct Target : Component {};
struct Unrelated : Component {};
struct EmptyUpdate : Component {
  void update() override {}
};
struct Resumer : Component {
  long resumes = 0;
  Routine loop() {
    for (;;) {
      co_await nextFrame();
      ++resumes;
    }
  }
};

std::unique_ptr<Engine> makeEngine() {
  Log::setLevel(LogLevel::Warning);
  EngineConfig config;
  config.dataDir = std::filesystem::temp_directory_path() / "mm-bench-core";
  auto e = std::make_unique<Engine>(config);
  e->addScene("Bench", {});
  e->loadScene(0);
  e->frame(1.0 / 60);
  return e;
}

// 10 targets among N unrelated objects.
void populate(Engine& e, int unrelated) {
  for (int i = 0; i < 10; ++i) {
    GameObject* g = e.createObject("target");
    g->setTag("Finish");
    g->addComponent<Target>();
  }
  for (int i = 0; i < unrelated; ++i) {
    GameObject* g = e.createObject("other");
    g->setTag("buildings");
    g->addComponent<Unrelated>();
  }
}
}  // namespace

static void BM_FindObjectsOfType(benchmark::State& state) {
  auto e = makeEngine();
  populate(*e, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(e->findObjectsOfType<Target>());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindObjectsOfType)->Arg(1000)->Arg(10000)->Arg(100000);

static void BM_FindObjectOfTypeFirst(benchmark::State& state) {
  auto e = makeEngine();
  populate(*e, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(e->findObjectOfType<Target>());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindObjectOfTypeFirst)->Arg(1000)->Arg(10000)->Arg(100000);

static void BM_FindGameObjectsWithTag(benchmark::State& state) {
  auto e = makeEngine();
  populate(*e, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(e->findGameObjectsWithTag("Finish"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindGameObjectsWithTag)->Arg(1000)->Arg(10000)->Arg(100000);

static void BM_FindByName(benchmark::State& state) {
  auto e = makeEngine();
  populate(*e, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(e->find("target"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindByName)->Arg(1000)->Arg(10000)->Arg(100000);

// One frame with 10,000 components that each have an empty update; items = components.
static void BM_FrameWithEmptyUpdates(benchmark::State& state) {
  auto e = makeEngine();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) e->createObject("u")->addComponent<EmptyUpdate>();
  e->frame(1.0 / 60);
  for (auto _ : state) e->frame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithEmptyUpdates)->Arg(10000);

// The same number of components without per-frame work: they should cost nothing per frame.
static void BM_FrameWithoutUpdates(benchmark::State& state) {
  auto e = makeEngine();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) e->createObject("u")->addComponent<Unrelated>();
  e->frame(1.0 / 60);
  for (auto _ : state) e->frame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithoutUpdates)->Arg(10000);

// Routine resumes per frame; items = resumes.
static void BM_RoutineResume(benchmark::State& state) {
  auto e = makeEngine();
  const int n = static_cast<int>(state.range(0));
  std::vector<Resumer*> rs;
  for (int i = 0; i < n; ++i) {
    auto* r = e->createObject("r")->addComponent<Resumer>();
    r->startRoutine(r->loop());
    rs.push_back(r);
  }
  for (auto _ : state) e->frame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RoutineResume)->Arg(1000);

// A per-frame debug line (a number and a flag, as a vehicle reports itself), with the log at info
// (written:0, the text is never built: it must cost next to nothing) and at debug (written:1, to no
// console and no sink: what building its text costs).
static void BM_DebugLine(benchmark::State& state) {
  Log::setConsole(false);
  Log::setLevel(state.range(0) ? LogLevel::Debug : LogLevel::Info);
  float height = 94.5f;
  for (auto _ : state) {
    logDebug(height, " In City Premises: ", height > 90 ? "True" : "False");
    benchmark::DoNotOptimize(height += 0.001f);
  }
  Log::setLevel(LogLevel::Info);
  Log::setConsole(true);
}
BENCHMARK(BM_DebugLine)->ArgName("written")->Arg(0)->Arg(1);

BENCHMARK_MAIN();
