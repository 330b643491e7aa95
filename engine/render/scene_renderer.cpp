#include "engine/render/scene_renderer.hpp"

#include <algorithm>
#include <cstring>

#include "engine/core/log.hpp"
#include "engine/graphics/mesh.hpp"
#include "engine/image/texture.hpp"
#include "engine/render/gl.hpp"
#include "engine/render/gl_program.hpp"
#include "engine/render/particle_renderer.hpp"
#include "engine/render/primitive_mesh.hpp"
#include "engine/render/shadow_map.hpp"

namespace engine {
namespace {

constexpr int kMaxJoints = 64;
constexpr float kFlatSlab = 0.3f;  // metres: thinner level things cast no shadow
// Pixels across on screen: what would be smaller is not drawn (a passer-by 400 m off, a wheel at
// 200 m: a dot the fog has half taken, which costs the software renderer as much as it shows),
// and a round primitive narrower than the second takes a coarse mesh, whose facets a few dozen
// pixels cannot show (under the third, the coarsest).
constexpr float kSmallestPixels = 3.0f;
constexpr float kFinePixels = 48.0f;
constexpr float kCoarsePixels = 20.0f;  // and under this, the coarsest

// Locations 0-2 per vertex of a primitive (position, normal, capsule side), 3-12 per instance,
// 13-15 per vertex of a model mesh (texture coordinates, bones, weights).
// The software renderer pays for every instruction of the pixel stage and for every value handed
// from corner to pixel, on every pixel; so all that is linear across a face is worked out at its
// corners. The light a surface takes from the sky and the sun is per vertex (low-poly faces are
// flat, so that is exact for them and round things only lose a little) and is multiplied into the
// colour there; the fog goes by depth along the view, which is linear across a face, so its
// corners' values interpolate exactly, and so do the sun's orthographic shadow-map coordinates.
// Each pixel is left with a clamp, a blend toward the fog and, in the shadows' reach, one lookup.
const char* kMeshVertex = R"(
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
layout(location = 12) in vec3 iEmission;
layout(location = 13) in vec2 aUv;
layout(location = 14) in vec4 aJoints;
layout(location = 15) in vec4 aWeights;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uTowardSun;
uniform vec3 uSunColor;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform mat4 uLightViewProjection;
uniform vec3 uShadow;  // texel's world size, distance that receives shadows, light left in shadow
uniform vec4 uFogPlane;     // fog's share at a point: dot(xyz, point) + w (0 where it starts, 1 where complete)
uniform vec4 uShadowPlane;  // the same for the shadows' fade toward the end of their distance
uniform float uTwoSided;
#if SKINNED
uniform mat4 uJoints[64];
#endif
// rgb: what multiplies the texture (or the whole colour when untextured, emission added); a: alpha.
out vec4 vLight;
#if TEXTURED
out vec2 vUv;
out vec3 vEmission;
#endif
#if SHADOWED
out vec3 vSunLight;  // what the sun adds where it is not shadowed
out vec3 vShadowCoord;
#endif
out vec2 vFade;  // fog's share, shadows' fade
#if SURFACE == 2
out vec3 vToEye;
out vec3 vNormal;
#endif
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
  vec4 world;
  vec3 n;
#if SKINNED
  {
    mat4 skin = aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)] +
                aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
    world = skin * vec4(aPosition, 1.0);
    n = mat3(skin) * aNormal;
  }
#else
  {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    world = model * vec4(p, 1.0);
    n = mat3(iNormal0, iNormal1, iNormal2) * (aNormal / max(abs(shape), vec3(1e-4)));
  }
#endif
  n = normalize(n);
  // A sheet seen from behind is lit on the side the eye sees (a flat face is on one side of the
  // eye at every corner).
  if (uTwoSided > 0.5 && dot(n, uEye - world.xyz) < 0.0) n = -n;
#if SURFACE == 0
  vec3 ambient = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5);
  vec3 sun = uSunColor * max(dot(n, uTowardSun), 0.0);
#else
  vec3 ambient = vec3(1.0);
  vec3 sun = vec3(0.0);
#endif
#if SHADOWED
  vSunLight = iColor.rgb * sun;
  // Pushed out along the normal by a texel or so, so a surface does not shadow itself.
  vec4 l = uLightViewProjection * vec4(world.xyz + n * uShadow.x * 1.5, 1.0);
  vShadowCoord = l.xyz / l.w * 0.5 + 0.5;
  vec3 light = iColor.rgb * ambient;
#else
  vec3 light = iColor.rgb * (ambient + sun);
#endif
#if TEXTURED
  vUv = aUv;
  vEmission = iEmission;
  vLight = vec4(light, iColor.a);
#else
  vLight = vec4(light + iEmission, iColor.a);
