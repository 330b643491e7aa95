#pragma once
// The level's kill bookkeeping in one place: what a level start counts, the level-clear test
// every weapon and health asks, and the slow-motion view of the last kill.
#include "engine/core/engine.hpp"

namespace game::kills {

// A level starts: the player is alive, nothing is killed yet, and the active enemies of each
// kind (by tag "EnemyRobot", "enemyCopter", "EnemyTank") are what must fall.
void startLevel();

// Every enemy of the three kinds that came into the level has fallen.
bool levelCleared();
// The level is won by its kills: cleared, and not an escape level (which killing does not finish).
bool levelWon();

// A full-size robot split into two halves: two more robots came in, the one they replace goes.
void robotSplit();

// Counts one fallen enemy of the kind its tag names; other tags count nothing.
void countFallen(const engine::GameObject& enemy);

// The last kill in slow motion (time scale 0.3) from the fallen enemy's own camera: its child
// "Camera" with that child's SmoothFollow for helicopters and tanks, "roboCam" for robots. The
// level-complete screen restores the time scale.
void showKillCamera(engine::GameObject& fallen);

inline constexpr float kSlowMotion = 0.3f;

// The blow that brings a helicopter or a tank down at once (the hero's fists, bat and smash):
// counted, the last one seen in slow motion from its own camera, the explosion (the hero's
// `heli_explode`, 3 s) and the wreck in its place. A helicopter stays in the scene with its
// agent, controller, box collider, sound, marker and meshes off; a tank is removed. The last
// kill hides the HUD and shows the complete screen 2 s later. A second blow on a downed enemy
// does nothing.
void downCopter(engine::GameObject& copter);
void downTank(engine::GameObject& tank);

}  // namespace game::kills
