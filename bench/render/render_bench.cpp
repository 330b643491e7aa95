// Frame time of the desktop client at 1280 x 720 (informational: under Xvfb this is Mesa's
// software renderer). Needs a display; without one the benchmark reports why and skips.
#include <benchmark/benchmark.h>

#include "app/autoplay.hpp"
#include "app/client.hpp"
#include "bench/support/game_run.hpp"
#include "engine/render/gl.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/window.hpp"
#include "tests/app/street_scene.hpp"

namespace {

// A window without vsync; false (and the benchmark skipped with the reason) when none opens.
bool openWindow(app::Client& client, benchmark::State& state) {
  engine::WindowConfig window;
  window.vsync = false;
  std::string error;
  if (client.openWindow(window, error)) return true;
  state.SkipWithError(("no window: " + error).c_str());
  return false;
}

// The game's own loop: each frame's swap waits for the drawing of the one before, so a frame's
// time is the drawing's as well as the logic's, overlapped as they are in play.
void timeFrames(app::Client& client, benchmark::State& state) {
  for (auto _ : state) {
    client.frame(1.0 / 60.0);
    client.present();
  }
  glFinish();
}

void BM_StreetFrame(benchmark::State& state) {
  engine::Log::setConsole(false);
  engine::EngineConfig config;
  config.dataDir = std::filesystem::temp_directory_path() / "mm-bench-render";
  engine::Engine eng(config);
  int primitives = 0;
  eng.addScene("Street", [&](engine::Scene& s) { primitives = test::buildStreetScene(s, static_cast<int>(state.range(0))); });
  app::Client client(eng);
  if (!openWindow(client, state)) return;
  eng.loadScene("Street");
  client.frame(1.0 / 60.0);
  client.present();
  timeFrames(client, state);
  const engine::DrawStats& stats = eng.findSystem<engine::RenderSystem>()->sceneRenderer()->stats();
  state.counters["primitives"] = primitives;
  state.counters["drawn"] = stats.drawn;
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StreetFrame)->Arg(3)->Arg(6)->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime();

// A level of the game as a player sees it once the count-down is over, the built-in player
// playing, at a shadow map size (0: no shadows) and a number of samples per pixel: level 1 (the
// city's streets), level 7 (the sea port: its cranes, stacks and ships in view) and level 20 (the
// busiest fight: two robots and a tank on the hero).
void BM_LevelFrame(benchmark::State& state) {
  bench::GameRun run("render", static_cast<int>(state.range(0)));
  engine::Engine& eng = run.engine();
  app::Client client(eng);
  if (!openWindow(client, state)) return;
  engine::RenderQuality& quality = eng.findSystem<engine::RenderSystem>()->sceneRenderer()->quality;
  quality.shadowMapSize = static_cast<int>(state.range(1));
  quality.msaaSamples = static_cast<int>(state.range(2));
  app::startAutoplay(eng);
  eng.loadScene("Gameplay");
  // Past the opening and the count-down; each frame shown, or the driver would queue them all.
  for (int i = 0; i < 12 * 60; ++i) {
    client.frame(1.0 / 60.0);
    client.present();
  }
  timeFrames(client, state);
  const engine::DrawStats& stats = eng.findSystem<engine::RenderSystem>()->sceneRenderer()->stats();
  state.counters["drawn"] = stats.drawn;
  state.counters["culled"] = stats.culled;
  state.counters["casters"] = stats.shadowCasters;
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["triangles"] = stats.triangles;
  state.counters["casterTriangles"] = stats.casterTriangles;
  state.counters["particles"] = stats.particles;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelFrame)
    ->ArgNames({"level", "shadowMap", "msaa"})
    ->Args({1, 2048, 4})
    ->Args({1, 2048, 0})
    ->Args({1, 1024, 0})
    ->Args({1, 0, 4})
    ->Args({1, 0, 0})
    ->Args({7, 1024, 0})
    ->Args({20, 1024, 0})
    ->Args({20, 0, 0})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()  // the renderer's threads too
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