#endif
  vFade = vec2(dot(uFogPlane.xyz, world.xyz) + uFogPlane.w, dot(uShadowPlane.xyz, world.xyz) + uShadowPlane.w);
#if SURFACE == 2
  vToEye = uEye - world.xyz;
  vNormal = n;
#endif
  gl_Position = uViewProjection * world;
}
)";

// SURFACE 0 lit, 1 unlit, 2 marker; TEXTURED and SHADOWED 0 or 1. Each is its own program:
// Mesa's software renderer runs both sides of a branch, even on a uniform.
const char* kMeshFragment = R"(
in vec4 vLight;
#if TEXTURED
in vec2 vUv;
in vec3 vEmission;
#endif
#if SHADOWED
in vec3 vSunLight;
in vec3 vShadowCoord;
#endif
in vec2 vFade;
#if SURFACE == 2
in vec3 vToEye;
in vec3 vNormal;
#endif
uniform vec3 uFogColor;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uShadow;  // texel's world size, distance that receives shadows, light left in shadow
out vec4 outColor;

void main() {
  float f = clamp(vFade.x, 0.0, 1.0);
  f = f * f * (3.0 - 2.0 * f);
#if TEXTURED
  vec4 t = texture(uTexture, vUv);
  float alpha = vLight.a * t.a;
#else
  float alpha = vLight.a;
#endif
  vec3 light = vLight.rgb;
#if SHADOWED
  {
    // One compared lookup: the linear filter blends the four nearest texels' results. Outside the
    // map the border reads as lit; the shadow fades out toward the edge of its distance.
    float s = texture(uShadowMap, vec3(vShadowCoord.xy, min(vShadowCoord.z, 1.0)));
    light += vSunLight * mix(mix(uShadow.z, 1.0, s), 1.0, clamp(vFade.y, 0.0, 1.0));
  }
#endif
#if TEXTURED
  vec3 c = t.rgb * light + vEmission;
#else
  vec3 c = light;
#endif
#if SURFACE == 2
  {
    // Brightest where the eye grazes the surface, faint where it looks straight through, and
    // gone within a few metres of the eye.
    float d = length(vToEye);
    float rim = 1.0 - abs(dot(normalize(vNormal), vToEye / max(d, 1e-4)));
    float near = clamp((d - 2.0) / 8.0, 0.0, 1.0);
    outColor = vec4(c, alpha * (0.12 + 0.88 * rim * rim) * near * (1.0 - 0.6 * f));
    return;
  }
#endif
  outColor = vec4(mix(c, uFogColor, f), alpha);
}
)";

const char* kDepthFragment = R"(
void main() {}
)";

// The sky's view ray is worked out at the corners: before the divide by w it is linear across
// the screen, so only its normalising is left to each pixel.
const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
out vec3 vRay;
void main() {
  // One triangle that covers the screen.
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vec4 b = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vRay = b.xyz - uEye * b.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec3 vRay;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uGround;
uniform vec3 uTowardSun;
uniform vec3 uSunColor;
out vec4 outColor;
void main() {
  vec3 dir = normalize(vRay);
  vec3 sky = mix(uHorizon, uZenith, sqrt(clamp(dir.y, 0.0, 1.0)));
  vec3 c = dir.y >= 0.0 ? sky : mix(uHorizon, uGround, clamp(-dir.y * 6.0, 0.0, 1.0));
  float sun = max(dot(dir, uTowardSun), 0.0);
  // The disc and its glow without pow (two exponentials a pixel in the software renderer).
  float disc = clamp(1.0 - (1.0 - sun) * 400.0, 0.0, 1.0);
  float glow = sun * sun;
  glow *= glow;
  glow *= glow * glow;
  c += uSunColor * (disc * disc * disc * 2.0 + glow * 0.12);
  outColor = vec4(c, 1.0);
}
)";

Color mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// The six planes of a view volume, each pointing inward (x, y, z normal; w offset).
std::array<Vec4, 6> frustumPlanes(const Mat4& m) {
  auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  std::array<Vec4, 6> planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                                row(3) - row(1), row(3) + row(2), row(3) - row(2)};
  for (Vec4& p : planes) p /= glm::length(Vec3(p));
  return planes;
}

bool inside(const std::array<Vec4, 6>& planes, const Vec3& centre, float radius) {
  for (const Vec4& p : planes)
    if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
  return true;
}

// Interleaved vertex of a model mesh.
struct ModelVertex {
  float position[3];
  float normal[3];
  float uv[2];
  float joints[4];
  float weights[4];
};

}  // namespace

// What one frame's passes share.
struct SceneRenderer::Frame {
  const Camera* camera;
  Mat4 viewProjection;
  Vec3 eye;
  Color horizon, zenith;
  float fogEnd;
  Vec2 fog;  // where fog starts and where it is complete
  Vec4 depthPlane;  // a point's depth along the view: dot(xyz, point) + w
  bool shadowed;
  float pixelsPerMetre;  // on screen, for a thing 1 m from the eye (or at any distance without perspective)
};

