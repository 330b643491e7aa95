#pragma once
// What a destroyed car leaves behind: the wreck its traffic component names and the one its
// police component names, both at the car's pose (a car carrying both leaves two). The player's
// weapons and the hero's smash call this one procedure.
#include "engine/core/engine.hpp"

namespace game {

// Spawns the car's wrecks; returns how many it spawned (0 for a car with neither component).
int spawnCarWrecks(const engine::GameObject& car);

}  // namespace game
