#pragma once
// Scale tweens, one per object and axis, run in the engine's animation phase on scaled game time
// (they stand still while the time scale is 0). A new tween on an axis starts from wherever the
// axis has got to and replaces the old one.
#include <vector>

#include "engine/core/engine.hpp"

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad };
float applyEase(Ease ease, float t);

class Tween {
 public:
  // axis: 0 x, 1 y, 2 z. A duration of 0 or less sets the value at once.
  static void scaleAxis(GameObject* object, int axis, float target, float duration, Ease ease = Ease::Linear);
  static void scaleX(GameObject* o, float target, float duration, Ease e = Ease::Linear) { scaleAxis(o, 0, target, duration, e); }
  static void scaleY(GameObject* o, float target, float duration, Ease e = Ease::Linear) { scaleAxis(o, 1, target, duration, e); }
  static void scaleZ(GameObject* o, float target, float duration, Ease e = Ease::Linear) { scaleAxis(o, 2, target, duration, e); }
  // Three tweens, one per axis.
  static void scale(GameObject* o, const Vec3& target, float duration, Ease e = Ease::Linear);
  // Stops the object's tweens where they are.
  static void kill(GameObject* object);
  static bool isTweening(GameObject* object);
};

class TweenSystem : public System {
 public:
  struct ScaleTween {
    Ref<GameObject> object;
    int axis = 0;
    float from = 0, to = 0;
    float duration = 0, elapsed = 0;
    Ease ease = Ease::Linear;
  };
  void start(ScaleTween tween);
  void kill(GameObject* object);
  bool isTweening(GameObject* object) const;
  size_t count() const { return tweens_.size(); }
  void animate(float dt) override;

 private:
  std::vector<ScaleTween> tweens_;
};

}  // namespace engine