namespace {

Vec4 depthPlane(const Camera& camera) {
  const Vec3 forward = camera.transform().forward();
  return Vec4(forward, -glm::dot(forward, camera.transform().position()));
}

// The plane whose value at a point goes from 0 at depth `from` to 1 at depth `to`.
Vec4 rampPlane(const Vec4& depth, float from, float to) {
  const float span = std::max(to - from, 1e-3f);
  return Vec4(Vec3(depth) / span, (depth.w - from) / span);
}

float pixelsPerMetre(const Camera& camera, float viewportHeight) {
  if (camera.orthographic) return viewportHeight / (2 * std::max(camera.orthographicSize, 1e-3f));
  return viewportHeight / (2 * std::tan(0.5f * camera.fieldOfView * kDeg2Rad));
}

}  // namespace

size_t SceneRenderer::LookHash::operator()(const Look& k) const {
  return std::hash<const void*>()(k.mesh) ^ (static_cast<size_t>(k.texture) << 8) ^
         (static_cast<size_t>(k.surface) << 4) ^ (k.doubleSided ? 1u : 0u) ^ (k.shadowed ? 2u : 0u) ^
         (k.slab ? 64u : 0u);
}

void SceneRenderer::Batches::clear() {
  list.clear();
  index.clear();
}

void SceneRenderer::Batches::add(const Look& look, const Instance& in, float depth) {
  auto [it, made] = index.try_emplace(look, list.size());
  if (made) list.push_back({look, {}, {}});
  list[it->second].instances.push_back(in);
  list[it->second].depths.push_back(depth);
}

void SceneRenderer::Batches::sortNearFirst() {
  // What is near is drawn first, so the pixels it covers are refused by the depth test before
  // anything behind is shaded there; whole batches go by their nearest member. The flat level
  // slabs go last, highest first: a street view is mostly ground, road and pavement lying one
  // over another and under everything else, so each of their pixels that anything covers is
  // refused instead of shaded and then drawn over.
  std::vector<Instance> sorted;
  std::vector<uint32_t> order;
  for (Batch& b : list) {
    order.resize(b.instances.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) { return b.depths[x] < b.depths[y]; });
    sorted.clear();
    for (uint32_t i : order) sorted.push_back(b.instances[i]);
    b.instances.swap(sorted);
    std::sort(b.depths.begin(), b.depths.end());
  }
  std::sort(list.begin(), list.end(), [](const Batch& x, const Batch& y) {
    if (x.look.slab != y.look.slab) return y.look.slab;
    return x.depths.front() < y.depths.front();
  });
}

SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() {
  if (!ready_) return;
  auto free = [](GpuMesh& b) {
    glDeleteBuffers(1, &b.vertexBuffer);
    glDeleteBuffers(1, &b.indexBuffer);
    glDeleteBuffers(1, &b.instanceBuffer);
    glDeleteVertexArrays(1, &b.vao);
  };
  for (auto& detail : primitives_)
    for (GpuMesh& b : detail) free(b);
  for (auto& [key, entry] : meshes_) free(entry.second);
  for (auto& [key, entry] : textures_) glDeleteTextures(1, &entry.second);
  shadows_.reset();
  particles_.reset();
  if (msaaFramebuffer_) glDeleteFramebuffers(1, &msaaFramebuffer_);
  if (msaaColor_) glDeleteRenderbuffers(1, &msaaColor_);
  if (msaaDepth_) glDeleteRenderbuffers(1, &msaaDepth_);
  glDeleteVertexArrays(1, &skyVao_);
  for (auto& [key, p] : programs_) glDeleteProgram(p.id);
  glDeleteProgram(skyProgram_);
}

namespace {
// The per-instance attributes, read from the instance buffer bound to GL_ARRAY_BUFFER.
template <class Instance>
void instanceAttributes() {
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  auto attribute = [&](GLuint location, GLint count, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    glVertexAttribDivisor(location, 1);
  };
  for (GLuint c = 0; c < 4; ++c) attribute(3 + c, 4, offsetof(Instance, model) + c * 4 * sizeof(float));
  for (GLuint c = 0; c < 3; ++c) attribute(7 + c, 3, offsetof(Instance, normal) + c * 3 * sizeof(float));
  attribute(10, 4, offsetof(Instance, size));
  attribute(11, 4, offsetof(Instance, color));
  attribute(12, 3, offsetof(Instance, emission));
}

void vertexAttribute(GLuint location, GLint count, GLsizei stride, size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
}
}  // namespace

