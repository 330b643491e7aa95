#include "engine/ui/image.hpp"

#include <utility>

namespace engine {

void Image::setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : clamp01(amount); }

void Image::setNativeSize() {
  if (!sprite) {
    if (std::exchange(warnedNoSprite_, true)) return;
    logWarning("Image on ", gameObject().name(), " has no sprite to take its native size from");
    return;
  }
  RectTransform& r = rectTransform();
  // Keep the box where it is when anchors span the parent: only the size it adds changes.
  const Vec2 span = r.size() - r.sizeDelta;
  r.sizeDelta = sprite->nativeSize() - span;
}

}  // namespace engine
