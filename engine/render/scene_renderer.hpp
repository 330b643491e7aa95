#pragma once
// Draws the 3D view: a sky, then every MeshRenderer primitive in view with a sun, sky light and
// distance fog. Primitives of one kind go out in a single instanced draw.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/graphics/camera.hpp"

namespace engine {

struct SceneLook {
  Vec3 towardSun = normalized(Vec3(-0.35f, 0.8f, -0.45f));
  Color sunColor{1.0f, 0.95f, 0.85f, 1};
  Color skyLight{0.55f, 0.6f, 0.7f, 1};
  Color groundLight{0.3f, 0.28f, 0.25f, 1};
  // Fog starts this far from the camera and is complete at fogEnd (or the far plane if nearer).
  float fogStart = 120.0f;
  float fogEnd = 900.0f;
};

struct DrawStats {
  int drawn = 0;
  int culled = 0;
  int drawCalls = 0;
};

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Needs a current OpenGL 3.3 context. False (and an error line) when the shaders do not build.
  bool init();
  bool ready() const { return ready_; }

  // Draws into the bound framebuffer over the whole viewport. Without a camera it clears to grey.
  void draw(const Camera* camera, const Vec2& viewportPixels);
  const DrawStats& stats() const { return stats_; }

  SceneLook look;

 private:
  struct Instance {
    float model[16];
    float normal[9];
    float size[4];  // x, y, z, capsule flag
    float color[4];
  };
  struct Batch {
    unsigned vao = 0, vertexBuffer = 0, indexBuffer = 0, instanceBuffer = 0;
    int indexCount = 0;
    size_t instanceCapacity = 0;
  };
  void collect(const Camera& camera, const Mat4& viewProjection);
  void drawSky(const Mat4& viewProjection, const Color& horizon, const Color& zenith);
  void drawBatches(const Mat4& viewProjection, const Vec3& eye, const Color& fog, float fogEnd, bool blended);

  bool ready_ = false;
  unsigned meshProgram_ = 0, skyProgram_ = 0, skyVao_ = 0;
  std::array<Batch, 5> batches_{};
  std::array<std::vector<Instance>, 5> opaque_, blended_;
  DrawStats stats_;
};

}  // namespace engine