// The buffers of a mesh: its vertices (laid out by layout), its triangles and its instances.
template <class Layout>
void SceneRenderer::createBuffers(GpuMesh& b, const void* vertices, size_t bytes, const std::vector<uint32_t>& indices,
                                  Layout layout) {
  glGenVertexArrays(1, &b.vao);
  glGenBuffers(1, &b.vertexBuffer);
  glGenBuffers(1, &b.indexBuffer);
  glGenBuffers(1, &b.instanceBuffer);
  glBindVertexArray(b.vao);
  glBindBuffer(GL_ARRAY_BUFFER, b.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), vertices, GL_STATIC_DRAW);
  layout();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  b.indexCount = static_cast<int>(indices.size());
  glBindBuffer(GL_ARRAY_BUFFER, b.instanceBuffer);
  instanceAttributes<Instance>();
  glBindVertexArray(0);
}

bool SceneRenderer::init() {
  if (ready_) return true;
  skyProgram_ = gl::linkProgram(kSkyVertex, kSkyFragment, "sky");
  particles_ = std::make_unique<ParticleRenderer>();
  if (!skyProgram_ || !particles_->init()) return false;
  // The plainest mesh program must build; the other variants build when first drawn.
  Frame probe{};
  frame_ = &probe;
  GpuMesh none;
  const bool built = program(false, Look{&none}, false) != 0 && program(true, Look{&none}, false) != 0;
  frame_ = nullptr;
  glUseProgram(0);
  if (!built) return false;
  glGenVertexArrays(1, &skyVao_);

  for (int kind = 0; kind < 5; ++kind)
    for (size_t detail = 0; detail < kDetailSlices.size(); ++detail) {
      const PrimitiveMesh mesh = buildPrimitiveMesh(static_cast<Primitive>(kind), kDetailSlices[detail]);
      GpuMesh& b = primitives_[detail][kind];
      b.closed = static_cast<Primitive>(kind) != Primitive::Plane;
      const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
      createBuffers(b, mesh.vertices.data(), mesh.vertices.size() * sizeof(MeshVertex), mesh.indices, [&] {
        vertexAttribute(0, 3, stride, offsetof(MeshVertex, position));
        vertexAttribute(1, 3, stride, offsetof(MeshVertex, normal));
        vertexAttribute(2, 1, stride, offsetof(MeshVertex, capSide));
      });
    }
  glBindVertexArray(0);
  shadows_ = std::make_unique<ShadowMap>();
  ready_ = true;
  return true;
}

SceneRenderer::GpuMesh* SceneRenderer::gpuMesh(const std::shared_ptr<const Mesh>& mesh) {
  auto it = meshes_.find(mesh.get());
  if (it != meshes_.end()) return &it->second.second;
  std::vector<ModelVertex> vertices(mesh->positions.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    ModelVertex& v = vertices[i];
    std::memcpy(v.position, &mesh->positions[i], sizeof v.position);
    const Vec3 n = i < mesh->normals.size() ? mesh->normals[i] : Vec3(0, 1, 0);
    std::memcpy(v.normal, &n, sizeof v.normal);
    const Vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2(0);
    v.uv[0] = uv.x;
    v.uv[1] = uv.y;
    for (int k = 0; k < 4; ++k) {
      v.joints[k] = i < mesh->joints.size() ? static_cast<float>(std::min<int>(mesh->joints[i][k], kMaxJoints - 1)) : 0;
      v.weights[k] = i < mesh->weights.size() ? mesh->weights[i][k] : (k == 0 ? 1.0f : 0.0f);
    }
  }
  GpuMesh b;
  // Meshes wind as the primitives do (a model's loader already turned its file's triangles).
  const std::vector<uint32_t>& indices = mesh->indices;
  const auto stride = static_cast<GLsizei>(sizeof(ModelVertex));
  createBuffers(b, vertices.data(), vertices.size() * sizeof(ModelVertex), indices, [&] {
    vertexAttribute(0, 3, stride, offsetof(ModelVertex, position));
    vertexAttribute(1, 3, stride, offsetof(ModelVertex, normal));
    vertexAttribute(13, 2, stride, offsetof(ModelVertex, uv));
    vertexAttribute(14, 4, stride, offsetof(ModelVertex, joints));
    vertexAttribute(15, 4, stride, offsetof(ModelVertex, weights));
  });
  return &meshes_.emplace(mesh.get(), std::make_pair(mesh, b)).first->second.second;
}

unsigned SceneRenderer::gpuTexture(const std::shared_ptr<const Texture>& texture) {
  if (!texture || texture->width() == 0 || texture->height() == 0) return 0;
  auto it = textures_.find(texture.get());
  if (it != textures_.end()) return it->second.second;
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // Rows come from the top of the picture; model texture coordinates count from the top too.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture->pixels()->data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D, 0);
  textures_.emplace(texture.get(), std::make_pair(texture, id));
  return id;
}

