#pragma once
// Draws the puffs of every playing ParticleEffect as soft round billboards facing the camera:
// alpha-blended ones (smoke, dust, splashes) from the back to the front, then additive ones
// (fire, sparks, flashes) glowing on top. Tested against the depth, never writing it.
#include <vector>

#include "engine/graphics/camera.hpp"

namespace engine {

class ParticleRenderer {
 public:
  ParticleRenderer() = default;
  ~ParticleRenderer();
  ParticleRenderer(const ParticleRenderer&) = delete;
  ParticleRenderer& operator=(const ParticleRenderer&) = delete;

  bool init();
  // Returns the number of puffs drawn.
  int draw(const Camera& camera, const Mat4& viewProjection, const Color& fog, Vec2 fogRange, int& drawCalls);

 private:
  struct Billboard {
    float position[3];
    float size;
    float color[4];
  };
  void drawList(std::vector<Billboard>& list, int& drawCalls);
  unsigned program_ = 0, vao_ = 0, instanceBuffer_ = 0;
  size_t capacity_ = 0;
  std::vector<Billboard> alpha_, additive_;
};

}  // namespace engine
