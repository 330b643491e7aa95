/*
 * An endless coroutine that reads the component's enabled flag anew each frame, so stepping
 * resumes by itself once the component is switched on again.
 */
#include "world/frame_steps.hpp"

namespace game {

engine::Routine stepAtEachFrameEnd(const engine::Component& self, std::function<void()> step) {
  for (;;) {
    if (self.enabled()) step();
    co_await engine::endOfFrame();
  }
}

}  // namespace game