void SceneRenderer::collect(const Frame& frame) {
  opaque_.clear();
  casters_.clear();
  blended_.clear();
  skinnedOpaque_.clear();
  skinnedCasters_.clear();
  const auto planes = frustumPlanes(frame.viewProjection);
  const auto lightPlanes = frustumPlanes(lightViewProjection_);
  // Past the end of the fog everything is the fog's colour: nothing there is drawn.
  const float far = std::min(frame.camera->farClipPlane, frame.fogEnd);
  for (MeshRenderer* r : findObjectsOfType<MeshRenderer>()) {
    if (!r->enabled() || r->color.a <= 0.0f) continue;
    Look look;
    look.surface = r->surface;
    Mat4 world = r->transform().localToWorldMatrix();
    Vec3 size = r->size;
    Vec3 centreLocal = r->center;
    auto* skin = r->mesh && r->mesh->skinned() ? dynamic_cast<SkinnedMeshRenderer*>(r) : nullptr;
    if (r->mesh) {
      if (r->mesh->indices.empty()) continue;
      look.mesh = gpuMesh(r->mesh);
      look.texture = gpuTexture(r->texture);
      look.doubleSided = r->doubleSided;
      size = r->mesh->boundsMax - r->mesh->boundsMin;
      centreLocal = (r->mesh->boundsMax + r->mesh->boundsMin) * 0.5f;
      if (skin && !skin->bones.empty() && skin->bones.front()) {
        // Posed by its bones wherever they are: bounded around the first bone, generously.
        world = glm::translate(Mat4(1.0f), skin->bones.front()->transform().position());
        centreLocal = Vec3(0);
        size *= 2.0f;
      }
    } else {
      world = glm::translate(world, r->center);
      centreLocal = Vec3(0);
      look.mesh = &primitives_[0][static_cast<size_t>(r->primitive)];
      look.doubleSided = r->primitive == Primitive::Plane;
    }
    const Vec3 centre(world * Vec4(centreLocal, 1));
    const float stretch = std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])),
                                    glm::length(Vec3(world[2]))});
    const float radius = 0.5f * glm::length(size) * stretch;
    const bool blended = r->surface == Surface::Marker || r->color.a < 1.0f;
    const float eyeDistance = frame.camera->orthographic ? 1.0f : std::max(distance(centre, frame.eye), 1e-3f);
    const float pixels = 2 * radius * frame.pixelsPerMetre / eyeDistance;
    // Fog and shadows go by depth along the view, so what lies past their ends does too.
    const float depth = glm::dot(Vec3(frame.depthPlane), centre) + frame.depthPlane.w;
    const bool seen = depth - radius < far && pixels >= kSmallestPixels && inside(planes, centre, radius);
    if (!r->mesh && r->primitive != Primitive::Box && r->primitive != Primitive::Plane) {
      // How coarse a round thing may be goes by how wide its round side is on screen (a thin
      // post is tall but a few pixels across).
      const float across = r->primitive == Primitive::Sphere
                               ? 2 * radius
                               : std::max(glm::length(Vec3(world[0])) * size.x, glm::length(Vec3(world[2])) * size.z);
      const float acrossPixels = across * frame.pixelsPerMetre / eyeDistance;
      const size_t detail = acrossPixels >= kFinePixels ? 0 : acrossPixels >= kCoarsePixels ? 1 : 2;
      look.mesh = &primitives_[detail][static_cast<size_t>(r->primitive)];
    }
    // Past the shadows' distance the sun is never taken away, so such pixels skip the lookup.
    look.shadowed = frame.shadowed && look.surface == Surface::Lit &&
                    depth - radius < quality.shadowDistance;
    // A flat slab (ground, road, pavement, water) throws no shadow worth filling the map for.
    const float height = std::fabs(world[0].y) * size.x + std::fabs(world[1].y) * size.y + std::fabs(world[2].y) * size.z;
    const bool casts = frame.shadowed && !blended && r->castShadows && r->surface == Surface::Lit &&
                       height > kFlatSlab && inside(lightPlanes, centre, radius);
    if (!seen) ++stats_.culled;
    if (!seen && !casts) continue;

    Instance in;
    if (!r->mesh) world = glm::translate(r->transform().localToWorldMatrix(), r->center);
    else if (skin) world = Mat4(1.0f);
    std::memcpy(in.model, &world[0][0], sizeof in.model);
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(world)));
    std::memcpy(in.normal, &normal[0][0], sizeof in.normal);
    const Vec3 shape = r->mesh ? Vec3(1) : r->size;
    in.size[0] = shape.x;
    in.size[1] = shape.y;
    in.size[2] = shape.z;
    in.size[3] = !r->mesh && r->primitive == Primitive::Capsule ? 1.0f : 0.0f;
    in.color[0] = r->color.r;
    in.color[1] = r->color.g;
    in.color[2] = r->color.b;
    in.color[3] = std::min(r->color.a, 1.0f);
    in.emission[0] = r->emission.r;
    in.emission[1] = r->emission.g;
    in.emission[2] = r->emission.b;
    if (casts) {
      ++stats_.shadowCasters;
      if (skin) skinnedCasters_.push_back({skin, look});
      else {
        Look caster = look;
        caster.shadowed = false;  // the map's pass draws depth alone: one batch either way
        casters_.add(caster, in, 0.0f);
      }
    }
    if (!seen) continue;
    ++stats_.drawn;
    if (blended) blended_.push_back({sqrMagnitude(centre - frame.eye), look, in, skin});
    else if (skin) skinnedOpaque_.push_back({skin, look});
    else if (height <= kFlatSlab && !frame.camera->orthographic) {
      look.slab = true;
      opaque_.add(look, in, -(centre.y + 0.5f * height));
    } else {
      opaque_.add(look, in, sqrMagnitude(centre - frame.eye));
    }
  }
  opaque_.sortNearFirst();
}

