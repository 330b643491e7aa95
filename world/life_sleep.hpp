#pragma once
// The city's life sleeps where nobody looks: a car, pedestrian, jogger or helicopter farther
// than wakeDistance from the viewing camera stops being steered (its agent leaves the crowd,
// its mover and animation pause) and stands where it was, still drawn and still solid; it
// carries on from there once the camera comes back within reach. A city of hundreds then costs
// a frame about what the few dozen in view cost.
#include <vector>

#include "engine/core/engine.hpp"

namespace game {

class LifeSleep : public engine::Component {
 public:
  float wakeDistance = 170;  // well past where fog starts to thin the view
  float margin = 20;         // asleep only past wakeDistance + margin, so the edge does not flicker
  float checkInterval = 0.25f;

  void add(engine::GameObject& life) { life_.push_back({&life, false}); }
  // Checks everyone now (also done every checkInterval seconds).
  void check();
  bool asleep(const engine::GameObject& life) const;
  int asleepCount() const;

  void start() override;

 private:
  struct Life {
    engine::Ref<engine::GameObject> object;
    bool asleep;
  };
  std::vector<Life> life_;
};

}  // namespace game
