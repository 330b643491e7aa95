// The cameras of the robot and hero levels: the chase camera that follows whichever form is
// active (tagged "MainCamera" in these levels, the car camera being switched off), the on-foot
// free-look rig whose "Pivot" camera films a form's morph from behind, and the rifle's zoom.
#include "content/hero_parts.hpp"
#include "content/scene_objects.hpp"
#include "engine/fx/free_look_cam.hpp"
#include "player/robot_cameras.hpp"
#include "player/robot_transformation.hpp"
#include "player/smooth_follow.hpp"

namespace content::gameplay::heroes {

using engine::GameObject;
using namespace scene_objects;

game::FollowCamera2* chaseCamera(engine::Scene& s, const Robot& robot, GameObject* parent) {
  engine::Camera* main = camera(s, "Main Camera", 1, true, parent);
  main->gameObject().setTag("MainCamera");
  main->farClipPlane = 1500;
  auto* follow = main->gameObject().addComponent<game::FollowCamera2>();
  follow->targetArray = {robot.forms->basicRobot, robot.forms->bikeRobot, robot.forms->carRobot,
                         robot.forms->heliRobot};
  follow->target = robot.forms->basicRobot;
  follow->distance = 7.8f;
  follow->height = 2.52f;
  return follow;
}

Cameras buildCameras(engine::Scene& s, const Robot& robot, const Hero& hero) {
  GameObject* root = node(s, "HeroCameras");
  game::FollowCamera2* follow = chaseCamera(s, robot, root);

  GameObject* rig = node(s, "FreeLookCameraRig", root);
  auto* look = rig->addComponent<engine::FreeLookCam>();
  look->lookXAxis = "";
  GameObject* pivot = node(s, "Pivot", rig, {0, 2.5f, -6});
  engine::Camera* pivotCam = pivot->addComponent<engine::Camera>();
  pivotCam->depth = 0.5f;
  auto* pivotFollow = pivot->addComponent<game::SmoothFollow>();
  pivotFollow->rotationDamping = 3;
  pivotFollow->heightDamping = 2;
  pivotFollow->setEnabled(false);
  pivot->addComponent<game::LookAt>();
  node(s, "RobotLookAtRef", rig, {0, 2.5f, -6});

  engine::Camera* zoom = camera(s, "ZoomCamera", 7, false, &hero.root->transform().find("Hips/Torso/Head")->gameObject());
  zoom->transform().setLocalPosition({0.4f, 0.3f, 0.2f});
  zoom->fieldOfView = 30;
  root->setActive(false);  // the spawner shows them in the robot and hero levels
  return {root, follow, zoom};
}

}  // namespace content::gameplay::heroes
