/*
 * Drives the alpha of an image on the same object from a clock that enabling resets, finding or
 * adding that image on each use.
 */
#include "engine/fx/screen_fader.hpp"

namespace engine {

Image* ScreenFader::image() {
  if (Image* i = getComponent<Image>()) return i;
  auto* i = gameObject().addComponent<Image>();
  i->color = Color::black();
  i->raycastTarget = false;  // a fade must never swallow presses
  i->rectTransform().stretch();
  return i;
}

void ScreenFader::awake() { image(); }

void ScreenFader::onEnable() {
  elapsed_ = 0;
  image()->color.a = fromAlpha;
}

void ScreenFader::update() {
  elapsed_ = std::min(duration, elapsed_ + Time::deltaTime());
  // A duration of 0 lands on toAlpha at the first update.
  const float t = duration > 0 ? elapsed_ / duration : 1.0f;
  image()->color.a = lerp(fromAlpha, toAlpha, t);
}

}  // namespace engine