void SceneRenderer::drawSky(const Frame& frame) {
  // Drawn after the solid things at the far plane, so only the pixels they leave get shaded.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(skyProgram_);
  gl::setMat4(skyProgram_, "uInverseViewProjection", glm::inverse(frame.viewProjection));
  gl::setVec3(skyProgram_, "uEye", frame.eye);
  gl::setColor(skyProgram_, "uHorizon", frame.horizon);
  gl::setColor(skyProgram_, "uZenith", frame.zenith);
  gl::setColor(skyProgram_, "uGround", mix(frame.horizon, look.groundLight, 0.6f));
  gl::setVec3(skyProgram_, "uTowardSun", normalized(look.towardSun));
  gl::setColor(skyProgram_, "uSunColor", look.sunColor);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthFunc(GL_LESS);
}

unsigned SceneRenderer::program(bool shadowPass, const Look& l, bool skinned) {
  const int key = (skinned ? 1 : 0) | (shadowPass ? 2 : 0) |
                  (shadowPass ? 0 : (l.texture ? 4 : 0) | (l.shadowed ? 8 : 0) |
                                        static_cast<int>(l.surface) << 4);
  auto it = programs_.find(key);
  if (it == programs_.end()) {
    const std::string defines = "#version 330 core\n#define SKINNED " + std::to_string(skinned ? 1 : 0) +
                                "\n#define TEXTURED " + std::to_string(key & 4 ? 1 : 0) + "\n#define SHADOWED " +
                                std::to_string(key & 8 ? 1 : 0) + "\n#define SURFACE " + std::to_string(key >> 4) + "\n";
    const std::string vertex = defines + kMeshVertex;
    const std::string fragment = defines + (shadowPass ? kDepthFragment : kMeshFragment);
    const unsigned p = gl::linkProgram(vertex.c_str(), fragment.c_str(), shadowPass ? "shadow casters" : "mesh");
    if (p) {
      glUseProgram(p);
      gl::setInt(p, "uTexture", 0);
      gl::setInt(p, "uShadowMap", 1);
    }
    it = programs_.emplace(key, Program{p, 0}).first;
  }
  Program& prog = it->second;
  if (prog.id && prog.frame != framesDrawn_) {
    // This frame's uniforms, set once per program per frame.
    prog.frame = framesDrawn_;
    const unsigned p = prog.id;
    glUseProgram(p);
    gl::setMat4(p, "uViewProjection", shadowPass ? lightViewProjection_ : frame_->viewProjection);
    gl::setVec3(p, "uTowardSun", normalized(look.towardSun));
    gl::setColor(p, "uSunColor", look.sunColor);
    gl::setColor(p, "uSkyLight", look.skyLight);
    gl::setColor(p, "uGroundLight", look.groundLight);
    gl::setVec3(p, "uEye", frame_->eye);
    gl::setColor(p, "uFogColor", frame_->horizon);
    gl::setVec4(p, "uFogPlane", rampPlane(frame_->depthPlane, frame_->fog.x, frame_->fog.y));
    gl::setVec4(p, "uShadowPlane", rampPlane(frame_->depthPlane, quality.shadowDistance * 0.8f, quality.shadowDistance));
    gl::setMat4(p, "uLightViewProjection", lightViewProjection_);
    gl::setVec3(p, "uShadow", Vec3(shadows_->texelWorldSize(), quality.shadowDistance, look.shadowLight));
  }
  glUseProgram(prog.id);
  return prog.id;
}

