#include <gtest/gtest.h>

#include "engine/animation/animation.hpp"
#include "engine/animation/animator.hpp"
#include "tests/support/test_world.hpp"

using namespace engine;

namespace {

// Counts the animation events it receives.
class Steps : public Component {
 public:
  int steps = 0;
  int hits = 0;
  void FootStep() { ++steps; }
  void Hit() { ++hits; }
  const Operations& operations() const override {
    static const Operations t =
        Operations(Component::operations()).add("FootStep", &Steps::FootStep).add("Hit", &Steps::Hit);
    return t;
  }
};

class AnimatorTest : public ::testing::Test {
 protected:
  test::TestWorld world;
  GameObject* hero = nullptr;
  Animator* animator = nullptr;
  Steps* steps = nullptr;
  static constexpr double kDt = 0.1;

  void SetUp() override {
    world.loadEmptyScene();
    hero = GameObject::create("hero");
    animator = hero->addComponent<Animator>();
    steps = hero->addComponent<Steps>();
  }
  void use(AnimatorController c) { animator->controller = std::make_shared<AnimatorController>(std::move(c)); }
  void step(int frames = 1) { world.step(frames, kDt); }
};

TEST_F(AnimatorTest, TriggerFiresItsTransitionOnceAndIsConsumed) {
  AnimatorController c;
  c.parameter("punch", AnimatorParameterType::Trigger);
  c.state("Movement").to("Punch").when("punch");
  c.state("Punch", 0.3f, false).event(0.5f, "Hit").to("Movement").afterExitTime(1.0f);
  use(std::move(c));

  EXPECT_EQ(animator->currentStateName(), "Movement");
  animator->setTrigger("punch");
  animator->setTrigger("punch");  // twice before a frame is still one punch
  step();
  EXPECT_EQ(animator->currentStateName(), "Punch");
  EXPECT_FALSE(animator->getBool("punch"));  // a trigger is not a bool: warned, reads false
  step(4);  // 0.4 s: the punch (0.3 s) is over
  EXPECT_EQ(animator->currentStateName(), "Movement");
  step(10);
  EXPECT_EQ(animator->currentStateName(), "Movement");  // the trigger did not stay set
  EXPECT_EQ(steps->hits, 1);
}

TEST_F(AnimatorTest, ExitTimeTransitionsChainAndAnyStateTakesPriority) {
  AnimatorController c;
  c.parameter("dead", AnimatorParameterType::Trigger).parameter("speed", AnimatorParameterType::Float);
  c.state("Intro", 0.5f, false).to("Walk").afterExitTime();
  // Looping walk that leaves at the middle of a loop once fast enough.
  c.state("Walk", 1.0f, true).to("Run").afterExitTime(0.5f).when("speed", AnimatorConditionMode::Greater, 0.5f);
  c.state("Run", 1.0f, true);
  c.state("Dead", 1.0f, false);
  c.fromAnyState("Dead").when("dead").canTransitionToSelf = false;
  use(std::move(c));

  step(4);
  EXPECT_EQ(animator->currentStateName(), "Intro");
  EXPECT_NEAR(animator->currentStateInfo().normalizedTime, 0.8f, 1e-5f);
  step();
  EXPECT_EQ(animator->currentStateName(), "Walk");
  animator->setFloat("speed", 1);
  step(4);  // walk at 0.4: the exit point is not reached
  EXPECT_EQ(animator->currentStateName(), "Walk");
  step();
  EXPECT_EQ(animator->currentStateName(), "Run");

  animator->setTrigger("dead");
  step();
  EXPECT_EQ(animator->currentStateName(), "Dead");
  animator->setTrigger("dead");
  step();  // not restarted: the trigger waits unused
  EXPECT_NEAR(animator->currentStateInfo().normalizedTime, 0.1f, 1e-5f);
  EXPECT_EQ(animator->currentStateInfo(3).name, "");  // no such layer
}

TEST_F(AnimatorTest, EventsRunOncePerPassOfTheirTime) {
  AnimatorController c;
  c.state("Walk", 1.0f, true).event(0.0f, "FootStep").event(0.5f, "FootStep").event(0.25f, "Wave");
  use(std::move(c));
  world.step(190, 1.0 / 60.0);  // 3.17 s: passes at 0, 0.5, 1, 1.5, 2, 2.5, 3
  EXPECT_EQ(steps->steps, 7);
  // A long frame calls every pass it covers: at 4x speed 0.3 s spans 3.17 .. 4.37 (3.5 and 4).
  animator->speed = 4;
  world.step(1, 0.3);
  EXPECT_EQ(steps->steps, 9);
  // "Wave" has no receiver: one warning however often it passes.
  EXPECT_EQ(world.log().count(LogLevel::Warning), 1);
  EXPECT_TRUE(world.log().contains("Wave"));
}

// Swaps the animator's controller from an animation event, as a hero turning into a vehicle does.
class Morph : public Component {
 public:
  void Morph_() {
    auto* animator = getComponent<Animator>();
    AnimatorController car;
    car.parameter("speed", AnimatorParameterType::Float);
    car.state("Drive");
    animator->controller = std::make_shared<AnimatorController>(std::move(car));
    animator->setFloat("speed", 1);  // takes up the new controller at once
  }
  const Operations& operations() const override {
    static const Operations t = Operations(Component::operations()).add("Morph", &Morph::Morph_);
    return t;
  }
};

TEST_F(AnimatorTest, AnEventMaySwapTheControllerItCameFrom) {
  AnimatorController robot;
  // Nothing else holds the robot's controller: the swap lets it go while its events still run.
  robot.state("Walk", 1.0f, true).event(0.5f, "Morph").event(0.5f, "FootStep").to("Walk").afterExitTime(0.5f);
  use(std::move(robot));
  hero->addComponent<Morph>();
  step(6);
  EXPECT_EQ(animator->currentStateName(), "Drive");
  EXPECT_EQ(animator->getFloat("speed"), 1.0f);
  step(20);
  EXPECT_EQ(animator->currentStateName(), "Drive");
}

// Plays a state from an animation event.
class Stagger : public Component {
 public:
  void Stagger_() { getComponent<Animator>()->play("Hit"); }
  const Operations& operations() const override {
    static const Operations t = Operations(Component::operations()).add("Stagger", &Stagger::Stagger_);
    return t;
  }
};

TEST_F(AnimatorTest, AStatePlayedByAnEventIsNotOverriddenByTheOldStatesTransition) {
  AnimatorController c;
  c.state("Attack", 0.5f, false).event(0.9f, "Stagger").to("Idle").afterExitTime(1.0f);
  c.state("Idle");
  c.state("Hit", 1.0f, false);
  use(std::move(c));
  hero->addComponent<Stagger>();
  step(5);  // the frame from 0.8 to 1.0 passes the event and the exit time together
  EXPECT_EQ(animator->currentStateName(), "Hit");
}

TEST_F(AnimatorTest, DampedFloatConvergesWithoutJumping) {
  AnimatorController c;
  c.parameter("Forward", AnimatorParameterType::Float);
  c.state("Locomotion");
  use(std::move(c));
  const float dt = 1.0f / 60.0f;
  animator->setFloat("Forward", 1.0f, 0.1f, dt);
  const float first = animator->getFloat("Forward");
  EXPECT_GT(first, 0.0f);
  EXPECT_LT(first, 0.5f);
  float last = first;
  for (int i = 0; i < 60; ++i) {
    animator->setFloat("Forward", 1.0f, 0.1f, dt);
    EXPECT_GE(animator->getFloat("Forward"), last);
    last = animator->getFloat("Forward");
  }
  EXPECT_NEAR(last, 1.0f, 1e-3f);
  EXPECT_LE(last, 1.0f);
  // No damping time: straight to the value.
  animator->setFloat("Forward", -2.0f, 0.0f, dt);
  EXPECT_EQ(animator->getFloat("Forward"), -2.0f);
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceAndChangeNothing) {
  AnimatorController c;
  c.parameter("isFlying", AnimatorParameterType::Bool);
  c.state("Idle");
  use(std::move(c));
  for (int i = 0; i < 3; ++i) {
    animator->setTrigger("nope");
    animator->setFloat("nope", 1);
    animator->setBool("isFlying", true);
    animator->play("NoSuchState");
  }
  EXPECT_TRUE(animator->getBool("isFlying"));
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_EQ(world.log().count(LogLevel::Warning), 2);  // the parameter, the state
  EXPECT_EQ(world.log().count(LogLevel::Error), 0);

  // No controller at all: reads are empty, nothing crashes.
  animator->controller.reset();
  animator->setBool("isFlying", true);
  step();
  EXPECT_EQ(animator->currentStateName(), "");

  // A default state that is not in its layer: the first state, and a line saying so.
  AnimatorController typo;
  typo.state("Idle");
  typo.state("Walk");
  typo.layers[0].defaultState = "Wlak";
  use(std::move(typo));
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_EQ(world.log().count(LogLevel::Warning), 4);  // after the parameter missing without a controller
  EXPECT_TRUE(world.log().contains("no default state \"Wlak\""));
}

// Takes the root motion itself, as a character body does.
class Body : public Component, public AnimatorMoveReceiver {
 public:
  Vec3 moved{0, 0, 0};
  void onAnimatorMove() override { moved += getComponent<Animator>()->deltaPosition(); }
};

TEST_F(AnimatorTest, RootMotionMovesTheObjectOrItsReceiver) {
  AnimatorController c;
  c.state("Walk").rootVelocity = {0, 0, 2};
  use(std::move(c));
  hero->transform().setRotation(euler(0, 90, 0));  // facing +X
  step();
  EXPECT_EQ(hero->transform().position(), vec3::zero);  // root motion off
  EXPECT_NEAR(animator->deltaPosition().x, 0.2f, 1e-5f);

  animator->applyRootMotion = true;
  animator->speed = 2;
  step(5);
  EXPECT_NEAR(hero->transform().position().x, 2.0f, 1e-4f);  // 0.5 s at twice 2 units/s
  EXPECT_NEAR(hero->transform().position().z, 0.0f, 1e-4f);

  world.engine().setTimeScale(0);
  step(5);
  EXPECT_NEAR(hero->transform().position().x, 2.0f, 1e-4f);
  world.engine().setTimeScale(1);

  auto* body = hero->addComponent<Body>();
  step();
  EXPECT_NEAR(hero->transform().position().x, 2.0f, 1e-4f);  // the body took it
  EXPECT_NEAR(body->moved.x, 0.4f, 1e-5f);
}

TEST(LegacyAnimation, CrossFadeChangesThePlayingClip) {
  test::TestWorld world;
  world.loadEmptyScene();
  auto* anim = GameObject::create("walker")->addComponent<Animation>();
  anim->addClip("walk", 1.0f, true);
  anim->addClip("idle", 2.0f, true);
  anim->addClip("wave", 0.5f, false);
  anim->clip = "walk";
  world.step();
  EXPECT_EQ(anim->playingClip(), "walk");

  EXPECT_TRUE(anim->crossFade("idle", 0.5f));
  EXPECT_EQ(anim->playingClip(), "idle");
  EXPECT_TRUE(anim->isPlaying("walk"));  // still fading out
  world.step(15, 1.0 / 60.0);  // 0.25 s
  EXPECT_NEAR(anim->weight("idle"), 0.5f, 1e-3f);
  world.step(20, 1.0 / 60.0);
  EXPECT_FALSE(anim->isPlaying("walk"));
  EXPECT_EQ(anim->weight("idle"), 1.0f);

  EXPECT_FALSE(anim->crossFade("dance"));
  EXPECT_FALSE(anim->crossFade("dance"));
  EXPECT_EQ(anim->playingClip(), "idle");
  EXPECT_EQ(world.log().count(LogLevel::Warning), 1);

  // A clip that does not loop stops at its end.
  anim->play("wave");
  world.step(40, 1.0 / 60.0);
  EXPECT_FALSE(anim->isPlaying());
}

}  // namespace
