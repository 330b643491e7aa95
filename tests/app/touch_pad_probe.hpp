#pragma once
// A touch pad's drag lasts one frame (it rests at 0 after the frame's readers), so tests read it
// the way the game does: from a component's update.
#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/ui/joystick.hpp"

namespace test {

struct TouchPadProbe : engine::Component {
  engine::Ref<engine::TouchPad> pad;
  float most = 0;  // the largest rightward drag seen in a frame
  void update() override {
    if (engine::TouchPad* p = pad.get()) most = std::max(most, p->horizontal());
  }
};

}  // namespace test
