#pragma once
// The endless routine of every moving part of the city: one step now, then one at the end of
// each frame (after drawing), until the object goes or is switched off.
#include <functional>

#include "engine/core/engine.hpp"

namespace game {

engine::Routine stepAtEachFrameEnd(std::function<void()> step);

}  // namespace game
