/*
 * Builds jointed figures out of boxes and the state machines that move them, with the clips keyed
 * in code. A figure is a tree of named nodes, and the clips reach its limbs by the path of those
 * names, so the tree and the path constants have to change together. Small clip makers turn a few
 * angles into idles, strides, blows and held poses, which the robot and hero controllers join into
 * states switched by parameters. Events inside some clips call out by name at set moments. The
 * morph controller swaps two shapes under one node and folds the robot's limbs by the same paths.
 */
#include "content/hero_bodies.hpp"

#include "content/scene_objects.hpp"
#include "engine/animation/clip.hpp"
#include "engine/graphics/camera.hpp"

namespace content::bodies {

using engine::AnimatorConditionMode;
using engine::AnimatorParameterType;
using engine::GameObject;
using engine::Vec3;

// The node sits at the joint and the box is drawn shifted by `hang`, so turning the node swings
// the limb from its end and not about its middle. An arm 0.62 long hung at -0.31 has its top
// exactly at the shoulder.
GameObject* bone(engine::Scene& s, const std::string& name, GameObject* parent, Vec3 local, Vec3 size,
                 engine::Color color, Vec3 hang) {
  GameObject* b = scene_objects::node(s, name, parent, local);
  auto* mesh = b->addComponent<engine::MeshRenderer>(engine::Primitive::Box, size, color);
  mesh->center = hang;
  return b;
}

// Multiplies each offset and size by `k` and leaves the nodes' own scale alone, so child offsets
// are not scaled twice. With `k` at 1 the head joint is at 0.95 + 0.12 + 0.62 = 1.69 above the
// root, and its box, 0.28 tall and standing on the joint, ends at 1.97.
Skeleton humanoid(engine::Scene& s, GameObject* root, float k, engine::Color body, engine::Color limbs) {
  Skeleton sk{};
  sk.hips = bone(s, "Hips", root, Vec3(0, 0.95f, 0) * k, Vec3(0.5f, 0.25f, 0.3f) * k, body);
  sk.torso = bone(s, "Torso", sk.hips, Vec3(0, 0.12f, 0) * k, Vec3(0.55f, 0.6f, 0.32f) * k, body, Vec3(0, 0.3f, 0) * k);
  sk.head = bone(s, "Head", sk.torso, Vec3(0, 0.62f, 0) * k, Vec3(0.26f, 0.28f, 0.26f) * k, limbs, Vec3(0, 0.14f, 0) * k);
  // Side -1 is the left limb at negative x and +1 the right. Arms hang from the torso and legs
  // from the hips, so turning the torso carries the arms and head but leaves the legs.
  for (int side = -1; side <= 1; side += 2) {
    const bool left = side < 0;
    GameObject* arm = bone(s, left ? "ArmL" : "ArmR", sk.torso, Vec3(0.36f * side, 0.55f, 0) * k,
                           Vec3(0.14f, 0.62f, 0.14f) * k, limbs, Vec3(0, -0.31f, 0) * k);
    GameObject* fist = bone(s, left ? "FistL" : "FistR", arm, Vec3(0, -0.68f, 0) * k, Vec3(0.16f) * k, body);
    GameObject* leg = bone(s, left ? "LegL" : "LegR", sk.hips, Vec3(0.14f * side, -0.1f, 0) * k,
                           Vec3(0.18f, 0.82f, 0.18f) * k, limbs, Vec3(0, -0.41f, 0) * k);
    GameObject* foot = bone(s, left ? "FootL" : "FootR", leg, Vec3(0, -0.84f, 0.06f) * k, Vec3(0.16f, 0.08f, 0.28f) * k, body);
    (left ? sk.armL : sk.armR) = arm;
    (left ? sk.fistL : sk.fistR) = fist;
    (left ? sk.legL : sk.legR) = leg;
    (left ? sk.footL : sk.footR) = foot;
  }
  return sk;
}

namespace {

// Paths start below the figure's root and must spell the names given in humanoid, or the tracks
// would not find their bones.
constexpr const char* kArmL = "Hips/Torso/ArmL";
constexpr const char* kArmR = "Hips/Torso/ArmR";
constexpr const char* kLegL = "Hips/LegL";
constexpr const char* kLegR = "Hips/LegR";

// Keys of one bone's swing about its x axis: degrees at each time.
void swing(engine::AnimationClip& c, const char* path, std::initializer_list<std::pair<float, float>> keys) {
  auto& t = c.track(path);
  for (auto [time, degrees] : keys) t.rotationKey(time, Vec3(degrees, 0, 0));
}

// The last key repeats the first, so the loop closes without a jump. The legs have no keys here.
engine::AnimationClipPtr idleClip(const char* name) {
  auto c = engine::makeClip(name, 2.0f, true);
  swing(*c, kArmL, {{0, 0}, {1, 4}, {2, 0}});
  swing(*c, kArmR, {{0, 0}, {1, 4}, {2, 0}});
  return c;
}

// One full stride per loop: each leg is opposed to the other and to the arm on its own side, and
// the extremes swap at half the length. The forward speed is stored in the clip apart from the
// swing, so changing one calls for a look at the other to keep the feet from sliding.
engine::AnimationClipPtr runClip(const char* name, float speed, float length) {
  auto c = engine::makeClip(name, length, true);
  c->rootVelocity = Vec3(0, 0, speed);
  const float h = length / 2;
  swing(*c, kLegL, {{0, -30}, {h, 30}, {length, -30}});
  swing(*c, kLegR, {{0, 30}, {h, -30}, {length, 30}});
  swing(*c, kArmL, {{0, 25}, {h, -25}, {length, 25}});
  swing(*c, kArmR, {{0, -25}, {h, 25}, {length, -25}});
  return c;
}

// A blow: the limb goes out by `out` degrees and back, in `length` seconds.
engine::AnimationClipPtr blowClip(const char* name, std::initializer_list<const char*> limbs, float out, float length) {
  // Out by 40% of the length, held until 70%, then back to rest. A 0.5 s punch is fully out from
  // 0.2 s to 0.35 s. Negative angles swing a hanging limb forward, positive ones back.
  auto c = engine::makeClip(name, length, false);
  for (const char* limb : limbs) swing(*c, limb, {{0, 0}, {length * 0.4f, out}, {length * 0.7f, out}, {length, 0}});
  return c;
}

// Two equal keys half a second apart make a looping clip that stands still, so the pose lasts as
// long as its state does.
engine::AnimationClipPtr poseClip(const char* name, std::initializer_list<std::pair<const char*, float>> pose) {
  auto c = engine::makeClip(name, 0.5f, true);
  for (auto [limb, degrees] : pose) swing(*c, limb, {{0, degrees}, {0.5f, degrees}});
  return c;
}

}  // namespace

// The scale touches only the walking speed, 5 * scale / 2, so a robot of scale 2 walks at 5. The
// swing angles need no scaling, being the same for a body of any size.
engine::AnimatorControllerPtr robotController(float scale) {
  auto c = std::make_shared<engine::AnimatorController>();
  c->name = "Robot";
  for (const char* f : {"Forward", "Turn", "Jump", "JumpLeg", "horizontal", "vertical"})
    c->parameter(f, AnimatorParameterType::Float);
  for (const char* b : {"OnGround", "pick", "shoot", "inAction", "isHit", "isDead"})
    c->parameter(b, AnimatorParameterType::Bool);
  for (const char* t : {"hit", "dead"}) c->parameter(t, AnimatorParameterType::Trigger);
  auto& move = c->state("Movement");
  // "Forward" at 0 gives the idle and at 1 the full walk, with values between mixing the two.
  move.blend1D("Forward").add(idleClip("RobotIdle"), 0).add(runClip("RobotWalk", 5 * scale / 2, 1.1f), 1);
  move.to("Shoot").when("shoot").over(0.1f);
  auto& shoot = c->state("Shoot");
  shoot.motion(poseClip("RobotAim", {{kArmL, -90}, {kArmR, -90}}));
  shoot.to("Movement").when("shoot", AnimatorConditionMode::IfNot).over(0.2f);
  auto& hit = c->state("Hit");
  hit.motion(blowClip("RobotHit", {kArmL, kArmR}, 40, 0.5f));
  // Sent just before the exit at 1, while the state is still playing. Event times are fractions of
  // the clip, so this is 0.475 s into a 0.5 s clip.
  hit.event(0.95f, "OnHitEnd");
  hit.to("Movement").afterExitTime(1);
  // A second hit during the flinch does not start it over.
  c->fromAnyState("Hit").when("hit").canTransitionToSelf = false;
  auto& dead = c->state("Dead", 1, false);
  dead.motion(poseClip("RobotDown", {{kLegL, -80}, {kLegR, -80}}));
  c->fromAnyState("Dead").when("dead").canTransitionToSelf = false;
  // The arms that hold the delivery, over whatever the legs do.
  const int carry = c->addLayer("Carry", 1, {kArmL, kArmR});
  // "pick" is a bool and not a trigger: the arms stay in the carrying pose for as long as it is
  // set and go back to Free when it clears.
  c->state("Free", 1, true, carry).to("Carry").when("pick");
  auto& holding = c->state("Carry", 1, true, carry);
  holding.motion(poseClip("RobotCarry", {{kArmL, -70}, {kArmR, -70}}));
  holding.to("Free").when("pick", AnimatorConditionMode::IfNot);
  return c;
}

// The ground state is the hub: blows, throws and aiming start from it and return to it, while
// flight can also begin in the air.
engine::AnimatorControllerPtr heroController() {
  auto c = std::make_shared<engine::AnimatorController>();
  c->name = "Hero";
  for (const char* f : {"Forward", "Turn", "Jump", "JumpLeg", "horizontal", "vertical"})
    c->parameter(f, AnimatorParameterType::Float);
  for (const char* b : {"OnGround", "isShooting", "RifleReady", "isFlying", "isIdle", "isDead"})
    c->parameter(b, AnimatorParameterType::Bool);
  for (const char* t : {"punch", "kick", "DoublePunch", "throw", "throwBox", "hit", "dead", "walk", "idle"})
    c->parameter(t, AnimatorParameterType::Trigger);
  auto& grounded = c->state("Grounded");
  grounded.blend1D("Forward").add(idleClip("HeroIdle"), 0).add(runClip("HeroRun", 4.5f, 0.7f), 1);
  grounded.to("Airborne").when("OnGround", AnimatorConditionMode::IfNot).over(0.1f);
  grounded.to("Flying").when("isFlying");
  // The blows leave from the ground only, so a press during one does nothing.
  grounded.to("Punch").when("punch");
  grounded.to("Kick").when("kick");
  grounded.to("DoublePunch").when("DoublePunch");
  grounded.to("Throw").when("throw");
  grounded.to("ThrowBox").when("throwBox");
  // Aiming follows a bool, so unlike the blows it has no exit time and lasts until "RifleReady"
  // clears.
  grounded.to("Aim").when("RifleReady");
  auto& air = c->state("Airborne");
  air.motion(poseClip("HeroJump", {{kLegL, -40}, {kLegR, 10}, {kArmL, -120}, {kArmR, -120}}));
  air.to("Grounded").when("OnGround").over(0.1f);
  air.to("Flying").when("isFlying");
  auto& fly = c->state("Flying");
  fly.motion(poseClip("HeroFly", {{kArmL, -170}, {kArmR, -170}, {kLegL, 15}, {kLegR, 15}}));
  // Flight ends in the air state even at ground level; from there "OnGround" leads on to Grounded,
  // so landing takes two steps.
  fly.to("Airborne").when("isFlying", AnimatorConditionMode::IfNot);
  // The hit volumes are on while the limb is out.
  auto blow = [&](const char* state, engine::AnimationClipPtr clip, std::initializer_list<std::pair<const char*, const char*>> events) {
    // Each pair switches a volume on at 30% of the clip, shortly before full reach, and off at
    // 75%, just after the limb starts back. Both come before the exit at 1, so a blow that plays
    // through sends its off event.
    auto& st = c->state(state, 1, false);
    st.motion(std::move(clip));
    for (auto [on, off] : events) {
      st.event(0.3f, on);
      st.event(0.75f, off);
    }
    st.to("Grounded").afterExitTime(1);
  };
  blow("Punch", blowClip("HeroPunch", {kArmR}, -95, 0.5f), {{"punchColliderREnable", "punchColliderRDisable"}});
  blow("Kick", blowClip("HeroKick", {kLegR}, -95, 0.6f), {{"legColliderEnable", "legColliderDisable"}});
  blow("DoublePunch", blowClip("HeroDoublePunch", {kArmL, kArmR}, -95, 0.6f),
       {{"punchColliderREnable", "punchColliderRDisable"}, {"punchColliderLEnable", "punchColliderLDisable"}});
  blow("Throw", blowClip("HeroBatSwing", {kArmR}, -130, 0.6f),
       {{"batColliderEnabledAnimationEvent", "batColliderDisabledAnimationEvent"}});
  auto& box = c->state("ThrowBox", 1, false);
  box.motion(blowClip("HeroThrowBox", {kArmL, kArmR}, -110, 0.6f));
  // Half way through, at 0.3 s of 0.6 s, the arms are held at full reach, which is when the box
  // leaves them.
  box.event(0.5f, "PizzaBoxThrow");
  box.to("Grounded").afterExitTime(1);
  auto& aim = c->state("Aim");
  aim.motion(poseClip("HeroAim", {{kArmR, -90}, {kArmL, -80}}));
  aim.to("Grounded").when("RifleReady", AnimatorConditionMode::IfNot);
  auto& hit = c->state("Hit", 1, false);
  hit.motion(blowClip("HeroHit", {kArmL, kArmR}, 30, 0.4f));
  // A hit can cut a blow short between its on and off events, and the off event is then not sent.
  // This call near the end of the flinch covers that case.
  hit.event(0.99f, "DisableBothColliders");
  hit.to("Grounded").afterExitTime(1);
  c->fromAnyState("Hit").when("hit").canTransitionToSelf = false;
  auto& dead = c->state("Dead", 1, false);
  dead.motion(poseClip("HeroDown", {{kLegL, -80}, {kLegR, -80}}));
  c->fromAnyState("Dead").when("dead").canTransitionToSelf = false;
  return c;
}

// The bool names the wanted shape: true leads to the robot, false to the vehicle. The two lengths
// are the seconds each change takes, and neither clip loops, so the end shape stays.
engine::AnimatorControllerPtr morphController(float toVehicle, float toRobot) {
  auto c = std::make_shared<engine::AnimatorController>();
  c->name = "Morph";
  c->parameter("transformation", AnimatorParameterType::Bool);
  // The robot shape folds away as the vehicle shape unfolds, turning once on the spot.
  auto morph = [](const char* name, float length, bool intoVehicle) {
    auto clip = engine::makeClip(name, length, false);
    // Hidden means 2% of full size and not zero, which keeps the scale invertible.
    const Vec3 full(1), none(0.02f);
    // For a 2 s clip these are 0.3, 1 and 1.7 s. The old shape shrinks from `a` to `m` and the new
    // one grows from `m` to `b`, so both are at their smallest at the half-way point and they
    // never show large together.
    const float a = length * 0.15f, m = length * 0.5f, b = length * 0.85f;
    // Each track is filled before the next is added (adding one may move the others).
    clip->track("BodyMesh/RobotShape").scaleKey(0, intoVehicle ? full : none).scaleKey(intoVehicle ? a : m, intoVehicle ? full : none)
        .scaleKey(intoVehicle ? m : b, intoVehicle ? none : full).scaleKey(length, intoVehicle ? none : full);
    clip->track("BodyMesh/VehicleShape").scaleKey(0, intoVehicle ? none : full).scaleKey(intoVehicle ? m : a, intoVehicle ? none : full)
        .scaleKey(intoVehicle ? b : m, intoVehicle ? full : none).scaleKey(length, intoVehicle ? full : none);
    // The half turn falls at `m`, when both shapes are smallest, so the swap happens with the
    // figure facing backwards.
    clip->track("BodyMesh").rotationKey(0, Vec3(0, 0, 0)).rotationKey(m, Vec3(0, 180, 0)).rotationKey(length, Vec3(0, 359, 0));
    // The robot tucks its arms up and its legs in as it shrinks, and stretches them out as it grows.
    const float open = intoVehicle ? a : b, shut = m;
    for (auto [limb, folded] : {std::pair{kArmL, -160.0f}, {kArmR, -160.0f}, {kLegL, -95.0f}, {kLegR, -95.0f}}) {
      const std::string path = std::string("BodyMesh/RobotShape/") + limb;
      auto& t = clip->track(path);
      // Taking the smaller and then the larger time keeps the keys in rising order both ways. Into
      // the vehicle an arm goes from 0 to -160 between `a` and `m`; into the robot it stays at
      // -160 until `m` and is straight at `b`.
      t.rotationKey(0, Vec3(intoVehicle ? 0 : folded, 0, 0)).rotationKey(std::min(open, shut), Vec3(intoVehicle ? 0 : folded, 0, 0));
      t.rotationKey(std::max(open, shut), Vec3(intoVehicle ? folded : 0, 0, 0)).rotationKey(length, Vec3(intoVehicle ? folded : 0, 0, 0));
    }
    return clip;
  };
  auto& in = c->state("ToVehicle");
  in.motion(morph("MorphToVehicle", toVehicle, true));
  // No exit time is set, so a change of the bool need not wait for the running morph to finish.
  in.to("ToRobot").when("transformation");
  auto& out = c->state("ToRobot");
  out.motion(morph("MorphToRobot", toRobot, false));
  out.to("ToVehicle").when("transformation", AnimatorConditionMode::IfNot);
  return c;
}

}  // namespace content::bodies
