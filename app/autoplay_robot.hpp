#pragma once
// The built-in player of the robot levels: it walks the robot with its stick, turns it into the
// vehicle the goal calls for with the transform buttons, drives the bike and car with their
// pedals and flies the helicopter with its buttons, parks in each finish zone until it fills,
// and walks the delivery into its marker.
#include "app/autoplay_support.hpp"

namespace game {
class RobotTransformation;
class levelSpawner;
}  // namespace game

namespace app::autoplay {

class RobotLevelDriver : public Driver {
 public:
  void step(game::hudscript& hud) override;

 private:
  void walk(game::hudscript& hud, game::RobotTransformation& forms, const engine::Vec3& target, bool zone);
  void drive(engine::GameObject* set, engine::GameObject& vehicle, const engine::Vec3& target, bool stopThere);
  void fly(engine::GameObject* set, engine::GameObject& heli, const engine::Vec3& target);
  void letGo(game::hudscript& hud);
  bool fired_ = false;
};

}  // namespace app::autoplay
