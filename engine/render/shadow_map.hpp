#pragma once
// The sun's shadow map: a depth picture of the world seen from the sun, fitted each frame around
// the part of the camera's view that receives shadows and moved in whole texels, so shadows
// neither swim nor flicker as the camera moves.
#include "engine/graphics/camera.hpp"

namespace engine {

class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // (Re)creates the depth texture; false when the size is 0 or the driver refuses it.
  bool resize(int size);
  int size() const { return size_; }

  // The sun's view-projection covering the camera's view up to distance metres, with room
  // toward the sun for casters outside the view (tall buildings, things overhead).
  Mat4 fit(const Camera& camera, float aspect, const Vec3& towardSun, float distance);
  // World size of one texel of the last fit (how far surfaces are pushed out against acne).
  float texelWorldSize() const { return texel_; }

  // Binds the depth target and its viewport for the caster pass.
  void beginCasters();
  unsigned texture() const { return texture_; }

 private:
  unsigned framebuffer_ = 0, texture_ = 0;
  int size_ = 0;
  float texel_ = 0.1f;
};

}  // namespace engine
