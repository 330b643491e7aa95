/*
 * Builds a camera's view and projection matrices, turns pixels into world rays and world points
 * back into pixels, and picks the camera to use. The two pixel mappings undo each other because
 * both scale by the same half-extents of the view, so a change to one has to be matched in the
 * other and in projectionMatrix.
 */
#include "engine/graphics/camera.hpp"

namespace engine {

// Uses position and rotation only, so scaling the object does not distort the view.
Mat4 Camera::viewMatrix() const {
  // Camera space: +X right, +Y up, +Z forward, the engine's own axes.
  return glm::inverse(glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation()));
}

Mat4 Camera::projectionMatrix(float aspect) const {
  // glm's left-handed projections look down +Z, as our cameras do.
  if (orthographic) {
    const float h = orthographicSize, w = orthographicSize * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspectiveLH_NO(fieldOfView * kDeg2Rad, aspect, nearClipPlane, farClipPlane);
}

Ray Camera::screenPointToRay(const Vec2& p, const Vec2& size) const {
  const float aspect = size.y > 0 ? size.x / size.y : 1.0f;
  const float tanHalf = std::tan(fieldOfView * 0.5f * kDeg2Rad);
  // Maps pixels to -1..1 across the view: with a width of 800, 0 gives -1, 400 gives 0 and 800
  // gives 1.
  const float nx = size.x > 0 ? (p.x / size.x) * 2.0f - 1.0f : 0.0f;
  const float ny = size.y > 0 ? (p.y / size.y) * 2.0f - 1.0f : 0.0f;
  if (orthographic) {
    const Vec3 offset(nx * orthographicSize * aspect, ny * orthographicSize, 0);
    return {transform().position() + transform().rotation() * offset, transform().forward()};
  }
  const Vec3 local = normalized(Vec3(nx * tanHalf * aspect, ny * tanHalf, 1.0f));
  return {transform().position(), normalized(transform().rotation() * local)};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world, const Vec2& size) const {
  const Vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
  const float aspect = size.y > 0 ? size.x / size.y : 1.0f;
  if (orthographic) {
    const float nx = local.x / (orthographicSize * aspect), ny = local.y / orthographicSize;
    return {(nx + 1.0f) * 0.5f * size.x, (ny + 1.0f) * 0.5f * size.y, local.z};
  }
  const float tanHalf = std::tan(fieldOfView * 0.5f * kDeg2Rad);
  if (std::fabs(local.z) < 1e-6f) return {0, 0, local.z};
  // Behind the camera the negative z flips the signs of x and y, so callers must look at the
  // returned z before using the pixel.
  const float nx = local.x / (local.z * tanHalf * aspect);
  const float ny = local.y / (local.z * tanHalf);
  return {(nx + 1.0f) * 0.5f * size.x, (ny + 1.0f) * 0.5f * size.y, local.z};
}

Camera* Camera::main() {
  for (GameObject* g : GameObject::findGameObjectsWithTag("MainCamera"))
    for (Camera* c : g->getComponents<Camera>())
      if (c->enabled()) return c;
  return nullptr;
}

// Equal depths keep the first camera found, since only a strictly greater depth replaces it.
Camera* Camera::viewing() {
  Camera* best = nullptr;
  for (Camera* c : findObjectsOfType<Camera>())
    if (c->enabled() && !c->inset && (!best || c->depth > best->depth)) best = c;
  return best;
}

}  // namespace engine
