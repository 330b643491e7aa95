#include "engine/render/shadow_map.hpp"

#include "engine/core/log.hpp"
#include "engine/render/gl.hpp"

namespace engine {

ShadowMap::~ShadowMap() { resize(0); }

bool ShadowMap::resize(int size) {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
  framebuffer_ = texture_ = 0;
  size_ = 0;
  if (size <= 0) return false;
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  size = std::min(size, static_cast<int>(largest));
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // Compared in the sampler with linear filtering: each lookup is a 2 x 2 percentage-closer blend.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Beyond its edges the map reads as the farthest depth: nothing there is in shadow.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float far[4] = {1, 1, 1, 1};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, far);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &framebuffer_);
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!complete) {
    logError("Shadow map of ", size, " texels is not supported; shadows are off");
    resize(0);
    return false;
  }
  size_ = size;
  return true;
}

Mat4 ShadowMap::fit(const Camera& camera, float aspect, const Vec3& towardSun, float distance) {
  // The smallest sphere around the view's slice up to distance: its size does not change as the
  // camera turns, so neither does the texel size.
  const float nearZ = camera.nearClipPlane;
  const float farZ = std::max(std::min(distance, camera.farClipPlane), nearZ + 1.0f);
  const float tanHalf = std::tan(camera.fieldOfView * 0.5f * kDeg2Rad);
  const float k2 = tanHalf * tanHalf * (1 + aspect * aspect);
  const float centreZ = std::min((farZ + nearZ) * (1 + k2) * 0.5f, farZ);
  const float radius = std::sqrt((farZ - centreZ) * (farZ - centreZ) + farZ * farZ * k2);
  const Transform& eye = camera.transform();
  const Vec3 centre = eye.position() + eye.forward() * centreZ;

  const Vec3 sun = normalized(towardSun);
  const Vec3 up = std::fabs(sun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const Mat4 view = glm::lookAt(Vec3(0), -sun, up);
  Vec3 c = Vec3(view * Vec4(centre, 1));
  texel_ = 2 * radius / static_cast<float>(std::max(size_, 1));
  c.x = std::floor(c.x / texel_) * texel_;
  c.y = std::floor(c.y / texel_) * texel_;
  // Light space looks down -z; casters up to this far toward the sun still throw shadows in.
  const float reach = 200.0f;
  const Mat4 projection = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, -c.z - radius - reach,
                                     -c.z + radius);
  return projection * view;
}

void ShadowMap::beginCasters() {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine
