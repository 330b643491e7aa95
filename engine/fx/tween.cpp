/*
 * Tween checks a request, records the starting scale and hands it to the object's engine's
 * TweenSystem, which holds the running tweens in one list. Each animation step advances them,
 * writes one axis of the local scale and then drops those that are finished or whose object is
 * gone.
 */
#include "engine/fx/tween.hpp"

namespace engine {

float applyEase(Ease ease, float t) {
  t = clamp01(t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    // Both halves give 0.5 at t = 0.5, so the curve has no jump.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
  }
  return t;
}

void Tween::scaleAxis(GameObject* object, int axis, float target, float duration, Ease ease) {
  if (!object) {
    logWarning("A scale tween was asked for with no object");
    return;
  }
  if (axis < 0 || axis > 2) {
    logError("Scale tween on ", object->name(), ": axis ", axis, " is not x, y or z");
    return;
  }
  TweenSystem::ScaleTween t;
  t.object = object;
  t.axis = axis;
  // Read now, so a tween that replaces a running one carries on from the present scale.
  t.from = object->transform().localScale()[axis];
  t.to = target;
  t.duration = duration;
  t.ease = ease;
  object->engine().system<TweenSystem>().start(t);
}

void Tween::scale(GameObject* o, const Vec3& target, float duration, Ease e) {
  for (int axis = 0; axis < 3; ++axis) scaleAxis(o, axis, target[axis], duration, e);
}

void Tween::kill(GameObject* object) {
  if (object) object->engine().system<TweenSystem>().kill(object);
}

bool Tween::isTweening(GameObject* object) {
  return object && object->engine().system<TweenSystem>().isTweening(object);
}

namespace {
void setAxis(GameObject& g, int axis, float v) {
  // Reads the whole scale and changes one component, so tweens on the other axes keep their
  // values.
  Vec3 s = g.transform().localScale();
  s[axis] = v;
  g.transform().setLocalScale(s);
}
}  // namespace

void TweenSystem::start(ScaleTween tween) {
  GameObject* g = tween.object.get();
  if (!g || tween.axis < 0 || tween.axis > 2) {
    logError("Scale tween refused: ", g ? "the axis is not x, y or z" : "its object is gone");
    return;
  }
  // Comes before the duration check, so setting a value at once also ends the older tween, which
  // would otherwise overwrite it on the next step.
  std::erase_if(tweens_, [&](const ScaleTween& t) { return t.object.get() == g && t.axis == tween.axis; });
  if (tween.duration <= 0) {
    setAxis(*g, tween.axis, tween.to);
    return;
  }
  tweens_.push_back(tween);
}

void TweenSystem::kill(GameObject* object) {
  std::erase_if(tweens_, [&](const ScaleTween& t) { return t.object.get() == object; });
}

bool TweenSystem::isTweening(GameObject* object) const {
  for (const auto& t : tweens_)
    if (t.object.get() == object) return true;
  return false;
}

void TweenSystem::animate(float dt) {
  for (auto& t : tweens_) {
    GameObject* g = t.object.get();
    if (!g) continue;
    // Capped at the duration, so a long frame can't overshoot.
    t.elapsed = std::min(t.duration, t.elapsed + dt);
    // The end lands exactly on the target, whatever the rounding on the way.
    const float v = t.elapsed >= t.duration ? t.to : lerpUnclamped(t.from, t.to, applyEase(t.ease, t.elapsed / t.duration));
    setAxis(*g, t.axis, v);
  }
  // Removal waits until the loop is over, as erasing inside it would invalidate the iteration.
  std::erase_if(tweens_, [](const ScaleTween& t) { return !t.object || t.elapsed >= t.duration; });
}

}  // namespace engine