unsigned SceneRenderer::applyLook(const Look& l, bool shadowPass, bool blended, bool skinned) {
  // Closed shapes cull their back faces (in the sun's view too: the faces toward it are the ones
  // that shadow); open sheets and see-through things show both sides.
  const bool twoSided = l.doubleSided || !l.mesh->closed;
  if (blended || twoSided) glDisable(GL_CULL_FACE);
  else glEnable(GL_CULL_FACE);
  const unsigned p = program(shadowPass, l, skinned);
  if (shadowPass || !p) return p;
  glUniform1f(glGetUniformLocation(p, "uTwoSided"), blended || twoSided ? 1.0f : 0.0f);
  glBindTexture(GL_TEXTURE_2D, l.texture);
  if (blended) {
    if (l.surface == Surface::Marker) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  return p;
}

void SceneRenderer::upload(GpuMesh& b, const Instance* instances, size_t count) {
  glBindBuffer(GL_ARRAY_BUFFER, b.instanceBuffer);
  if (count > b.instanceCapacity) {
    b.instanceCapacity = std::max(count, b.instanceCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.instanceCapacity * sizeof(Instance)), nullptr,
                 GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(Instance)), instances);
  glBindVertexArray(b.vao);
}

void SceneRenderer::drawBatches(const Batches& batches, bool shadowPass) {
  for (const Batch& batch : batches.list) {
    if (!applyLook(batch.look, shadowPass, false, false)) continue;
    upload(*batch.look.mesh, batch.instances.data(), batch.instances.size());
    glDrawElementsInstanced(GL_TRIANGLES, batch.look.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.instances.size()));
    ++stats_.drawCalls;
    (shadowPass ? stats_.casterTriangles : stats_.triangles) +=
        batch.look.mesh->indexCount / 3 * static_cast<int>(batch.instances.size());
  }
}

void SceneRenderer::drawSkinned(const SkinnedMeshRenderer& skin, const Look& l, bool shadowPass) {
  const unsigned p = applyLook(l, shadowPass, skin.color.a < 1.0f || skin.surface == Surface::Marker, true);
  if (!p) return;
  std::vector<Mat4> joints = skin.jointMatrices();
  if (joints.size() > kMaxJoints) joints.resize(kMaxJoints);
  if (joints.empty()) joints.push_back(Mat4(1.0f));
  glUniformMatrix4fv(glGetUniformLocation(p, "uJoints"), static_cast<GLsizei>(joints.size()), GL_FALSE,
                     &joints[0][0][0]);
  Instance in{};
  const Mat4 identity(1.0f);
  std::memcpy(in.model, &identity[0][0], sizeof in.model);
  in.color[0] = skin.color.r;
  in.color[1] = skin.color.g;
  in.color[2] = skin.color.b;
  in.color[3] = std::min(skin.color.a, 1.0f);
  in.emission[0] = skin.emission.r;
  in.emission[1] = skin.emission.g;
  in.emission[2] = skin.emission.b;
  upload(*l.mesh, &in, 1);
  glDrawElementsInstanced(GL_TRIANGLES, l.mesh->indexCount, GL_UNSIGNED_INT, nullptr, 1);
  ++stats_.drawCalls;
  (shadowPass ? stats_.casterTriangles : stats_.triangles) += l.mesh->indexCount / 3;
}

void SceneRenderer::drawBlended() {
  if (blended_.empty()) return;
  // From the back to the front, so each one blends over what is behind it.
  std::sort(blended_.begin(), blended_.end(), [](const Blended& a, const Blended& b) { return a.depth > b.depth; });
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  std::vector<Instance> run;
  for (size_t i = 0; i < blended_.size();) {
    const Blended& first = blended_[i];
    if (first.skin) {
      drawSkinned(*first.skin, first.look, false);
      ++i;
      continue;
    }
    // Neighbours in the order that share a look go out together.
    run.clear();
    size_t j = i;
    while (j < blended_.size() && !blended_[j].skin && blended_[j].look == first.look) run.push_back(blended_[j++].instance);
    i = j;
    if (!applyLook(first.look, false, true, false)) continue;
    upload(*first.look.mesh, run.data(), run.size());
    glDrawElementsInstanced(GL_TRIANGLES, first.look.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(run.size()));
    ++stats_.drawCalls;
    stats_.triangles += first.look.mesh->indexCount / 3 * static_cast<int>(run.size());
  }
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_TRUE);
}

void SceneRenderer::resolveTarget(const Vec2& viewport) {
  GLint largest = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &largest);
  const int samples = std::min(quality.msaaSamples, static_cast<int>(largest));
  const int w = static_cast<int>(viewport.x), h = static_cast<int>(viewport.y);
  if (samples <= 1) {
    msaaSamples_ = 0;
    return;
  }
  if (msaaFramebuffer_ && w == msaaWidth_ && h == msaaHeight_ && samples == msaaSamples_) return;
  if (!msaaFramebuffer_) {
    glGenFramebuffers(1, &msaaFramebuffer_);
    glGenRenderbuffers(1, &msaaColor_);
    glGenRenderbuffers(1, &msaaDepth_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!complete) {
    logError("Multisampling with ", samples, " samples is not supported; the view is drawn without it");
    quality.msaaSamples = 0;
    msaaSamples_ = 0;
    return;
  }
  msaaWidth_ = w;
  msaaHeight_ = h;
  msaaSamples_ = samples;
}

