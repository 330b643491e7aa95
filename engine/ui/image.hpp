#pragma once
// A picture (or a plain colour box when it has no sprite), optionally drawn only in part: a
// filled image shows fillAmount of itself, for bars and radial timers.
#include "engine/image/sprite.hpp"
#include "engine/ui/widget.hpp"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  SpritePtr sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
  // Radial: 0 starts at the top and turns clockwise.
  int fillOrigin = 0;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1; a NaN reads as 0.
  void setFillAmount(float amount);

  // Sizes the box to the sprite's own pixel size. Without a sprite: one warning, no change.
  void setNativeSize();

 private:
  float fillAmount_ = 1.0f;
  bool warnedNoSprite_ = false;
};

}  // namespace engine
