/*
 * Collects the visible puffs of all live effects each frame and draws them as instanced quads in
 * at most two calls. init() must succeed once with a GL context current; until then draw() returns
 * 0. draw() sorts the puffs into two lists, sets the shared uniforms, and lets drawList() send
 * each list through the same instance buffer under its own blend mode.
 */
#include "engine/render/particle_renderer.hpp"

#include <algorithm>

#include "engine/fx/particle_effect.hpp"
#include "engine/render/gl.hpp"
#include "engine/render/gl_program.hpp"

namespace engine {
namespace {

// No corner data is stored: six vertex numbers pick the corners and the camera's right and up axes
// spread them. The size is a full width, so a size of 2 reaches 1 unit to each side of the centre.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec4 iPositionSize;
layout(location = 1) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uEye;
out vec2 vCorner;
out vec4 vColor;
out float vDistance;
void main() {
  // Two triangles per puff, corners from the vertex number.
  const vec2 corners[6] = vec2[](vec2(-1, -1), vec2(1, -1), vec2(1, 1), vec2(-1, -1), vec2(1, 1), vec2(-1, 1));
  vec2 c = corners[gl_VertexID];
  vec3 world = iPositionSize.xyz + (uRight * c.x + uUp * c.y) * iPositionSize.w * 0.5;
  vCorner = c;
  vColor = iColor;
  vDistance = length(world - uEye);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The quad is cut to a disc whose alpha is full up to a quarter of the radius and then falls
// smoothly; at half the radius about 0.74 of it is left. With fog from 20 to 100, a distance of 60
// gives a fog share of 0.5. The 1e-3 prevents a division by zero when both ends are equal.
const char* kFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
in float vDistance;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform bool uAdditive;
out vec4 outColor;
void main() {
  float r = length(vCorner);
  if (r > 1.0) discard;
  float a = vColor.a * (1.0 - smoothstep(0.25, 1.0, r));
  float f = clamp((vDistance - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
  // Glow fades into the fog; smoke takes the fog's colour.
  if (uAdditive) outColor = vec4(vColor.rgb, a * (1.0 - f));
  else outColor = vec4(mix(vColor.rgb, uFogColor, f), a);
}
)";

}  // namespace

ParticleRenderer::~ParticleRenderer() {
  // init() makes the program first, so without one there are no buffers to delete. The GL context
  // must still be current here.
  if (!program_) return;
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

bool ParticleRenderer::init() {
  program_ = gl::linkProgram(kVertex, kFragment, "particles");
  if (!program_) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &instanceBuffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const auto stride = static_cast<GLsizei>(sizeof(Billboard));
  glEnableVertexAttribArray(0);
  // Four floats are read from a three-float position: the fourth is size, which must stay directly
  // behind it in Billboard.
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Billboard, position)));
  // A divisor of 1 moves to the next Billboard per puff instead of per vertex, so all six corners
  // share one.
  glVertexAttribDivisor(0, 1);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Billboard, color)));
  glVertexAttribDivisor(1, 1);
  glBindVertexArray(0);
  return true;
}

void ParticleRenderer::drawList(std::vector<Billboard>& list, int& drawCalls) {
  if (list.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Storage grows at least twofold and never shrinks: a capacity of 100 becomes 200 for 101 puffs,
  // but 250 for 250.
  if (list.size() > capacity_) {
    capacity_ = std::max(list.size(), capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Billboard)), nullptr, GL_STREAM_DRAW);
  }
  // Both lists start at offset 0. GL runs commands in order, so the first list's draw still sees
  // its own data when the second overwrites it.
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(list.size() * sizeof(Billboard)), list.data());
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(list.size()));
  ++drawCalls;
}

int ParticleRenderer::draw(const Camera& camera, const Mat4& viewProjection, const Color& fog, Vec2 fogRange,
                           int& drawCalls) {
  if (!program_) return 0;
  alpha_.clear();
  additive_.clear();
  const Vec3 eye = camera.transform().position();
  const Vec3 forward = camera.transform().forward();
  std::vector<std::pair<float, Billboard>> sorted;
  for (ParticleEffect* effect : findObjectsOfType<ParticleEffect>()) {
    if (!effect->enabled() || !effect->isAlive()) continue;
    for (const ParticleEffect::Puff& p : effect->puffs()) {
      const float along = glm::dot(p.position - eye, forward);
      // Drops puffs wholly behind the eye, past the end of the fog, or invisible. The margin of
      // one size is enough, as a corner lies only about 0.71 of it from the centre.
      if (along < -p.size || along > fogRange.y || p.color.a <= 0.0f) continue;
      Billboard b{{p.position.x, p.position.y, p.position.z}, p.size, {p.color.r, p.color.g, p.color.b, p.color.a}};
      // Adding light gives the same sum in any order, so only the blended puffs need a distance
      // for sorting. The square orders them just as well and saves a root.
      if (effect->blend == ParticleEffect::Blend::Additive) additive_.push_back(b);
      else sorted.push_back({sqrMagnitude(p.position - eye), b});
    }
  }
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& s : sorted) alpha_.push_back(s.second);
  if (alpha_.empty() && additive_.empty()) return 0;

  glUseProgram(program_);
  gl::setMat4(program_, "uViewProjection", viewProjection);
  gl::setVec3(program_, "uRight", camera.transform().right());
  gl::setVec3(program_, "uUp", camera.transform().up());
  gl::setVec3(program_, "uEye", eye);
  gl::setColor(program_, "uFogColor", fog);
  glUniform2f(glGetUniformLocation(program_, "uFog"), fogRange.x, fogRange.y);
  glBindVertexArray(vao_);
  glEnable(GL_DEPTH_TEST);
  // With depth writes on, a near puff would hide those drawn after it. They are turned back on
  // below, since later opaque drawing and depth clears depend on them.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  gl::setInt(program_, "uAdditive", 0);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  drawList(alpha_, drawCalls);
  gl::setInt(program_, "uAdditive", 1);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  drawList(additive_, drawCalls);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  return static_cast<int>(alpha_.size() + additive_.size());
}

}  // namespace engine
