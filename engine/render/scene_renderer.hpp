#pragma once
// Draws the 3D view: every MeshRenderer in view (primitives and model meshes) lit by a sun that
// casts shadows, sky light and distance fog; the sky; then what is see-through (blended surfaces,
// markers and particles) from the back to the front. Renderers of one mesh and look go out in a
// single instanced draw; skinned meshes are posed on the GPU from their bones.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/graphics/camera.hpp"
#include "engine/render/primitive_mesh.hpp"

namespace engine {

struct Mesh;
class Texture;
class SkinnedMeshRenderer;
class ShadowMap;
class ParticleRenderer;

struct SceneLook {
  Vec3 towardSun = normalized(Vec3(-0.35f, 0.8f, -0.45f));
  Color sunColor{1.0f, 0.95f, 0.85f, 1};
  Color skyLight{0.55f, 0.6f, 0.7f, 1};
  Color groundLight{0.3f, 0.28f, 0.25f, 1};
  // Fog starts this far from the camera and is complete at fogEnd (or the far plane if nearer).
  float fogStart = 120.0f;
  float fogEnd = 650.0f;
  // How dark the sun's shadow leaves a surface: 0 keeps only the sky light, 1 no shadow at all.
  float shadowLight = 0.0f;
};

// What a slower machine turns down (the settings "shadowMapSize", "shadowDistance" and
// "msaaSamples" set these in the client).
struct RenderQuality {
  int shadowMapSize = 2048;      // texels per side of the sun's shadow map; 0 draws no shadows
  float shadowDistance = 80.0f;  // metres from the camera that receive shadows
  int msaaSamples = 4;           // samples per pixel of the 3D view; 0 or 1 for none
};

struct DrawStats {
  int drawn = 0;
  int culled = 0;
  int drawCalls = 0;
  int triangles = 0;  // in the view
  int shadowCasters = 0;
  int casterTriangles = 0;  // in the shadow map
  int particles = 0;
};

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Needs a current OpenGL 3.3 context. False (and an error line) when the shaders do not build.
  bool init();
  bool ready() const { return ready_; }

  // Draws into the bound framebuffer over the whole viewport. Without a camera it clears to grey.
  void draw(const Camera* camera, const Vec2& viewportPixels);
  // Draws a camera's view into a box of the bound framebuffer (pixels from its bottom-left
  // corner) over what is there: no shadows, fog or particles (a map's plain view). Leaves the
  // last frame's stats as they are.
  void drawInset(const Camera& camera, const Vec2& cornerPixels, const Vec2& sizePixels);
  const DrawStats& stats() const { return stats_; }

  // The sun's view of the world for the last frame (world to its clip space).
  const Mat4& lightViewProjection() const { return lightViewProjection_; }

  SceneLook look;
  RenderQuality quality;

 private:
  struct Instance {
    float model[16];
    float normal[9];
    float size[4];  // x, y, z, capsule flag
    float color[4];
    float emission[3];
  };
  struct GpuMesh {
    unsigned vao = 0, vertexBuffer = 0, indexBuffer = 0, instanceBuffer = 0;
    int indexCount = 0;
    size_t instanceCapacity = 0;
    bool closed = true;  // back faces can be culled
  };
  // What one draw call shares.
  struct Look {
    GpuMesh* mesh = nullptr;
    unsigned texture = 0;
    Surface surface = Surface::Lit;
    bool doubleSided = false;
    bool shadowed = false;  // within the shadows' distance: its pixels look the sun's map up
    bool slab = false;      // flat and level (ground, road, pavement, water): drawn after the rest
    bool operator==(const Look&) const = default;
  };
  struct LookHash {
    size_t operator()(const Look& k) const;
  };
  struct Batch {
    Look look;
    std::vector<Instance> instances;
    std::vector<float> depths;  // each instance's order: its squared distance from the eye, or for a slab minus its top
  };
  struct Batches {
    std::vector<Batch> list;
    std::unordered_map<Look, size_t, LookHash> index;
    void clear();
    void add(const Look& look, const Instance& in, float depth);
    void sortNearFirst();
  };
  struct Blended {
    float depth;  // squared distance from the eye
    Look look;
    Instance instance;
    const SkinnedMeshRenderer* skin = nullptr;
  };
  struct Frame;

  template <class Layout>
  static void createBuffers(GpuMesh& mesh, const void* vertices, size_t bytes, const std::vector<uint32_t>& indices,
                            Layout layout);
  GpuMesh* gpuMesh(const std::shared_ptr<const Mesh>& mesh);
  unsigned gpuTexture(const std::shared_ptr<const Texture>& texture);
  void collect(const Frame& frame);
  void drawSky(const Frame& frame);
  // The program of a look's variant (built on first use, this frame's uniforms set), made current.
  unsigned program(bool shadowPass, const Look& look, bool skinned);
  void drawBatches(const Batches& batches, bool shadowPass);
  void drawSkinned(const SkinnedMeshRenderer& skin, const Look& look, bool shadowPass);
  void drawBlended();
  // Face culling, program, texture and blending for a look; the program, or 0 when it did not build.
  unsigned applyLook(const Look& look, bool shadowPass, bool blended, bool skinned);
  void upload(GpuMesh& mesh, const Instance* instances, size_t count);
  void resolveTarget(const Vec2& viewport);
  // What every draw leaves behind: no blending or culling, nothing bound.
  void leaveState();

  bool ready_ = false;
  struct Program {
    unsigned id = 0;
    uint64_t frame = 0;  // the frame whose uniforms it holds
  };
  std::unordered_map<int, Program> programs_;
  const Frame* frame_ = nullptr;  // while drawing
  uint64_t framesDrawn_ = 0;
  unsigned skyProgram_ = 0, skyVao_ = 0;
  // Each primitive at each level of detail (kDetailSlices): the coarser for what is smaller on screen.
  std::array<std::array<GpuMesh, 5>, kDetailSlices.size()> primitives_{};
  std::unordered_map<const Mesh*, std::pair<std::shared_ptr<const Mesh>, GpuMesh>> meshes_;
  std::unordered_map<const Texture*, std::pair<std::shared_ptr<const Texture>, unsigned>> textures_;
  Batches opaque_, casters_;
  std::vector<Blended> blended_;
  std::vector<std::pair<const SkinnedMeshRenderer*, Look>> skinnedOpaque_, skinnedCasters_;
  std::unique_ptr<ShadowMap> shadows_;
  std::unique_ptr<ParticleRenderer> particles_;
  // The multisampled target the view is drawn into, then resolved into the bound framebuffer.
  unsigned msaaFramebuffer_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  int msaaWidth_ = 0, msaaHeight_ = 0, msaaSamples_ = 0;
  Mat4 lightViewProjection_{1.0f};
  DrawStats stats_;
};

}  // namespace engine
