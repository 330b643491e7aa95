#pragma once
// A state's motion blended from several clips by float parameters: along one parameter by
// thresholds ("Forward": idle 0, walk 0.5, run 1), or over two ("Forward" and "Turn") by points in
// the plane. The clips play in step: one normalised time, a length that is the weighted mean of
// theirs.
#include <string>
#include <vector>

#include "engine/animation/clip.hpp"

namespace engine {

enum class BlendTreeType {
  Simple1D,  // linear between the two thresholds around the parameter, clamped at the ends
  // Gradient-band interpolation over freely placed points: exact at each point, smooth between,
  // for velocity-like pairs such as "Forward" and "Turn".
  Freeform2D,
};

struct BlendTreeChild {
  AnimationClipPtr clip;
  float threshold = 0;         // 1D
  Vec2 position{0, 0};         // 2D: (x parameter, y parameter)
  float timeScale = 1.0f;      // plays this child faster or slower than the tree
};

struct BlendTree {
  BlendTreeType type = BlendTreeType::Simple1D;
  std::string parameter;   // x
  std::string parameterY;  // 2D only
  std::vector<BlendTreeChild> children;

  bool empty() const { return children.empty(); }
  BlendTree& add(AnimationClipPtr clip, float threshold) {
    children.push_back({std::move(clip), threshold, {threshold, 0}, 1.0f});
    return *this;
  }
  BlendTree& add(AnimationClipPtr clip, Vec2 position) {
    children.push_back({std::move(clip), position.x, position, 1.0f});
    return *this;
  }
  // One weight per child for the parameter values; they sum to 1 (all 0 for a tree without
  // children).
  void weights(float x, float y, std::vector<float>& out) const;
};

}  // namespace engine
