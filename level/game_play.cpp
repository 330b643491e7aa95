#include "level/game_play.hpp"

#include "level/game_setup.hpp"

namespace game {

void GamePlay::update() {
  // A level with no target to bring down is not won by the tally (that would be at once).
  if (maxTarget <= 0 || targetCount != maxTarget) return;
  // Repeats while the tally holds; GameSetup pays only the first completion.
  engine::GameObject* camera = engine::GameObject::find("MainCamera");
  GameSetup* setup = camera ? camera->getComponent<GameSetup>() : nullptr;
  if (!setup) {
    engine::logError("GamePlay: no GameSetup on an object named \"MainCamera\"");
    return;
  }
  setup->LevelFinish(3);
}

}  // namespace game
