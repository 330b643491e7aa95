/*
 * Maps a pointer's place along a box to a value from 0 to 1 and notifies listeners through
 * setValue.
 */
#include "engine/ui/slider.hpp"

namespace engine {

void RangeWidget::setValue(float v) {
  const float before = value_;
  setValueWithoutNotify(v);
  // Compares after clamping, so pushing further past an end stays silent.
  if (value_ != before) onValueChanged.invoke(Ref<GameObject>(&gameObject()));
}

void RangeWidget::setValueWithoutNotify(float v) { value_ = std::isnan(v) ? 0.0f : clamp01(v); }

float RangeWidget::fractionAt(const Vec2& p) {
  const Rect r = screenRect();
  const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  float f = horizontal ? (r.width > 0 ? (p.x - r.x) / r.width : 0) : (r.height > 0 ? (p.y - r.y) / r.height : 0);
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) f = 1 - f;
  return clamp01(f);
}

void RangeWidget::dragTo(const Vec2& point) {
  if (interactable) setValue(fractionAt(point));
}

void Scrollbar::dragTo(const Vec2& point) {
  if (!interactable) return;
  // The handle's centre follows the pointer; its ends stop at the ends of the bar.
  const float s = clamp01(size);
  // With a handle of 0.2, a pointer at 0.3 gives (0.3 - 0.1) / 0.8 = 0.25. A handle that fills the
  // bar has no travel, so it gives 0 instead of dividing by zero.
  setValue(s >= 1 ? 0 : (fractionAt(point) - s * 0.5f) / (1 - s));
}

}  // namespace engine
