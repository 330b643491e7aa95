#include "world/frame_steps.hpp"

namespace game {

engine::Routine stepAtEachFrameEnd(std::function<void()> step) {
  for (;;) {
    step();
    co_await engine::endOfFrame();
  }
}

}  // namespace game