void SceneRenderer::draw(const Camera* camera, const Vec2& viewport) {
  stats_ = {};
  glViewport(0, 0, static_cast<GLsizei>(viewport.x), static_cast<GLsizei>(viewport.y));
  if (!ready_ || !camera || viewport.x <= 0 || viewport.y <= 0) {
    glClearColor(0.2f, 0.2f, 0.22f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  const float aspect = viewport.x / viewport.y;
  Frame frame;
  frame.camera = camera;
  frame.viewProjection = camera->projectionMatrix(aspect) * camera->viewMatrix();
  frame.eye = camera->transform().position();
  frame.horizon = mix(camera->backgroundColor, Color::white(), 0.45f);
  frame.zenith = mix(camera->backgroundColor, Color::black(), 0.2f);
  frame.fogEnd = std::min(look.fogEnd, camera->farClipPlane);
  frame.fog = Vec2(std::min(look.fogStart, frame.fogEnd * 0.5f), frame.fogEnd);
  frame.pixelsPerMetre = pixelsPerMetre(*camera, viewport.y);
  frame.depthPlane = depthPlane(*camera);
  if (shadows_->size() != std::max(quality.shadowMapSize, 0)) shadows_->resize(quality.shadowMapSize);
  frame.shadowed = shadows_->size() > 0 && quality.shadowDistance > 0;
  if (frame.shadowed)
    lightViewProjection_ = shadows_->fit(*camera, aspect, look.towardSun, quality.shadowDistance);
  collect(frame);
  frame_ = &frame;
  ++framesDrawn_;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  if (frame.shadowed) {
    shadows_->beginCasters();
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    drawBatches(casters_, true);
    for (const auto& [skin, l] : skinnedCasters_) drawSkinned(*skin, l, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  resolveTarget(viewport);
  glBindFramebuffer(GL_FRAMEBUFFER, msaaSamples_ ? msaaFramebuffer_ : static_cast<GLuint>(target));
  glViewport(0, 0, static_cast<GLsizei>(viewport.x), static_cast<GLsizei>(viewport.y));
  glClear(GL_DEPTH_BUFFER_BIT);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, frame.shadowed ? shadows_->texture() : 0);
  glActiveTexture(GL_TEXTURE0);
  drawBatches(opaque_, false);
  for (const auto& [skin, l] : skinnedOpaque_) drawSkinned(*skin, l, false);
  drawSky(frame);
  drawBlended();
  stats_.particles = particles_->draw(*camera, frame.viewProjection, frame.horizon, frame.fog, stats_.drawCalls);

  if (msaaSamples_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    const auto w = static_cast<GLint>(viewport.x), h = static_cast<GLint>(viewport.y);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  }
  leaveState();
}

void SceneRenderer::leaveState() {
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  // The shadow map is not left bound for sampling while the next frame draws into it.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindVertexArray(0);
  glUseProgram(0);
  frame_ = nullptr;
}

void SceneRenderer::drawInset(const Camera& camera, const Vec2& corner, const Vec2& size) {
  if (!ready_ || size.x < 1 || size.y < 1) return;
  const DrawStats kept = stats_;
  Frame frame;
  frame.camera = &camera;
  frame.viewProjection = camera.projectionMatrix(size.x / size.y) * camera.viewMatrix();
  frame.eye = camera.transform().position();
  frame.horizon = mix(camera.backgroundColor, Color::white(), 0.45f);
  frame.zenith = mix(camera.backgroundColor, Color::black(), 0.2f);
  frame.fogEnd = camera.farClipPlane;
  frame.fog = Vec2(1e6f, 2e6f);  // a map stays clear from any height
  frame.shadowed = false;
  frame.pixelsPerMetre = pixelsPerMetre(camera, size.y);
  frame.depthPlane = depthPlane(camera);
  collect(frame);
  frame_ = &frame;
  ++framesDrawn_;
  const auto x = static_cast<GLint>(corner.x), y = static_cast<GLint>(corner.y);
  const auto w = static_cast<GLsizei>(size.x), h = static_cast<GLsizei>(size.y);
  glViewport(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_BLEND);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  drawBatches(opaque_, false);
  for (const auto& [skin, l] : skinnedOpaque_) drawSkinned(*skin, l, false);
  drawSky(frame);
  drawBlended();
  glDisable(GL_SCISSOR_TEST);
  leaveState();
  stats_ = kept;
}

}  // namespace engine
