#pragma once
// A gun that fires toward the point under the HUD crosshair; a fire control or an animation
// event calls bulletInstantiate.
#include "engine/core/engine.hpp"

namespace engine {
class Camera;
}

namespace game {

class instantiateBullet : public engine::Component {
 public:
  engine::Template robotBullet;
  engine::Ref<engine::GameObject> bulletPoint;  // the muzzle
  engine::Ref<engine::GameObject> crossHair;    // read as a screen point
  engine::Ref<engine::Camera> mainCamera;

  static constexpr float kSpeed = 5000;

  // One shot at what the crosshair covers; nothing under it within reach: no shot.
  void bulletInstantiate();

  const engine::Operations& operations() const override;
};

}  // namespace game
