#pragma once
// The built-in player: it plays levels through the same buttons, pedals, lever and sticks a
// person uses, pressing them in the input phase of each frame. Each kind of level has its own
// driver; a new kind of level adds one.
#include <memory>
#include <string>

namespace engine {
class Engine;
class GameObject;
}

namespace app {

// What --level N does, as the mission and level screens would: the mission, the global level and
// its number in the selection.
void selectLevel(int globalLevel);

enum class AutoplayResult { Playing, Won, Lost };

// Starts the built-in player on this engine (it acts from the next frame on).
void startAutoplay(engine::Engine& engine);
// Watches for the level's outcome (as autoplayResult tells it) without playing.
void watchOutcome(engine::Engine& engine);
// Playing until the level's outcome panel shows.
AutoplayResult autoplayResult(engine::Engine& engine);
// What the current level's panels show now: complete, failed (or time up), or still playing.
AutoplayResult levelOutcome();
// The outcome panel shown now (null while playing), and what it says.
engine::GameObject* outcomePanel(AutoplayResult& result);

}  // namespace app
