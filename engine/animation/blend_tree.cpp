#include "engine/animation/blend_tree.hpp"

namespace engine {

namespace {

void weights1D(const std::vector<BlendTreeChild>& c, float x, std::vector<float>& w) {
  // The nearest threshold at or below x and the nearest above; beyond the ends the end child.
  int below = -1, above = -1;
  for (size_t i = 0; i < c.size(); ++i) {
    const float t = c[i].threshold;
    if (t <= x && (below < 0 || t > c[static_cast<size_t>(below)].threshold)) below = static_cast<int>(i);
    if (t > x && (above < 0 || t < c[static_cast<size_t>(above)].threshold)) above = static_cast<int>(i);
  }
  if (below < 0) {
    w[static_cast<size_t>(above)] = 1;
  } else if (above < 0) {
    w[static_cast<size_t>(below)] = 1;
  } else {
    const float lo = c[static_cast<size_t>(below)].threshold, hi = c[static_cast<size_t>(above)].threshold;
    const float t = (x - lo) / (hi - lo);
    w[static_cast<size_t>(below)] = 1 - t;
    w[static_cast<size_t>(above)] = t;
  }
}

// Gradient bands: each point's influence falls from 1 at the point to 0 at every other point
// along the line toward it; the smallest of those is the point's weight before normalising.
void weights2D(const std::vector<BlendTreeChild>& c, Vec2 p, std::vector<float>& w) {
  float sum = 0;
  for (size_t i = 0; i < c.size(); ++i) {
    const Vec2 pi = c[i].position;
    float h = 1;
    for (size_t j = 0; j < c.size() && h > 0; ++j) {
      if (j == i) continue;
      const Vec2 d = c[j].position - pi;
      const float len2 = glm::dot(d, d);
      if (len2 <= kEpsilon) continue;  // the same point twice: the first one takes it
      h = std::min(h, 1 - glm::dot(p - pi, d) / len2);
    }
    // A point placed twice counts once.
    for (size_t j = 0; j < i && h > 0; ++j)
      if (glm::dot(c[j].position - pi, c[j].position - pi) <= kEpsilon) h = 0;
    w[i] = std::max(h, 0.0f);
    sum += w[i];
  }
  if (sum > kEpsilon) {
    for (float& v : w) v /= sum;
    return;
  }
  // Far outside every band: the nearest point.
  size_t nearest = 0;
  for (size_t i = 1; i < c.size(); ++i)
    if (glm::dot(c[i].position - p, c[i].position - p) < glm::dot(c[nearest].position - p, c[nearest].position - p))
      nearest = i;
  std::fill(w.begin(), w.end(), 0.0f);
  w[nearest] = 1;
}

}  // namespace

void BlendTree::weights(float x, float y, std::vector<float>& out) const {
  out.assign(children.size(), 0.0f);
  if (children.empty()) return;
  // A parameter gone bad (NaN, infinite) blends as 0 rather than poisoning the pose.
  if (!std::isfinite(x)) x = 0;
  if (!std::isfinite(y)) y = 0;
  if (type == BlendTreeType::Simple1D) weights1D(children, x, out);
  else weights2D(children, {x, y}, out);
}

}  // namespace engine
