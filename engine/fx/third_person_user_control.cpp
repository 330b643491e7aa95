/*
 * Gathers input at two rates: the jump press is caught per frame, while the axes and crouch key
 * are read in the physics step that passes them on. The body is looked up again each step, so it
 * may be added late.
 */
#include "engine/fx/third_person_user_control.hpp"

#include "engine/graphics/camera.hpp"
#include "engine/input/input.hpp"

namespace engine {

ThirdPersonMoveTarget* ThirdPersonUserControl::target() {
  for (const auto& c : gameObject().components())
    if (auto* t = dynamic_cast<ThirdPersonMoveTarget*>(c.get())) return t;
  if (!warned_) {
    warned_ = true;
    logWarning("Third-person control on ", gameObject().name(), " has no character body to move");
  }
  return nullptr;
}

void ThirdPersonUserControl::update() {
  // Only sets the flag; fixedUpdate() clears it, even when there is no body.
  if (!jump_) jump_ = Input::getButtonDown("Jump");
}

void ThirdPersonUserControl::fixedUpdate() {
  const float h = Input::getAxis("Horizontal");
  const float v = Input::getAxis("Vertical");
  const bool crouch = Input::getKey(KeyCode::C);
  if (Camera* cam = Camera::main()) {
    // Normalised after flattening, so a camera looking steeply down doesn't slow the walk.
    const Vec3 forward = normalized(Vec3(cam->transform().forward().x, 0, cam->transform().forward().z));
    const Vec3 right = normalized(Vec3(cam->transform().right().x, 0, cam->transform().right().z));
    move_ = v * forward + h * right;
  } else {
    // No camera: the world's own axes.
    move_ = v * vec3::forward + h * vec3::right;
  }
  if (ThirdPersonMoveTarget* t = target()) t->Move(move_, crouch, jump_);
  jump_ = false;
}

}  // namespace engine
