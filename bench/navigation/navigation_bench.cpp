// Costs of the crowd and of the nav-mesh bake.
//
// CrowdUpdate reports the cost of one frame per agent (ns_per_agent) for crowds of 100, 1,000 and
// 10,000.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "engine/core/engine.hpp"
#include "engine/navigation/navigation.hpp"
#include "engine/physics/physics.hpp"

using namespace engine;

namespace {

std::unique_ptr<Engine> makeEngine(SceneBuilder builder) {
  Log::setLevel(LogLevel::Warning);
  EngineConfig config;
  config.dataDir = std::filesystem::temp_directory_path() / "mm-bench-navigation";
  auto e = std::make_unique<Engine>(config);
  e->addScene("Bench", std::move(builder));
  e->loadScene(0);
  e->frame(1.0 / 60);
  return e;
}

// Where the crowd stands: square plazas, each with a wall across it, 10 m apart.
struct Layout {
  float side;    // of a plaza
  int across;    // plazas along each side of the grid
  int perPlaza;  // agents in each
  float pitch() const { return side + 10; }
  Vec3 centre(int plaza) const { return Vec3((plaza % across) * pitch(), 0, (plaza / across) * pitch()); }
};

// Arg 1 = 0: plazas of 100 agents, 40 m square, so every agent has the same neighbourhood and
// the same errands whatever the size of the crowd: the cost per agent shows what the crowd's
// size alone adds. Arg 1 = 1: every agent in one 200 m yard, so a bigger crowd is a denser one.
Layout layoutFor(int agents, bool oneYard) {
  if (oneYard) return {200, 1, agents};
  return {40, static_cast<int>(std::ceil(std::sqrt(std::ceil(agents / 100.0)))), 100};
}

SceneBuilder plazas(Layout l) {
  return [l](Scene&) {
    for (int i = 0; i < l.across * l.across; ++i) {
      const Vec3 c = l.centre(i);
      GameObject* ground = GameObject::create("Ground");
      ground->transform().setPosition(c + Vec3(0, -0.5f, 0));
      auto* floor = ground->addComponent<BoxCollider>();
      floor->size = {l.side, 1, l.side};
      floor->walkable = true;
      GameObject* w = GameObject::create("Wall");
      w->transform().setPosition(c + Vec3(4, 1.5f, 0));
      w->addComponent<BoxCollider>()->size = {2, 3, l.side * 0.4f};
    }
  };
}

// One crowd update (a 60 Hz frame) per iteration, with a new errand of 10 to 40 m for one agent in
// a hundred each frame so the planner keeps working. Args: number of agents, layout.
void CrowdUpdate(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const Layout l = layoutFor(count, state.range(1) != 0);
  auto engine = makeEngine(plazas(l));
  NavigationSystem& nav = engine->system<NavigationSystem>();
  std::mt19937 rng(3);
  const float lim = l.side / 2 - 1;
  std::uniform_real_distribution<float> coord(-lim, lim), angle(0, 6.2831853f), reach(10, 40);
  std::vector<NavMeshAgent*> agents;
  std::vector<Vec3> home;
  for (int i = 0; i < count; ++i) {
    home.push_back(l.centre(i / l.perPlaza));
    GameObject* g = GameObject::create("Agent");
    g->transform().setPosition(home.back() + Vec3(coord(rng), 0, coord(rng)));
    agents.push_back(g->addComponent<NavMeshAgent>());
    agents.back()->stoppingDistance = 0.5f;  // as the game's walkers and cars have
  }
  auto errand = [&](size_t i) {
    const Vec3 p = agents[i]->transform().position() - home[i];
    const float t = angle(rng), r = reach(rng);
    agents[i]->setDestination(home[i] + Vec3(std::clamp(p.x + r * std::cos(t), -lim, lim), 0,
                                             std::clamp(p.z + r * std::sin(t), -lim, lim)));
  };
  nav.animate(1.0f / 60);
  for (size_t i = 0; i < agents.size(); ++i) errand(i);
  for (int i = 0; i < 60; ++i) nav.animate(1.0f / 60);
  size_t next = 0;
  for (auto _ : state) {
    nav.animate(1.0f / 60);
    for (int i = 0; i < std::max(1, count / 100); ++i) errand(next++ % agents.size());
  }
  state.counters["agents"] = static_cast<double>(nav.agentCount());
  // Agents still waiting for their full path: the crowd plans a fixed amount each frame.
  int pending = 0;
  for (NavMeshAgent* a : agents) pending += a->pathPending();
  state.counters["pending"] = pending;
  state.counters["ns_per_agent"] = benchmark::Counter(static_cast<double>(count) * 1e-9,
                                                      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(CrowdUpdate)->ArgsProduct({{100, 1000, 10000}, {0, 1}})->Unit(benchmark::kMicrosecond);

// Agents chasing a moving point, as enemies chase the player: every agent is given the point's
// new position every frame. Arg: number of agents (plazas of 100, each with its own point).
void CrowdChase(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const Layout l = layoutFor(count, false);
  auto engine = makeEngine(plazas(l));
  NavigationSystem& nav = engine->system<NavigationSystem>();
  std::mt19937 rng(5);
  const float lim = l.side / 2 - 1;
  std::uniform_real_distribution<float> coord(-lim, lim);
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < count; ++i) {
    GameObject* g = GameObject::create("Chaser");
    g->transform().setPosition(l.centre(i / l.perPlaza) + Vec3(coord(rng), 0, coord(rng)));
    agents.push_back(g->addComponent<NavMeshAgent>());
    agents.back()->stoppingDistance = 2;
  }
  float t = 0;
  for (auto _ : state) {
    t += 1.0f / 60;
    // The point walks a 12 m circle round the plaza's wall at 2 m/s.
    const Vec3 offset(12 * std::cos(t / 6), 0, 12 * std::sin(t / 6));
    for (int i = 0; i < count; ++i) agents[size_t(i)]->destination = l.centre(i / l.perPlaza) + offset;
    nav.animate(1.0f / 60);
  }
  int pending = 0;
  for (NavMeshAgent* a : agents) pending += a->pathPending();
  state.counters["pending"] = pending;
  state.counters["ns_per_agent"] = benchmark::Counter(static_cast<double>(count) * 1e-9,
                                                      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(CrowdChase)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A city: streets 12 m wide between 40 m blocks, each block four buildings, over a 600 m square.
void buildCity(Scene&) {
  GameObject* ground = GameObject::create("Ground");
  ground->transform().setPosition({300, -0.5f, 300});
  auto* floor = ground->addComponent<BoxCollider>();
  floor->size = {600, 1, 600};
  floor->walkable = true;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> tall(8, 60);
  for (float bx = 12; bx + 40 <= 600; bx += 52)
    for (float bz = 12; bz + 40 <= 600; bz += 52)
      for (int q = 0; q < 4; ++q) {
        GameObject* b = GameObject::create("Building");
        const float h = tall(rng);
        b->transform().setPosition({bx + 10 + (q % 2) * 20, h / 2, bz + 10 + (q / 2) * 20});
        b->addComponent<BoxCollider>()->size = {17, h, 17};
      }
}

// The city's bake: Arg 0 = 0 cold on one thread, 1 cold on the bake's own threads, 2 read back
// from the data folder (a new run of the game), 3 reused from memory (a scene loaded again).
void BakeCity(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  auto engine = makeEngine(buildCity);
  NavigationSystem& nav = engine->system<NavigationSystem>();
  nav.settings.bakeThreads = mode == 0 ? 1 : 0;
  nav.bake();
  for (auto _ : state) {
    state.PauseTiming();
    if (mode < 3) NavigationSystem::clearBakeCache();
    if (mode < 2) std::filesystem::remove(nav.cacheFile());
    state.ResumeTiming();
    benchmark::DoNotOptimize(nav.bake());
  }
  if (mode >= 2 && !nav.lastBakeReused()) state.SkipWithError("the bake was not reused");
  state.counters["tiles"] = nav.tileCount();
  state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(BakeCity)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
