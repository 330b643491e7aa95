#pragma once
// A police car's light bar: the pieces named "LightBarRed" and "LightBarBlue" anywhere under
// the car (a model's pieces of those names as well as the stand-in boxes) flash in turn, each
// glowing in its own colour for half of every period and dark for the other half.
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/graphics/camera.hpp"

namespace game {

class PoliceLights : public engine::Component {
 public:
  static constexpr const char* kRed = "LightBarRed";
  static constexpr const char* kBlue = "LightBarBlue";
  float period = 0.8f;  // seconds for red then blue

  void start() override;
  void update() override;
  bool redLit() const { return redLit_; }

 private:
  struct Lamp {
    engine::Ref<engine::MeshRenderer> renderer;
    engine::Color colour;  // as built: the colour it glows in
  };
  void show();
  std::vector<Lamp> red_, blue_;
  float clock_ = 0;
  bool redLit_ = true;
};

}  // namespace game
