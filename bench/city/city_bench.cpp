// A level frame of the "Gameplay" city, headless, with the built-in player driving level 1: the
// city with 200 agents (44 cars on its 11 loops, of which 11 police, 152 pedestrians, 4 joggers),
// and the same city with 2,000 (495 cars, 1,501 pedestrians, 4 joggers), both with their 2
// helicopters. Arg 0:
// as the game plays, the life far from the camera asleep; 1: everyone awake, the whole crowd
// steered every frame. The counters say how many agents a frame steered.
#include <benchmark/benchmark.h>

#include "app/autoplay.hpp"
#include "bench/support/game_run.hpp"
#include "content/city_life.hpp"
#include "content/gameplay_scene.hpp"
#include "engine/core/engine.hpp"
#include "engine/navigation/navigation.hpp"
#include "state/scenes.hpp"
#include "world/life_sleep.hpp"

namespace {

content::city_life::Population population(int agents) {
  content::city_life::Population p;
  p.joggers = 4;
  p.carsPerLoop = agents / (4 * content::city_life::kTrafficLoops);  // about a quarter of them drive
  p.pedestrians = agents - content::city_life::kTrafficLoops * p.carsPerLoop - p.joggers;
  return p;
}

void BM_CityLevelFrame(benchmark::State& state) {
  const int agents = static_cast<int>(state.range(0));
  const bool allAwake = state.range(1) != 0;
  {
    bench::GameRun run("city", 1);
    engine::Engine& engine = run.engine();
    const auto life = population(agents);
    engine.addScene(game::scenes::kGameplay, [life](engine::Scene& s) { content::buildGameplaySceneWith(s, life); });
    app::startAutoplay(engine);
    run.load();
    if (allAwake)
      if (auto* sleep = engine::findObjectOfType<game::LifeSleep>()) sleep->wakeDistance = 1e6f;
    for (int i = 0; i < 600; ++i) engine.frame(1.0 / 60);  // past the count-down: the player drives
    double steered = 0;
    for (auto _ : state) {
      engine.frame(1.0 / 60);
      steered += static_cast<double>(engine.system<engine::NavigationSystem>().agentCount());
    }
    state.counters["agents"] = static_cast<double>(agents);
    state.counters["steered"] = steered / static_cast<double>(state.iterations());
    if (app::autoplayResult(engine) == app::AutoplayResult::Lost) state.SkipWithError("level 1 was lost");
  }
}
BENCHMARK(BM_CityLevelFrame)
    ->ArgsProduct({{200, 2000}, {0, 1}})
    ->ArgNames({"agents", "allAwake"})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();
