#pragma once
namespace engine {
class Engine;
}

namespace content {
// Adds every scene of the game, in build order, to the engine's build list.
void registerBuildList(engine::Engine& engine);
}  // namespace content
