#pragma once
// A small city street of primitives for the client's tests and the render benchmark: ground,
// roads, blocks of buildings, trees, lamps, a car and a walker, with a camera looking down the road.
#include "engine/core/engine.hpp"

namespace test {

// Builds blocksPerSide x blocksPerSide city blocks; returns the number of mesh renderers made.
int buildStreetScene(engine::Scene& scene, int blocksPerSide = 4);

}  // namespace test
