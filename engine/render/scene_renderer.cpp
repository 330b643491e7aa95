#include "engine/render/scene_renderer.hpp"

#include <cstring>

#include "engine/core/log.hpp"
#include "engine/render/gl.hpp"
#include "engine/render/primitive_mesh.hpp"

namespace engine {
namespace {

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aCapSide;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iSize;
layout(location = 11) in vec4 iColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
  vec3 s = iSize.xyz;
  vec3 shape = s;
  vec3 p = aPosition * s;
  if (iSize.w > 0.5) {
    // Capsule: round caps as wide as the narrow side, the rest of the height between them.
    float width = min(s.x, s.z);
    shape.y = min(width, s.y);
    p.y = aPosition.y * shape.y + aCapSide * max(s.y - width, 0.0) * 0.5;
  }
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(p, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iNormal0, iNormal1, iNormal2) * (aNormal / max(abs(shape), vec3(1e-4)));
  vColor = iColor;
  gl_Position = uViewProjection * world;
}
)";

const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uTowardSun;
uniform vec3 uSunColor;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 outColor;
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 ambient = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5);
  vec3 lit = vColor.rgb * (ambient + uSunColor * max(dot(n, uTowardSun), 0.0));
  float f = clamp((length(vWorld - uEye) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
  outColor = vec4(mix(lit, uFogColor, f * f * (3.0 - 2.0 * f)), vColor.a);
}
)";

const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  // One triangle that covers the screen.
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uGround;
uniform vec3 uTowardSun;
uniform vec3 uSunColor;
out vec4 outColor;
void main() {
  vec4 a = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  vec3 sky = mix(uHorizon, uZenith, sqrt(clamp(dir.y, 0.0, 1.0)));
  vec3 c = dir.y >= 0.0 ? sky : mix(uHorizon, uGround, clamp(-dir.y * 6.0, 0.0, 1.0));
  float sun = max(dot(dir, uTowardSun), 0.0);
  c += uSunColor * (pow(sun, 900.0) * 2.0 + pow(sun, 12.0) * 0.12);
  outColor = vec4(c, 1.0);
}
)";

// Shaders and programs report their build the same way; only the calls differ.
using StatusQuery = void (*)(GLuint, GLenum, GLint*);
using LogQuery = void (*)(GLuint, GLsizei, GLsizei*, GLchar*);
bool built(GLuint object, GLenum status, StatusQuery query, LogQuery readLog, const char* name, const char* what) {
  GLint ok = 0;
  query(object, status, &ok);
  if (ok) return true;
  char text[2048] = {};
  readLog(object, sizeof text, nullptr, text);
  logError("Shader \"", name, "\" does not ", what, ": ", text);
  return false;
}

unsigned compile(GLenum kind, const char* source, const char* name) {
  const GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  if (built(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, name, "compile")) return s;
  glDeleteShader(s);
  return 0;
}

unsigned link(const char* vertex, const char* fragment, const char* name) {
  const GLuint v = compile(GL_VERTEX_SHADER, vertex, name);
  const GLuint f = compile(GL_FRAGMENT_SHADER, fragment, name);
  GLuint p = 0;
  if (v && f) {
    p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    if (!built(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, name, "link")) {
      glDeleteProgram(p);
      p = 0;
    }
  }
  if (v) glDeleteShader(v);
  if (f) glDeleteShader(f);
  return p;
}

void setVec3(unsigned program, const char* name, const Vec3& v) {
  glUniform3f(glGetUniformLocation(program, name), v.x, v.y, v.z);
}
void setColor(unsigned program, const char* name, const Color& c) {
  glUniform3f(glGetUniformLocation(program, name), c.r, c.g, c.b);
}
void setMat4(unsigned program, const char* name, const Mat4& m) {
  glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, &m[0][0]);
}

Color mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// The six planes of the view volume, each pointing inward (x, y, z normal; w offset).
std::array<Vec4, 6> frustumPlanes(const Mat4& m) {
  auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  std::array<Vec4, 6> planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                                row(3) - row(1), row(3) + row(2), row(3) - row(2)};
  for (Vec4& p : planes) p /= glm::length(Vec3(p));
  return planes;
}

}  // namespace

SceneRenderer::~SceneRenderer() {
  if (!ready_) return;
  for (Batch& b : batches_) {
    glDeleteBuffers(1, &b.vertexBuffer);
    glDeleteBuffers(1, &b.indexBuffer);
    glDeleteBuffers(1, &b.instanceBuffer);
    glDeleteVertexArrays(1, &b.vao);
  }
  glDeleteVertexArrays(1, &skyVao_);
  glDeleteProgram(meshProgram_);
  glDeleteProgram(skyProgram_);
}

bool SceneRenderer::init() {
  if (ready_) return true;
  meshProgram_ = link(kMeshVertex, kMeshFragment, "mesh");
  skyProgram_ = link(kSkyVertex, kSkyFragment, "sky");
  if (!meshProgram_ || !skyProgram_) return false;
  glGenVertexArrays(1, &skyVao_);

  for (int kind = 0; kind < 5; ++kind) {
    const PrimitiveMesh mesh = buildPrimitiveMesh(static_cast<Primitive>(kind));
    Batch& b = batches_[kind];
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vertexBuffer);
    glGenBuffers(1, &b.indexBuffer);
    glGenBuffers(1, &b.instanceBuffer);
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, capSide)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    b.indexCount = static_cast<int>(mesh.indices.size());

    glBindBuffer(GL_ARRAY_BUFFER, b.instanceBuffer);
    const auto istride = static_cast<GLsizei>(sizeof(Instance));
    auto attribute = [&](GLuint location, GLint count, size_t offset) {
      glEnableVertexAttribArray(location);
      glVertexAttribPointer(location, count, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(offset));
      glVertexAttribDivisor(location, 1);
    };
    for (GLuint c = 0; c < 4; ++c) attribute(3 + c, 4, offsetof(Instance, model) + c * 4 * sizeof(float));
    for (GLuint c = 0; c < 3; ++c) attribute(7 + c, 3, offsetof(Instance, normal) + c * 3 * sizeof(float));
    attribute(10, 4, offsetof(Instance, size));
    attribute(11, 4, offsetof(Instance, color));
  }
  glBindVertexArray(0);
  ready_ = true;
  return true;
}

