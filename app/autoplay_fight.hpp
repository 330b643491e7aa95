#pragma once
// The built-in player of the fights: in a kill level of the "Gameplay" scene it walks the robot
// or the hero to the nearest enemy still standing, faces it and fires the robot's guns or
// punches; in the robot-elimination layout it presses play and then fights the same way while
// the escort walks.
#include "app/autoplay_support.hpp"

namespace game {
class GameSetup;
}

namespace app::autoplay {

// The nearest enemy still fighting (a robot, a helicopter or a tank), or null.
engine::GameObject* nearestEnemy(const engine::Vec3& from);

class FightDriver : public Driver {
 public:
  void step(game::hudscript& hud) override;
};

class RobotLevelsPlayer {
 public:
  // Plays one frame of the robot-elimination layout.
  void step(game::GameSetup& setup);
};

}  // namespace app::autoplay
