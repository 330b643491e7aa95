#pragma once
// The articulated bodies of the robot and the on-foot hero, built from primitives on the engine's
// bone hierarchy (child objects as bones, so models can replace the parts), and the animator
// controllers that move them: locomotion blended by "Forward", the blows with their hit-volume
// events at the frames the fist or foot is out, and the morph rigs that turn one shape into the
// other.
#include <string>

#include "engine/animation/animator_controller.hpp"
#include "engine/core/engine.hpp"

namespace content::bodies {

// A bone: a child object at a local position, drawn as a box hanging from it by `hang`.
engine::GameObject* bone(engine::Scene& s, const std::string& name, engine::GameObject* parent, engine::Vec3 local,
                         engine::Vec3 size, engine::Color color, engine::Vec3 hang = {0, 0, 0});

// A humanoid skeleton under `root`: "Hips" / "Torso" / "Head", "Torso/ArmL", "Torso/ArmR" with
// "FistL" / "FistR" at their ends, "Hips/LegL" and "Hips/LegR" with "FootL" / "FootR". `scale`
// sizes it (1 is a 1.8 m hero).
struct Skeleton {
  engine::GameObject *hips, *torso, *head, *armL, *armR, *fistL, *fistR, *legL, *legR, *footL, *footR;
};
Skeleton humanoid(engine::Scene& s, engine::GameObject* root, float scale, engine::Color body, engine::Color limbs);

// The robot's walk ("Movement", blended by "Forward"), its shot ("shoot"), its hit reaction
// ("hit", ending in OnHitEnd) and, on an upper layer, the arms that carry the delivery ("pick").
engine::AnimatorControllerPtr robotController(float scale);
// The hero: "Grounded" locomotion, "Airborne", the HUD's blows ("punch", "kick", "DoublePunch",
// the bat's "throw"), the delivery throw ("throwBox"), flight ("isFlying"), aiming ("RifleReady").
engine::AnimatorControllerPtr heroController();
// A morph rig: "ToVehicle" then, with "transformation" set, "ToRobot", over `seconds`.
engine::AnimatorControllerPtr morphController(float toVehicleSeconds, float toRobotSeconds);

}  // namespace content::bodies
