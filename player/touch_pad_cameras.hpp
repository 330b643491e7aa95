#pragma once
// Touch-pad drivers of view rigs, and the rifle zoom with its crosshair and target marker.
#include "engine/core/engine.hpp"

namespace engine {
class TouchPad;
class Camera;
}  // namespace engine

namespace game {

// Turns a rig about its own up axis by the pad's horizontal drag.
class rotatedCamera : public engine::Component {
 public:
  float RotationSpeed = 5;
  engine::Ref<engine::GameObject> OriginTransform;
  engine::Ref<engine::TouchPad> touchpad;
  void update() override;
};

// Drags an object within a fixed rectangle by the pad's values.
class RotateCamera1 : public engine::Component {
 public:
  float RotationSpeed = 5;  // kept for the scene; not used
  engine::Ref<engine::GameObject> OriginTransform;
  engine::Ref<engine::TouchPad> touchpad;
  float movementx = 0, movementy = 0;
  void update() override;
};

// The rifle zoom: toggles the zoom camera and crosshair, and tightens the target marker while
// the crosshair rests on an enemy robot or helicopter.
class CameraZoomIn : public engine::Component {
 public:
  engine::Ref<engine::Camera> ZoomCam;
  bool isZoomed = false;
  engine::Ref<engine::GameObject> crosshair;  // a widget; its screen point aims
  engine::Ref<engine::GameObject> red;        // the target marker
  engine::Ref<engine::GameObject> touchToLookAround;
  engine::Ref<engine::GameObject> tempCrosshairPos;  // where the crosshair parks when zooming out
  // The hero's shoot button; shown while zoomed.
  engine::Ref<engine::GameObject> ShootBtn;

  void onZoomPressed();
  void update() override;
  const engine::Operations& operations() const override;
};

}  // namespace game
