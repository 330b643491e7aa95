#pragma once
// Small view components of the level scenes: a spinner for display objects, the minimap camera
// over the chosen vehicle, and the holder of the zoom camera.
#include <vector>

#include "engine/core/engine.hpp"

namespace game {

// Spins on the chosen axes.
class ObjectRotation : public engine::Component {
 public:
  float speed = 0;
  bool x = false, y = false, z = false;
  bool canMove = true;
  void update() override;
};

// Hovers above the chosen vehicle for the minimap.
class MiniMapCameraFollow : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;
  float height = 0;
  bool rotataion = false;
  std::vector<engine::Ref<engine::GameObject>> player;  // in the order of the vehicle carousel
  void start() override;
  void lateUpdate() override;
};

// Only holds the zoom camera for those who need to switch it.
class ZoomedCam : public engine::Component {
 public:
  engine::Ref<engine::Component> ZoomCam;
};

}  // namespace game
