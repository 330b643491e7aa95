#pragma once
// What the robot's, the on-foot hero's and their controls' builders hand one another inside the
// "Gameplay" scene's heroes part.
#include "content/gameplay_parts.hpp"

namespace game {
class RobotTransformation;
class RobotPlay;
class FlyingControl;
class FollowCamera2;
class CameraZoomIn;
class ControlHub;
}  // namespace game

namespace content::gameplay::heroes {

struct Robot {
  engine::GameObject* root;
  game::RobotTransformation* forms;
  game::RobotPlay *robotGun, *bikeGun, *carGun, *heliGun;
};
// The walking robot, its bike, car and helicopter forms and a morph rig for each.
Robot buildRobot(engine::Scene& s, const Hud& hud);

struct Hero {
  engine::GameObject* root;
  game::FlyingControl* fly;
};
// The on-foot hero with his hit volumes and weapons, and the level's pick-ups, fire zones,
// hostage, throwable prop and delivery box.
Hero buildFootHero(engine::Scene& s, const Hud& hud);

struct Cameras {
  engine::GameObject* root;
  game::FollowCamera2* follow;
  engine::Camera* zoom;  // the rifle's aim
};
// The chase camera of every form, the on-foot free-look rig with its "Pivot" camera, the rifle's
// zoom camera.
Cameras buildCameras(engine::Scene& s, const Robot& robot, const Hero& hero);

// The chase camera (tagged "MainCamera") that follows whichever form of the robot is active.
game::FollowCamera2* chaseCamera(engine::Scene& s, const Robot& robot, engine::GameObject* parent);

// The robot's four control sets (robot, bike, car, helicopter) on a level hub's panels: sticks,
// guns, the transform buttons, and the sticks' feed to the robot's animator.
void buildRobotControls(game::ControlHub& hub, const Robot& robot, game::FollowCamera2* follow);

// The control sets: robot, bike, car and helicopter; the on-foot and flight sets with the
// action buttons; the crosshair, parking meter and messages; the vehicle panels' buttons.
void buildControls(engine::Scene& s, const Hud& hud, const Robot& robot, const Hero& hero, const Cameras& cameras,
                   const std::vector<Vehicle>& vehicles);

}  // namespace content::gameplay::heroes
