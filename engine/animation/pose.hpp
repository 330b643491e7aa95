#pragma once
// Binds clips' bone tracks to the child objects they name under an animated object and blends
// weighted clip samples into one local pose per bone, layer over layer, then writes the poses to
// those very objects (so whatever hangs under a bone moves with it).
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/clip.hpp"
#include "engine/core/game_object.hpp"

namespace engine {

class PoseBlender {
 public:
  using Warn = std::function<void(const std::string&)>;

  // Forgets every binding: the next bind resolves the paths again and takes fresh rest poses.
  void clear();
  // Resolves the clip's tracks under root once per clip; a path that names no child is one call
  // of warn and is left out. The clip must outlive the binding (clear() before letting it go).
  void bind(const AnimationClip& clip, Transform& root, const Warn& warn);
  size_t boneCount() const { return bones_.size(); }
  bool empty() const { return bones_.empty(); }
  // Per bone: whether its path is one of paths or lies under one ("Body" covers "Body/Arm").
  std::vector<char> mask(const std::vector<std::string>& paths) const;

  // One frame: begin, then per layer from the base up: add weighted clip samples, endLayer; then
  // apply. On the base layer the share of weight no clip covers takes the bone's rest pose; on a
  // layer above it is the pose of the layers below, and the layer then overrides those by weight.
  void begin();
  void add(const AnimationClip& clip, float seconds, float weight);
  void endLayer(float weight, const std::vector<char>* mask = nullptr);
  void apply();

 private:
  struct Bone {
    std::string path;
    Ref<GameObject> object;
    Vec3 restPosition, restScale;
    Quat restRotation;
    Vec3 position, scale;  // the blend so far this frame
    Quat rotation;
  };
  struct Sum {
    Vec3 position{0, 0, 0};
    Vec4 rotation{0, 0, 0, 0};
    Vec3 scale{0, 0, 0};
    float wPosition = 0, wRotation = 0, wScale = 0;
  };
  struct Bound {
    const AnimationClip* clip;
    std::vector<int> bone;  // per track; -1: not found
  };
  const Bound* bound(const AnimationClip& clip) const;

  std::vector<Bone> bones_;
  std::vector<Sum> sums_;
  std::vector<Bound> clips_;
};

}  // namespace engine