void SceneRenderer::collect(const Camera& camera, const Mat4& viewProjection) {
  for (auto& list : opaque_) list.clear();
  for (auto& list : blended_) list.clear();
  const auto planes = frustumPlanes(viewProjection);
  const Vec3 eye = camera.transform().position();
  const float far = camera.farClipPlane;
  for (MeshRenderer* r : findObjectsOfType<MeshRenderer>()) {
    if (!r->enabled() || r->color.a <= 0.0f) continue;
    const Mat4 world = glm::translate(r->transform().localToWorldMatrix(), r->center);
    const Vec3 centre(world[3]);
    const float stretch = std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])),
                                    glm::length(Vec3(world[2]))});
    const float radius = 0.5f * glm::length(r->size) * stretch;
    bool inside = distance(centre, eye) - radius < far;
    for (const Vec4& p : planes)
      if (inside && glm::dot(Vec3(p), centre) + p.w < -radius) inside = false;
    if (!inside) {
      ++stats_.culled;
      continue;
    }
    Instance in;
    std::memcpy(in.model, &world[0][0], sizeof in.model);
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(world)));
    std::memcpy(in.normal, &normal[0][0], sizeof in.normal);
    in.size[0] = r->size.x;
    in.size[1] = r->size.y;
    in.size[2] = r->size.z;
    in.size[3] = r->primitive == Primitive::Capsule ? 1.0f : 0.0f;
    in.color[0] = r->color.r;
    in.color[1] = r->color.g;
    in.color[2] = r->color.b;
    in.color[3] = std::min(r->color.a, 1.0f);
    auto& lists = in.color[3] < 1.0f ? blended_ : opaque_;
    lists[static_cast<size_t>(r->primitive)].push_back(in);
    ++stats_.drawn;
  }
}

void SceneRenderer::drawSky(const Mat4& viewProjection, const Color& horizon, const Color& zenith) {
  // Drawn after the solid things at the far plane, so only the pixels they leave get shaded.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(skyProgram_);
  setMat4(skyProgram_, "uInverseViewProjection", glm::inverse(viewProjection));
  setColor(skyProgram_, "uHorizon", horizon);
  setColor(skyProgram_, "uZenith", zenith);
  setColor(skyProgram_, "uGround", mix(horizon, look.groundLight, 0.6f));
  setVec3(skyProgram_, "uTowardSun", normalized(look.towardSun));
  setColor(skyProgram_, "uSunColor", look.sunColor);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
}

void SceneRenderer::drawBatches(const Mat4& viewProjection, const Vec3& eye, const Color& fog, float fogEnd,
                                bool blended) {
  glUseProgram(meshProgram_);
  setMat4(meshProgram_, "uViewProjection", viewProjection);
  setVec3(meshProgram_, "uTowardSun", normalized(look.towardSun));
  setColor(meshProgram_, "uSunColor", look.sunColor);
  setColor(meshProgram_, "uSkyLight", look.skyLight);
  setColor(meshProgram_, "uGroundLight", look.groundLight);
  setVec3(meshProgram_, "uEye", eye);
  setColor(meshProgram_, "uFogColor", fog);
  glUniform2f(glGetUniformLocation(meshProgram_, "uFog"), std::min(look.fogStart, fogEnd * 0.5f), fogEnd);
  auto& lists = blended ? blended_ : opaque_;
  for (size_t kind = 0; kind < batches_.size(); ++kind) {
    const auto& list = lists[kind];
    if (list.empty()) continue;
    Batch& b = batches_[kind];
    glBindBuffer(GL_ARRAY_BUFFER, b.instanceBuffer);
    if (list.size() > b.instanceCapacity) {
      b.instanceCapacity = std::max(list.size(), b.instanceCapacity * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.instanceCapacity * sizeof(Instance)), nullptr,
                   GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(list.size() * sizeof(Instance)), list.data());
    glBindVertexArray(b.vao);
    // Planes are one-sided sheets; everything else is closed and culls its back faces.
    if (kind == static_cast<size_t>(Primitive::Plane) || blended) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    glDrawElementsInstanced(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(list.size()));
    ++stats_.drawCalls;
  }
}

void SceneRenderer::draw(const Camera* camera, const Vec2& viewport) {
  stats_ = {};
  glViewport(0, 0, static_cast<GLsizei>(viewport.x), static_cast<GLsizei>(viewport.y));
  if (!ready_ || !camera || viewport.x <= 0 || viewport.y <= 0) {
    glClearColor(0.2f, 0.2f, 0.22f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  const Mat4 viewProjection = camera->projectionMatrix(viewport.x / viewport.y) * camera->viewMatrix();
  const Color horizon = mix(camera->backgroundColor, Color::white(), 0.45f);
  const Color zenith = mix(camera->backgroundColor, Color::black(), 0.2f);
  const float fogEnd = std::min(look.fogEnd, camera->farClipPlane);
  collect(*camera, viewProjection);

  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  drawBatches(viewProjection, camera->transform().position(), horizon, fogEnd, false);
  drawSky(viewProjection, horizon, zenith);

  glDepthFunc(GL_LESS);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  drawBatches(viewProjection, camera->transform().position(), horizon, fogEnd, true);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace engine
