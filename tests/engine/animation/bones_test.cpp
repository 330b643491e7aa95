// Bone clips, blend trees, cross-fades and layers: what characters are built from.
#include <gtest/gtest.h>

#include "engine/animation/animation.hpp"
#include "engine/animation/animator.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "tests/support/test_world.hpp"

using namespace engine;

namespace {

// Counts the animation events it receives by name.
class Counter : public Component {
 public:
  std::map<std::string, int> calls;
  void Begin() { ++calls["Begin"]; }
  void Mid() { ++calls["Mid"]; }
  void End() { ++calls["End"]; }
  void HitOn() { ++calls["HitOn"]; }
  const Operations& operations() const override {
    static const Operations t = Operations(Component::operations())
                                    .add("Begin", &Counter::Begin)
                                    .add("Mid", &Counter::Mid)
                                    .add("End", &Counter::End)
                                    .add("HitOn", &Counter::HitOn);
    return t;
  }
};

float yawOf(const Transform& t) { return deltaAngle(0, t.localEulerAngles().y); }

// A character of parts: hero / Body / Arm / Fist / HitBox, and hero / Body / Leg.
class BonesTest : public ::testing::Test {
 protected:
  test::TestWorld world;
  GameObject* hero = nullptr;
  Animator* animator = nullptr;
  Counter* counter = nullptr;
  Transform* body = nullptr;
  Transform* arm = nullptr;
  Transform* leg = nullptr;

