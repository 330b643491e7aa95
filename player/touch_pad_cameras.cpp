/*
 * Applies touch-pad input to scene objects each frame and runs a rifle zoom that a press toggles.
 * The two pad components move the object they refer to and do nothing while a reference is unset.
 * For the zoom, the press flips isZoomed and switches widgets, camera and the hero's animator
 * together; the per-frame update reads that flag and casts a ray through the crosshair to size the
 * target marker.
 */
#include "player/touch_pad_cameras.hpp"

#include "engine/animation/animator.hpp"
#include "engine/fx/tween.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

using engine::Vec3;

void rotatedCamera::update() {
  if (!OriginTransform || !touchpad) return;
  OriginTransform->transform().rotate(engine::vec3::up,
                                      touchpad->horizontal() * engine::Time::deltaTime() * RotationSpeed);
}

void RotateCamera1::update() {
  if (!OriginTransform || !touchpad) return;
  // The pad's values are added to this component's own local position and the sum is set on
  // OriginTransform, with z kept. At y 690 a pad value of 20 gives 710, which is clamped to 700.
  const Vec3 self = transform().localPosition();
  movementy = engine::clamp(touchpad->vertical() + self.y, -82.9938f, 700.0f);
  movementx = engine::clamp(touchpad->horizontal() + self.x, -467.99f, 993.0f);
  OriginTransform->transform().setLocalPosition(Vec3(movementx, movementy, self.z));
}

namespace {
// The hero's animator: the object tagged "Player".
void rifleReady(bool on) {
  engine::GameObject* hero = engine::GameObject::findWithTag("Player");
  if (auto* anim = hero ? hero->getComponentInChildren<engine::Animator>() : nullptr) anim->setBool("RifleReady", on);
}
}  // namespace

void CameraZoomIn::onZoomPressed() {
  isZoomed = !isZoomed;
  if (isZoomed) {
    setShown(crosshair, true);
    setShown(ShootBtn, true);
    rifleReady(true);
    setShown(touchToLookAround, false);
    if (ZoomCam) ZoomCam->setEnabled(true);
  } else {
    // The crosshair is parked before it is hidden, so it is back in place when the next zoom shows
    // it.
    if (crosshair && tempCrosshairPos)
      crosshair->transform().setPosition(tempCrosshairPos->transform().position());
    setShown(crosshair, false);
    setShown(ShootBtn, false);
    rifleReady(false);
    setShown(touchToLookAround, true);
    if (ZoomCam) ZoomCam->setEnabled(false);
  }
}

void CameraZoomIn::update() {
  if (!ZoomCam || !crosshair || !isZoomed) return;
  const engine::Ray ray =
      ZoomCam->screenPointToRay(engine::rectTransformOf(*crosshair).screenPoint(), engine::kReferenceScreen);
  engine::RaycastHit hit;
  // With nothing hit within 10000 units the marker keeps its last scale.
  if (!engine::Physics::raycast(ray.origin, ray.direction, hit, 10000)) return;
  if (!red) return;
  const engine::GameObject& target = hit.gameObject();
  if (target.compareTag("EnemyRobot") || target.compareTag("enemyCopter")) {
    setShown(red, true);
    engine::Tween::scaleX(red.get(), 0.47f, 0.5f);
    engine::Tween::scaleY(red.get(), 0.47f, 0.5f);
  } else {
    engine::Tween::scaleX(red.get(), 1, 0.01f);
    engine::Tween::scaleY(red.get(), 1, 0.01f);
  }
}

const engine::Operations& CameraZoomIn::operations() const {
  static const engine::Operations t =
      engine::Operations(engine::Component::operations()).add("onZoomPressed", &CameraZoomIn::onZoomPressed);
  return t;
}

}  // namespace game
