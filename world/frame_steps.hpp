#pragma once
// The endless routine of every moving part of the city: one step now, then one at the end of
// each frame (after drawing), until the object goes or is switched off. While its component is
// switched off (asleep far from the camera) the step is skipped.
#include <functional>

#include "engine/core/engine.hpp"

namespace game {

engine::Routine stepAtEachFrameEnd(const engine::Component& self, std::function<void()> step);

}  // namespace game
