#pragma once
// The built-in player of the fights: in a kill level of the "Gameplay" scene it walks the robot
// or the hero to the nearest enemy still standing, faces it and fires the robot's guns or
// punches; in the robot-elimination layout it presses play and then fights with the robot the
// same way, through the set-up's control sets, while the escort walks.
#include "app/autoplay_support.hpp"

namespace game {
class GameSetup;
class ControlHub;
class HeroCharacter;
class FlyingControl;
}

namespace app::autoplay {

// The nearest enemy still fighting (a robot, a tank or, with copters, a helicopter), or null.
engine::GameObject* nearestEnemy(const engine::Vec3& from, bool withCopters = true);

// The robot's fight through the robot's controls on a hub's panels, in either layout.
class RobotFighter {
 public:
  // One frame of it; false when the player is not the robot (the hero fights instead).
  bool step(game::ControlHub& hub);

 private:
  // The enemy robots fire within 16: the car stops short of that and shoots from there.
  static constexpr float kStandOff = 20, kTooClose = 9, kFireWithin = 45;
  bool backingOff_ = false;
};

class FightDriver : public Driver {
 public:
  void step(game::hudscript& hud) override;

 private:
  void flyInto(game::hudscript& hud, game::HeroCharacter& hero, game::FlyingControl& fly, engine::GameObject& copter);
  RobotFighter robot_;
};

class RobotLevelsPlayer {
 public:
  // Plays one frame of the robot-elimination layout.
  void step(game::GameSetup& setup);

 private:
  RobotFighter robot_;
};

}  // namespace app::autoplay
