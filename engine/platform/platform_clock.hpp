#pragma once
// Runs the timers of the platform's stand-ins (ad panels, toasts) on real time, once a frame.
#include "engine/core/engine.hpp"

namespace engine {

class PlatformClock : public System {
 public:
  void poll() override;
  // Makes sure the running engine ticks the stand-ins.
  static void ensure() {
    if (Engine::exists()) Engine::current().system<PlatformClock>();
  }
};

}  // namespace engine
