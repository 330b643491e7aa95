#pragma once
// An object followed by all its descendants, depth-first in child order: a
// traffic car's route and the parts of a wreck.
#include <vector>

#include "engine/core/engine.hpp"

namespace game {

std::vector<engine::Ref<engine::GameObject>> selfAndDescendants(engine::Transform& root);

}  // namespace game
