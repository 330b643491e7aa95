// Level 1 of the "Gameplay" scene, headless, with the built-in player at the wheel: how long the
// scene takes to load, how many frames a second the level runs with its rivals, and the peak
// memory of the run.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "app/autoplay.hpp"
#include "bench/support/game_run.hpp"
#include "combat/bullet_script.hpp"
#include "combat/enemy_ai.hpp"
#include "combat/enemy_copter_ai.hpp"
#include "combat/enemy_tank_ai.hpp"
#include "engine/core/engine.hpp"
#include "engine/navigation/navigation.hpp"
#include "engine/physics/physics_world.hpp"

namespace {

using Run = bench::GameRun;

long peakKilobytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// Scene build and activation: one frame that loads "Gameplay".
void BM_GameplaySceneLoad(benchmark::State& state) {
  Run run("level", 1);
  for (auto _ : state) run.load();
  state.counters["peak_kB"] = static_cast<double>(peakKilobytes());
}
BENCHMARK(BM_GameplaySceneLoad)->Unit(benchmark::kMillisecond);

// The "Gameplay" city's nav-mesh bake: Arg 0 cold on one core, 1 cold on the bake's own threads,
// 2 read back from the data folder (what a later run of the game pays).
void BM_GameplayNavMeshBake(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  Run run("level", 1);
  run.load();
  auto& nav = run.engine().system<engine::NavigationSystem>();
  nav.settings.bakeThreads = mode == 0 ? 1 : 0;
  nav.bake();
  for (auto _ : state) {
    state.PauseTiming();
    engine::NavigationSystem::clearBakeCache();
    if (mode < 2) std::filesystem::remove(nav.cacheFile());
    state.ResumeTiming();
    benchmark::DoNotOptimize(nav.bake());
  }
  if (mode == 2 && !nav.lastBakeReused()) state.SkipWithError("the bake was not read back");
  state.counters["tiles"] = nav.tileCount();
}
BENCHMARK(BM_GameplayNavMeshBake)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

// Frames of the busiest race level (three rivals driving) played by the built-in player; frames
// per second of wall time. Arg 1: the wheels' rays take the exact box test; 0: every ray goes
// through Bullet's general convex test, as before.
void BM_RaceLevelFrames(benchmark::State& state) {
  Run run("level", 10);
  run.engine().system<engine::PhysicsWorld>().setExactRayTests(state.range(0) != 0);
  app::startAutoplay(run.engine());
  run.load();
  for (int i = 0; i < 600; ++i) run.engine().frame(1.0 / 60);  // past the count-down: everyone drives
  for (auto _ : state) run.engine().frame(1.0 / 60);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["peak_kB"] = static_cast<double>(peakKilobytes());
}
BENCHMARK(BM_RaceLevelFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(1200);

// Level 10's race (three rivals) with nobody at the wheel: the rivals drive away and the player
// stays behind them for the whole run, the case in which the ranking has most to say.
void BM_RaceLevelFramesNoInput(benchmark::State& state) {
  Run run("level", 10);
  run.load();
  for (int i = 0; i < 600; ++i) run.engine().frame(1.0 / 60);  // past the count-down: the rivals drive
  for (auto _ : state) run.engine().frame(1.0 / 60);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RaceLevelFramesNoInput)->Unit(benchmark::kMicrosecond)->Iterations(1200);

// The fights: level 14 (the robot's car against enemy robots that split under its guns) and
// level 20 (the most enemies: two robots, a tank and a helicopter on the hero), played by the
// built-in player from the end of the count-down through the fight; the counters say how many
// enemies and shots in flight a frame carried on average.
void BM_KillLevelFrames(benchmark::State& state) {
  Run run("level", static_cast<int>(state.range(0)));
  app::startAutoplay(run.engine());
  run.load();
  for (int i = 0; i < 600; ++i) run.engine().frame(1.0 / 60);
  double shots = 0, enemies = 0;
  for (auto _ : state) {
    run.engine().frame(1.0 / 60);
    state.PauseTiming();
    shots += static_cast<double>(engine::findObjectsOfType<game::BulletScript>().size());
    enemies += static_cast<double>(engine::findObjectsOfType<game::EnemyAI>().size() +
                                   engine::findObjectsOfType<game::EnemyTankAI>().size() +
                                   engine::findObjectsOfType<game::enemyCopterAI>().size());
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
  state.counters["shots"] = shots / n;
  state.counters["enemies"] = enemies / n;
}
BENCHMARK(BM_KillLevelFrames)->Arg(14)->Arg(20)->Unit(benchmark::kMicrosecond)->Iterations(1200);

// The whole of level 1, start to complete panel, as --level 1 --autoplay plays it.
void BM_FirstLevelPlaythrough(benchmark::State& state) {
  long frames = 0;
  for (auto _ : state) {
    Run run("level", 1);
    app::startAutoplay(run.engine());
    run.load();
    for (long n = 0; app::autoplayResult(run.engine()) == app::AutoplayResult::Playing && n < 60L * 180; ++n) {
      run.engine().frame(1.0 / 60);
      ++frames;
    }
    if (app::autoplayResult(run.engine()) != app::AutoplayResult::Won) state.SkipWithError("level 1 was not won");
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["peak_kB"] = static_cast<double>(peakKilobytes());
}
BENCHMARK(BM_FirstLevelPlaythrough)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
