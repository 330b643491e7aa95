#pragma once
// A full-screen image that fades: the image and the fading behaviour are switched on and off
// apart. While the behaviour runs, the image's alpha moves from fromAlpha to toAlpha over
// duration seconds of game time, starting again each time the behaviour is switched on.
#include "engine/ui/image.hpp"

namespace engine {

class ScreenFader : public Component {
 public:
  float fromAlpha = 1.0f;
  float toAlpha = 0.0f;
  float duration = 1.0f;

  // The image on the same object (added, full-screen and black, if there is none).
  Image* image();
  float alpha() { return image()->color.a; }
  bool finished() const { return elapsed_ >= duration; }

  void awake() override;
  void onEnable() override;
  void update() override;

 private:
  float elapsed_ = 0;
};

}  // namespace engine