  void SetUp() override {
    world.loadEmptyScene();
    hero = GameObject::create("hero");
    body = part("Body", hero->transform(), {0, 1, 0});
    arm = part("Arm", *body, {0.3f, 0.5f, 0});
    Transform* fist = part("Fist", *arm, {0, 0, 0.6f});
    part("HitBox", *fist, {0, 0, 0.1f});
    leg = part("Leg", *body, {0.1f, -0.5f, 0});
    animator = hero->addComponent<Animator>();
    counter = hero->addComponent<Counter>();
  }
  static Transform* part(const char* name, Transform& parent, Vec3 at) {
    Transform& t = GameObject::create(name)->transform();
    t.setParent(&parent, false);
    t.setLocalPosition(at);
    return &t;
  }
  void use(AnimatorController c) { animator->controller = std::make_shared<AnimatorController>(std::move(c)); }
  // A clip that turns one bone from 0 to yaw degrees over its length.
  static AnimationClipPtr swing(const std::string& name, const std::string& path, float yaw, float length = 1) {
    auto c = makeClip(name, length);
    c->track(path).rotationKey(0, Vec3(0, 0, 0)).rotationKey(length, Vec3(0, yaw, 0));
    return c;
  }
  // A clip that holds one bone at a yaw, with a root-motion velocity.
  static AnimationClipPtr hold(const std::string& name, const std::string& path, float yaw, Vec3 velocity = {},
                               float yawSpeed = 0) {
    auto c = makeClip(name, 1);
    c->track(path).rotationKey(0, Vec3(0, yaw, 0));
    c->rootVelocity = velocity;
    c->rootYawSpeed = yawSpeed;
    return c;
  }
};

TEST_F(BonesTest, ABoneClipPosesTheChildObjectsItNamesAndWhatHangsUnderThem) {
  struct Case {
    Interpolation mode;
    float height;  // of the body a quarter into the clip, keys 1 → 3
  };
  // Cubic with flat tangents eases: 3t² − 2t³ of the way at t = 0.25.
  for (const Case& c : {Case{Interpolation::Step, 1.0f}, Case{Interpolation::Linear, 1.5f},
                        Case{Interpolation::CubicSpline, 1.3125f}}) {
    auto clip = makeClip("Punch", 1.0f, false);
    clip->track("Body").interpolation = c.mode;
    clip->track("Body").positionKey(0, {0, 1, 0}).positionKey(1, {0, 3, 0});
    clip->track("Body/Arm").interpolation = c.mode;
    clip->track("Body/Arm").rotationKey(0, Vec3(0, 0, 0)).rotationKey(1, Vec3(0, 90, 0));
    clip->track("Body/Arm/Fist").scaleKey(0, {1, 1, 1}).scaleKey(1, {3, 3, 3});
    AnimatorController ctl;
    ctl.state("Punch").motion(clip);
    use(std::move(ctl));
    animator->play("Punch");  // from its start, each case
    world.step(1, 0.25);
    EXPECT_NEAR(body->localPosition().y, c.height, 1e-4f) << int(c.mode);
    world.step(3, 0.25);
    EXPECT_NEAR(body->localPosition().y, 3.0f, 1e-4f);  // the clip holds its last key
    EXPECT_NEAR(yawOf(*arm), 90.0f, 1e-3f);
  }
  // The hit volume reached by child indices is the very object under the fist: it swung round
  // with the arm (now pointing +X) and grew with the fist.
  Transform* hitBox = hero->transform().findByIndexPath({0, 0, 0, 0});
  ASSERT_NE(hitBox, nullptr);
  EXPECT_EQ(hitBox->gameObject().name(), "HitBox");
  const Vec3 at = hitBox->position();
  EXPECT_NEAR(at.x, 0.3f + 0.6f + 0.3f, 1e-3f);
  EXPECT_NEAR(at.z, 0.0f, 1e-3f);
  EXPECT_EQ(leg->localPosition(), Vec3(0.1f, -0.5f, 0));  // no track, untouched
}

// Switches the fist's hit volume on from the punch, finding it by child indices as enemies do.
class Fists : public Component {
 public:
  void punchColliderEnable() {
    transform().findByIndexPath({0, 0, 0, 0})->gameObject().getComponent<BoxCollider>()->setEnabled(true);
  }
  const Operations& operations() const override {
    static const Operations t =
        Operations(Component::operations()).add("punchColliderEnable", &Fists::punchColliderEnable);
    return t;
  }
};

// Counts what enters its collider.
class Target : public Component {
 public:
  int entered = 0;
  void onTriggerEnter(Collider&) override { ++entered; }
};

TEST_F(BonesTest, APunchSwitchesOnItsHitVolumeWhichTheFistCarriesIntoTheTarget) {
  hero->addComponent<Rigidbody>()->isKinematic = true;
  hero->addComponent<Fists>();
  arm->setLocalRotation(euler(0, -150, 0));  // wound up: the fist behind the shoulder
  Transform* hitBox = hero->transform().findByIndexPath({0, 0, 0, 0});
  auto* volume = hitBox->gameObject().addComponent<BoxCollider>();
  volume->size = Vec3(0.2f);
  volume->isTrigger = true;
  volume->setEnabled(false);
  // Where the fist ends up: shoulder (0.3, 1.5, 0), arm 0.6 forward, the volume 0.1 further.
  GameObject* enemy = GameObject::create("enemy");
  enemy->transform().setPosition({0.3f, 1.5f, 0.7f});
  enemy->addComponent<BoxCollider>()->size = Vec3(0.3f);
  auto* target = enemy->addComponent<Target>();

  auto punch = makeClip("Punch", 0.5f, false);
  punch->track("Body/Arm").rotationKey(0, Vec3(0, -150, 0)).rotationKey(0.5f, Vec3(0, 0, 0));
  punch->event(0.8f, "punchColliderEnable");
  AnimatorController ctl;
  ctl.state("Idle");
  ctl.state("Punch").motion(punch);
  use(std::move(ctl));
  world.step(5, 0.02);
  animator->play("Punch");
  world.step(19, 0.02);  // 0.38 s: the volume is still off, the fist still on its way
  EXPECT_FALSE(volume->enabled());
  EXPECT_EQ(target->entered, 0);
  world.step(10, 0.02);
  EXPECT_TRUE(volume->enabled());
  EXPECT_EQ(target->entered, 1);
  EXPECT_NEAR(distance(hitBox->position(), enemy->transform().position()), 0.0f, 1e-3f);
}

TEST_F(BonesTest, BonesAreFoundWhenTheAnimatorFirstRunsAndAMissingOneIsOneWarning) {
  auto clip = makeClip("Wave", 1.0f);
  clip->track("Body/Tail").rotationKey(0, Vec3(0, 45, 0));
  clip->track("Body/Arm").rotationKey(0, Vec3(0, 45, 0));
  clip->track("Body/Head").rotationKey(0, Vec3(0, 45, 0));
  AnimatorController ctl;
  ctl.state("Wave").motion(clip);
  use(std::move(ctl));
  EXPECT_EQ(animator->currentStateName(), "Wave");
  Transform* head = part("Head", *body, {0, 0.8f, 0});  // built after the controller was set
  world.step(5, 0.1);
  EXPECT_NEAR(yawOf(*arm), 45.0f, 1e-3f);
  EXPECT_NEAR(yawOf(*head), 45.0f, 1e-3f);
  EXPECT_EQ(world.log().count(LogLevel::Warning), 1);
  EXPECT_TRUE(world.log().contains("Body/Tail"));

  // A tail put on later is taken up by a rebind.
  part("Tail", *body, {0, 0, -0.5f});
  animator->rebind();
  world.step();
  EXPECT_NEAR(yawOf(*body->find("Tail")), 45.0f, 1e-3f);
}

TEST_F(BonesTest, ClipEventsFireOncePerPassUnderAnyFrameSteps) {
  // A 1 s clip with events at its start, at 0.37 and at its end.
  struct Case {
    const char* name;
    bool loop;
    std::vector<double> steps;  // cycled
    int frames;
    float speed;
    int begin, mid, end;
  };
  const Case cases[] = {
      // 3.3 s of uneven frames, some tiny: passes of 0 at 0, 1, 2, 3; of 0.37 three; of 1 three.
      {"uneven", true, {0.013, 0.05, 0.000001, 0.2, 0.0369999, 0.0000001}, 0, 1, 4, 3, 3},
      // Frames of 0.3 s wrap the loop inside a frame (0.9 → 1.2).
      {"wrapping", true, {0.3}, 11, 1, 4, 3, 3},
      // Twice as fast: 1.65 s of game time make 3.3 s of clip.
      {"speed 2", true, {0.05}, 33, 2, 4, 3, 3},
      // Standing still fires nothing, however many frames.
      {"speed 0", true, {0.1}, 50, 0, 0, 0, 0},
      // A speed gone bad is one warning and stands still too.
      {"speed NaN", true, {0.1}, 50, std::nanf(""), 0, 0, 0},
      // A clip that does not loop: each once, the end in the frame that reaches it exactly.
      {"once", false, {0.25}, 12, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    auto clip = makeClip("Step", 1.0f, c.loop);
    clip->event(0, "Begin").event(0.37f, "Mid").event(1, "End");
    AnimatorController ctl;
    ctl.state("Step").motion(clip);
    use(std::move(ctl));
    counter->calls.clear();
    animator->speed = c.speed;
    if (c.frames > 0) {
      for (int i = 0; i < c.frames; ++i) world.step(1, c.steps[static_cast<size_t>(i) % c.steps.size()]);
    } else {
      double played = 0;
      for (size_t i = 0; played + c.steps[i % c.steps.size()] < 3.3; ++i) {
        world.step(1, c.steps[i % c.steps.size()]);
        played += c.steps[i % c.steps.size()];
      }
      world.step(1, 3.3 - played);
    }
    EXPECT_EQ(counter->calls["Begin"], c.begin) << c.name;
    EXPECT_EQ(counter->calls["Mid"], c.mid) << c.name;
    EXPECT_EQ(counter->calls["End"], c.end) << c.name;
  }
  // A paused game (time scale 0) stands still too, and starts where it stood.
  auto clip = makeClip("Step", 1.0f, true);
  clip->event(0, "Begin");
  AnimatorController ctl;
  ctl.state("Step").motion(clip);
  use(std::move(ctl));
  counter->calls.clear();
  animator->speed = 1;
  world.engine().setTimeScale(0);
  world.step(30, 0.1);
  EXPECT_TRUE(counter->calls.empty());
  world.engine().setTimeScale(1);
  world.step(3, 0.0001);
  EXPECT_EQ(counter->calls["Begin"], 1);
}

TEST(BlendTree, WeightsSumToOneAndAreExactAtTheirPoints) {
  BlendTree line{BlendTreeType::Simple1D, "Forward", {}, {}};
  line.add(nullptr, 0).add(nullptr, 1).add(nullptr, 0.5f);  // out of order on purpose
  struct Case1D {
    float x;
    std::vector<float> w;
  };
  for (const Case1D& c : {Case1D{-1, {1, 0, 0}}, Case1D{0, {1, 0, 0}}, Case1D{0.25f, {0.5f, 0, 0.5f}},
                          Case1D{0.5f, {0, 0, 1}}, Case1D{0.9f, {0, 0.8f, 0.2f}}, Case1D{2, {0, 1, 0}},
                          Case1D{std::nanf(""), {1, 0, 0}}}) {
    std::vector<float> w;
    line.weights(c.x, 0, w);
    for (size_t i = 0; i < w.size(); ++i) EXPECT_NEAR(w[i], c.w[i], 1e-5f) << "x " << c.x << " child " << i;
  }

  // Forward and Turn: idle, walk, run, turning either way.
  BlendTree plane{BlendTreeType::Freeform2D, "Turn", "Forward", {}};
  const std::vector<Vec2> points = {{0, 0}, {0, 0.5f}, {0, 1}, {-1, 0.5f}, {1, 0.5f}};
  for (Vec2 p : points) plane.add(nullptr, p);
  std::vector<float> w;
  for (size_t i = 0; i < points.size(); ++i) {
    plane.weights(points[i].x, points[i].y, w);
    for (size_t j = 0; j < w.size(); ++j) EXPECT_NEAR(w[j], i == j ? 1.0f : 0.0f, 1e-5f) << i << " " << j;
  }
  for (Vec2 p : {Vec2(0.3f, 0.7f), Vec2(-0.6f, 0.1f), Vec2(5, -3), Vec2(0, 0.75f)}) {
    plane.weights(p.x, p.y, w);
    float sum = 0;
    for (float v : w) {
      EXPECT_GE(v, 0.0f);
      sum += v;
    }
    EXPECT_NEAR(sum, 1.0f, 1e-5f) << p.x << "," << p.y;
  }
  // Halfway from walk to run on the centre line: those two only, half each.
  plane.weights(0, 0.75f, w);
  EXPECT_NEAR(w[1], 0.5f, 1e-4f);
  EXPECT_NEAR(w[2], 0.5f, 1e-4f);
}

TEST_F(BonesTest, BlendTreesBlendRootMotionAndBones) {
  AnimatorController ctl;
  ctl.parameter("Forward", AnimatorParameterType::Float).parameter("Turn", AnimatorParameterType::Float);
  ctl.state("Locomotion")
      .blend2D("Turn", "Forward")
      .add(hold("Idle", "Body/Leg", 0), Vec2(0, 0))
      .add(hold("Walk", "Body/Leg", 40, {0, 0, 2}), Vec2(0, 1))
      .add(hold("TurnLeft", "Body/Leg", 0, {}, -90), Vec2(-1, 0))
      .add(hold("TurnRight", "Body/Leg", 0, {}, 90), Vec2(1, 0));
  use(std::move(ctl));
  animator->applyRootMotion = true;
  struct Case {
    float forward, turn;
    float speed, yawPerSecond, legYaw;
  };
  for (const Case& c : {Case{0, 0, 0, 0, 0}, Case{1, 0, 2, 0, 40}, Case{0.5f, 0, 1, 0, 20}, Case{0, 1, 0, 90, 0},
                        Case{0, -0.5f, 0, -45, 0}}) {
    animator->setFloat("Forward", c.forward);
    animator->setFloat("Turn", c.turn);
    world.step(1, 0.1);
    EXPECT_NEAR(magnitude(animator->velocity()), c.speed, 1e-4f) << c.forward << "," << c.turn;
    EXPECT_NEAR(glm::degrees(glm::angle(animator->deltaRotation())), std::fabs(c.yawPerSecond) * 0.1f, 1e-2f);
    EXPECT_NEAR(yawOf(*leg), c.legYaw, 1e-2f);
  }
  // Walking, then walking at half speed, moved the hero 0.2 + 0.1 units along +Z.
  EXPECT_GT(hero->transform().position().z, 0.29f);
}

TEST_F(BonesTest, ACrossFadeBlendsForItsDurationThenSwitchesTheCurrentState) {
  AnimatorController ctl;
  ctl.parameter("go", AnimatorParameterType::Trigger).parameter("hit", AnimatorParameterType::Trigger);
  ctl.state("Idle").motion(hold("Idle", "Body/Arm", 0));
  ctl.state("Walk").motion(hold("Walk", "Body/Arm", 80, {0, 0, 4}));
  ctl.state("Hit").motion(hold("Hit", "Body/Arm", -40));
  ctl.findState("Idle")->to("Walk").when("go").over(0.4f);
  ctl.fromAnyState("Hit").when("hit").over(0.2f);
  use(std::move(ctl));
  world.step(1, 0.1);
  animator->setTrigger("go");
  world.step(1, 0.1);  // the transition is taken; the fade begins
  for (int i = 1; i <= 3; ++i) {
    world.step(1, 0.1);
    const float share = 0.25f * static_cast<float>(i);
    EXPECT_TRUE(animator->isInTransition());
    EXPECT_EQ(animator->currentStateName(), "Idle") << i;  // the source until the fade ends
    EXPECT_EQ(animator->nextStateInfo().name, "Walk");
    EXPECT_NEAR(animator->transitionProgress(), share, 1e-4f);
    EXPECT_NEAR(yawOf(*arm), 80 * share, 1.0f);  // rotations blend normalised, near linear
    // Root motion blends as the poses do (shares as the frame began).
    EXPECT_NEAR(magnitude(animator->velocity()), 4 * (share - 0.25f), 1e-4f);
  }
  world.step(1, 0.1);
  EXPECT_FALSE(animator->isInTransition());
  EXPECT_EQ(animator->currentStateName(), "Walk");
  EXPECT_EQ(animator->nextStateInfo().name, "");
  EXPECT_NEAR(yawOf(*arm), 80.0f, 1e-3f);
  // Walk has played since the fade began: four frames.
  EXPECT_NEAR(animator->currentStateInfo().normalizedTime, 0.4f, 1e-4f);

  // An any-state transition interrupts a fade without a jump in the pose.
  animator->crossFade("Idle", 1.0f);
  world.step(5, 0.1);
  const float before = yawOf(*arm);
  EXPECT_NEAR(before, 40.0f, 0.5f);
  animator->setTrigger("hit");
  world.step(1, 0.1);
  EXPECT_EQ(animator->currentStateName(), "Idle");  // the state that was heading in
  EXPECT_EQ(animator->nextStateInfo().name, "Hit");
  const float interrupted = yawOf(*arm);
  EXPECT_NEAR(interrupted, before - 8, 1.0f);  // the old fade's usual step, no jump
  world.step(1, 0.1);
  EXPECT_NEAR(yawOf(*arm), (interrupted - 40) / 2, 2.0f);  // half into the hit, from where it stood
  world.step(1, 0.1);
  EXPECT_EQ(animator->currentStateName(), "Hit");
  EXPECT_NEAR(yawOf(*arm), -40.0f, 1e-3f);
}

TEST_F(BonesTest, AFadedBlowStillLeavesAtItsExitTime) {
  // The combo's shape with fades: into a 0.1 s punch over 0.1 s, so the punch ends as it has
  // faded in, and back to idle over 0.1 s.
  AnimatorController ctl;
  ctl.parameter("punch", AnimatorParameterType::Trigger);
  ctl.state("Idle");
  ctl.state("Punch", 0.1f, false).to("Idle").afterExitTime(1).over(0.1f);
  ctl.fromAnyState("Punch").when("punch").over(0.1f);
  use(std::move(ctl));
  world.step(1, 0.05);
  animator->setTrigger("punch");
  struct Frame {
    const char* current;
    const char* next;
  };
  // Frame by frame of 0.05 s from the press.
  const Frame frames[] = {{"Idle", "Punch"}, {"Idle", "Punch"}, {"Punch", "Idle"},
                          {"Punch", "Idle"}, {"Idle", ""},       {"Idle", ""}};
  for (size_t i = 0; i < std::size(frames); ++i) {
    world.step(1, 0.05);
    EXPECT_EQ(animator->currentStateName(), frames[i].current) << i;
    EXPECT_EQ(animator->nextStateInfo().name, frames[i].next) << i;
  }
}

TEST_F(BonesTest, DuringAFadeTheEventsOfBothStatesFire) {
  // The attack leaves half-way and switches its hit volume off near its end, while it fades out.
  AnimatorController ctl;
  ctl.state("Attack", 0.2f, false).event(0.9f, "End").to("Idle").afterExitTime(0.5f).over(0.2f);
  ctl.state("Idle").event(0, "Begin");
  use(std::move(ctl));
  world.step(2, 0.05);  // the exit point: the fade begins
  ASSERT_TRUE(animator->isInTransition());
  world.step(2, 0.05);
  EXPECT_EQ(animator->currentStateName(), "Attack");
  EXPECT_EQ(counter->calls["Begin"], 1);  // the destination's start
  EXPECT_EQ(counter->calls["End"], 1);    // the source's late event
  world.step(10, 0.05);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_EQ(counter->calls["End"], 1);
}

TEST_F(BonesTest, LayersOverrideTheBonesTheyAnimateByWeightWithinTheirMask) {
  AnimatorController ctl;
  auto walk = makeClip("Walk", 1);
  walk->track("Body/Arm").rotationKey(0, Vec3(0, 10, 0));
  walk->track("Body/Leg").rotationKey(0, Vec3(0, 30, 0));
  ctl.state("Walk").motion(walk);
  // The wave also moves the leg, but its mask keeps it to the arm and what hangs under it.
  auto wave = makeClip("Wave", 1);
  wave->track("Body/Arm").rotationKey(0, Vec3(0, 90, 0));
  wave->track("Body/Arm/Fist").rotationKey(0, Vec3(0, 20, 0));
  wave->track("Body/Leg").rotationKey(0, Vec3(0, -60, 0));
  const int upper = ctl.addLayer("Upper Body", 1, {"Body/Arm"});
  ctl.state("Wave", 1, true, upper).motion(wave);
  use(std::move(ctl));
  Transform* fist = arm->find("Fist");
  struct Case {
    float weight, arm, fist;
  };
  for (const Case& c : {Case{1, 90, 20}, Case{0.5f, 50, 10}, Case{0, 10, 0}}) {
    animator->setLayerWeight(1, c.weight);
    world.step(1, 0.1);
    EXPECT_NEAR(yawOf(*arm), c.arm, 0.5f) << c.weight;
    EXPECT_NEAR(yawOf(*fist), c.fist, 0.5f) << c.weight;
    EXPECT_NEAR(yawOf(*leg), 30.0f, 1e-3f) << c.weight;
  }
  EXPECT_EQ(animator->currentStateName(1), "Wave");
  animator->setLayerWeight(0, 0.2f);  // the base layer is always whole
  EXPECT_EQ(animator->layerWeight(0), 1.0f);
}

TEST(LegacyAnimationBones, ACrossFadeBlendsTheClipsBones) {
  test::TestWorld world;
  world.loadEmptyScene();
  GameObject* turret = GameObject::create("turret");
  Transform& barrel = GameObject::create("Barrel")->transform();
  barrel.setParent(&turret->transform(), false);
  auto* anim = turret->addComponent<Animation>();
  anim->addClip("rest", 1).track("Barrel").positionKey(0, {0, 0, 0});
  anim->addClip("recoil", 1).track("Barrel").positionKey(0, {0, 0, -1});
  anim->clip = "rest";
  world.step(1, 0.1);
  anim->crossFade("recoil", 0.4f);
  world.step(2, 0.1);
  EXPECT_NEAR(barrel.localPosition().z, -0.5f, 1e-4f);
  world.step(3, 0.1);
  EXPECT_NEAR(barrel.localPosition().z, -1.0f, 1e-4f);
}

}  // namespace
