#pragma once
// The enemies of the fights, as templates: robots (full and half size, articulated, with the
// "roboCam" of their last fall), helicopters (with the "Camera" of their last fall, flying on
// an agent at a height above the mesh), tanks (a turret that turns and a barrel that fires),
// each with its minimap marker, and the wrecks the hero leaves. The level setup spawns them by
// name ("Enemy/robot", "Enemy/halfRobot", "Enemy/copter", "Enemy/tank").
#include <string>

#include "engine/core/engine.hpp"

namespace content::enemies {

engine::Template robot(bool full);
engine::Template helicopter();
engine::Template tank();
engine::Template copterWreck();
engine::Template tankWreck();

// Registers the four enemy templates under the names level records use
// (levelDetails::enemyTemplate); the same templates every time.
void registerTemplates();

}  // namespace content::enemies
