// Costs of building pictures in code: a texture filled pixel by pixel (the menus' generated
// patterns) must cost in proportion to its pixels, not to their square.
#include <benchmark/benchmark.h>

#include "engine/image/texture.hpp"

using namespace engine;

namespace {

void BM_FillPixelByPixel(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Texture t(side, side, Color::black());
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) t.setPixel(x, y, (x + y) % 2 ? Color::white() : Color::black());
    benchmark::DoNotOptimize(t.pixels()->data());
  }
  state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_FillPixelByPixel)->Arg(16)->Arg(64)->Arg(128);

}  // namespace

BENCHMARK_MAIN();
