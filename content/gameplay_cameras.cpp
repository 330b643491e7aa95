// The staging cameras of the "Gameplay" scene: the mission details' view of the opening, the car
// camera rig, the flying camera, the pickup camera and the finish-line camera.
#include "content/gameplay_parts.hpp"
#include "content/scene_objects.hpp"
#include "engine/vehicle/car_controller.hpp"
#include "player/smooth_follow.hpp"

namespace content::gameplay {

using engine::GameObject;
using namespace scene_objects;

StagingCameras buildStagingCameras(engine::Scene& s) {
  engine::Camera* details = camera(s, "MissionDetailsCamera", 5, true);
  auto* detailsFollow = details->gameObject().addComponent<game::SmoothFollow>();
  detailsFollow->distance = 30;
  detailsFollow->height = 25;
  GameObject* kit = node(s, "CarKit_Car Camera");
  GameObject* pivot = node(s, "Pivot", kit);
  engine::Camera* carCam = camera(s, "Main Camera", 0, false, pivot);
  carCam->gameObject().setTag("MainCamera");
  auto* carFollow = carCam->gameObject().addComponent<engine::CarCamera>();
  carFollow->distance = 8;
  carFollow->height = 3;
  engine::Camera* flyingCam = camera(s, "FlyingCamera", 2, false);
  auto* flyFollow = flyingCam->gameObject().addComponent<game::SmoothFollow>();
  flyFollow->distance = 14;
  flyFollow->height = 5;
  flyFollow->rotationDamping = 2;
  flyFollow->heightDamping = 3;
  engine::Camera* pickupCam = camera(s, "PickupCamera", 3, false);
  auto* pickupFollow = pickupCam->gameObject().addComponent<game::SmoothFollow>();
  pickupFollow->distance = 12;
  pickupFollow->height = 6;
  engine::Camera* finishLine = camera(s, "FinishLineCamera", 4, false);
  return {details, pickupCam, finishLine};
}

}  // namespace content::gameplay
