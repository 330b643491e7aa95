/*
 * Drives the flight component through single 0.02 s physics steps and reads the result from the
 * body and its transform. A Flyer builds the vehicle, lever and steering point in an empty scene
 * and lets the component start. Each test then sets the lever, presses or releases the direction
 * controls, steps, and compares speed, height, forward travel or yaw. The lever has to be set
 * after construction, because the start puts it to neutral.
 */
#include <gtest/gtest.h>

#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/slider.hpp"
#include "player/flying_bus_script.hpp"
#include "player/race_handler.hpp"
#include "tests/support/test_world.hpp"

namespace game {
namespace {

using engine::Vec3;

// A vehicle in the air with the flight component, its lever and steering point, no gravity
// (as in fly mode) and a mass of 1, so one physics step shows what force the step applied.
struct Flyer {
  // Declared first, so it is constructed before the objects below are made and destroyed after the
  // other members. The raw pointers refer to objects in its scene and are not deleted here.
  test::TestWorld world;
  engine::GameObject* car = nullptr;
  engine::Rigidbody* body = nullptr;
  FlyingBusScript* flight = nullptr;
  engine::Slider* lever = nullptr;

  // The component's references are filled in before the zero-length step, since that step runs its
  // start. The steering point sits 3 ahead of the car in local space, so a sideways shift of its x
  // shows the steering direction.
  explicit Flyer(float height) {
    world.loadEmptyScene();
    engine::GameObject* canvas = engine::GameObject::create("FlyingCanvas");
    canvas->addComponent<engine::Canvas>();
    engine::GameObject* l = engine::GameObject::create("Lever");
    l->transform().setParent(&canvas->transform());
    lever = l->addComponent<engine::Slider>();
    car = engine::GameObject::create("Car");
    car->transform().setPosition(Vec3(0, height, 0));
    body = car->addComponent<engine::Rigidbody>();
    body->mass = 1;
    body->useGravity = false;
    car->addComponent<engine::BoxCollider>();
    engine::GameObject* point = engine::GameObject::create("FlyTowardsPoint");
    point->transform().setParent(&car->transform(), false);
    point->transform().setLocalPosition(Vec3(0, 0, 3));
    flight = car->addComponent<FlyingBusScript>();
    flight->liftControls = lever;
    flight->FlyTowardsPoint = point;
    world.step(1, 0.0);  // start: lever to neutral, nothing stepped yet
  }
  // Exactly one physics step.
  void physicsStep() { world.engine().frame(0.02); }
};

TEST(FlightTest, LeverBands) {
  struct Case {
    const char* what;
    float height, lever;
    bool up, down, onGround;
    int lift;    // sign of the vertical speed after one step
    bool moves;  // forward cruise happened
    bool upAfter, downAfter;
  };
  // The rows start from flags that differ from the expected ones where a band has to flip them:
  // 0.55 begins with down set and ends with up set. At the floor and ceiling the flag still
  // follows the lever while the lift stays zero, so the flags alone do not prove movement.
  const Case cases[] = {
      {"neutral does nothing", 100, 0.5f, true, false, false, 0, false, true, false},
      {"0.45 holds: no request, no lift", 100, 0.45f, false, false, false, 0, true, false, false},
      {"0.45 keeps climbing", 100, 0.45f, true, false, false, 1, true, true, false},
      {"0.40 keeps descending", 100, 0.40f, false, true, false, -1, true, false, true},
      {"0.55 climbs", 100, 0.55f, false, true, false, 1, true, true, false},
      {"0.35 descends", 100, 0.35f, true, false, false, -1, true, false, true},
      {"no descent at the floor", 93.55f, 0.2f, false, false, false, 0, true, false, true},
      {"no climb at the ceiling", 175, 0.9f, false, false, false, 0, true, true, false},
      {"lift fades out above 130", 140, 0.9f, false, false, false, 0, true, true, false},
      {"on the ground: lift but no cruise", 100, 0.9f, false, false, true, 1, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Flyer f(c.height);
    f.lever->setValue(c.lever);
    f.flight->isUp = c.up;
    f.flight->isDown = c.down;
    f.flight->IsOnGround = c.onGround;
    const Vec3 before = f.car->transform().position();
    f.physicsStep();
    // With no gravity and no starting velocity, vertical speed here comes from the lift. Values
    // within 0.001 of zero count as no lift.
    const float vy = f.body->velocity().y;
    const int sign = vy > 1e-3f ? 1 : vy < -1e-3f ? -1 : 0;
    EXPECT_EQ(sign, c.lift) << vy;
    const float moved = f.car->transform().position().z - before.z;
    EXPECT_NEAR(moved, c.moves ? 0.1f : 0.0f, 1e-3f);
    EXPECT_EQ(f.flight->isUp, c.upAfter);
    EXPECT_EQ(f.flight->isDown, c.downAfter);
  }
}

// At 93.6 the factor is 1 - 0.72 = 0.28, the acceleration 25 * 0.28 = 7, and the speed after one
// step 7 * 0.02 = 0.14. At 125 it is down to about 0.019, which is why the tolerance is as small
// as 0.002.
TEST(FlightTest, LiftStrengthFollowsHeight) {
  // lerp(0, 50, 1 - h / 130) * mass / 2, as an acceleration over one 0.02 s step.
  for (float h : {93.6f, 110.0f, 125.0f}) {
    Flyer f(h);
    f.lever->setValue(0.9f);
    f.physicsStep();
    EXPECT_NEAR(f.body->velocity().y, 25 * (1 - h / 130) * 0.02f, 2e-3f) << h;
  }
}

// The lever stays at neutral so that lift cannot explain a change in height. One step is enough to
// bring 80 up to 93.55 and 190 down to 175, while 120 is left alone.
TEST(FlightTest, HeightIsClampedIntoTheBand) {
  for (auto [from, to] : {std::pair{80.0f, 93.55f}, std::pair{190.0f, 175.0f}, std::pair{120.0f, 120.0f}}) {
    Flyer f(from);
    f.lever->setValue(0.5f);
    f.physicsStep();
    EXPECT_NEAR(f.car->transform().position().y, to, 1e-3f) << from;
  }
}

// Brake and forward are held together first: the position stays put while the stored step keeps
// growing, so releasing the brake resumes at the grown value.
TEST(FlightTest, ForwardGrowsTheStepAndBrakeHovers) {
  Flyer f(100);
  f.lever->setValue(0.45f);
  f.flight->fwdPressed();
  f.flight->bwdPressed();
  for (int i = 0; i < 50; ++i) f.physicsStep();
  EXPECT_NEAR(f.flight->fwdSpd, 0.1f, 1e-3f);  // one second of forward held
  EXPECT_NEAR(f.car->transform().position().z, 0, 1e-4f);
  f.flight->bwdReleased();
  // Together with the first 50 this makes 300 held steps. Growth at the first second's rate would
  // pass 0.5, so the limit has to take effect.
  for (int i = 0; i < 250; ++i) f.physicsStep();
  EXPECT_NEAR(f.flight->fwdSpd, 0.5f, 2e-3f);  // stops growing at 0.5
  f.flight->fwdReleased();
  f.physicsStep();
  EXPECT_FLOAT_EQ(f.flight->fwdSpd, 0.1f);  // cruise
}

// The handler is added after the flight component has started, so its finished flag must be picked
// up during the later steps.
TEST(FlightTest, FinishedVehicleNoLongerMovesForward) {
  Flyer f(100);
  f.car->addComponent<RaceHandler>()->gameFinished = true;
  f.lever->setValue(0.45f);
  f.flight->fwdPressed();
  for (int i = 0; i < 10; ++i) f.physicsStep();
  EXPECT_NEAR(f.car->transform().position().z, 0, 1e-4f);
}

// The yaw is read in the range 0 to 360, so a left turn of 10 degrees appears as 350. The upper
// bound of 359 demands a turn of more than one degree after 20 steps.
TEST(FlightTest, LeftWinsWhenBothAreHeld) {
  Flyer f(100);
  f.lever->setValue(0.45f);
  f.flight->lftPressed();
  f.flight->rightPressed();
  for (int i = 0; i < 20; ++i) f.physicsStep();
  const float yaw = engine::eulerAngles(f.car->transform().rotation()).y;
  EXPECT_GT(yaw, 180.0f);  // turned toward -x
  EXPECT_LT(yaw, 359.0f);
  EXPECT_FLOAT_EQ(f.flight->FlyTowardsPoint->transform().localPosition().x, -1.5f);
  f.flight->lftReleased();
  f.flight->rightReleased();
  f.physicsStep();
  EXPECT_FLOAT_EQ(f.flight->FlyTowardsPoint->transform().localPosition().x, 0);
}

// The trails follow the engine force, which lags the button by one step when forward is pressed.
// On release a single step is enough to hide them and clear the flag.
TEST(FlightTest, TrailsShowWhileFlyingForward) {
  Flyer f(100);
  engine::GameObject* trails = engine::GameObject::create("Trails");
  trails->setActive(false);
  f.flight->trails = trails;
  f.lever->setValue(0.9f);
  f.flight->fwdPressed();
  f.physicsStep();  // the engine force is set at the end of this step
  f.physicsStep();
  EXPECT_TRUE(trails->activeSelf());
  f.flight->fwdReleased();
  f.physicsStep();
  EXPECT_FALSE(trails->activeSelf());
  EXPECT_FALSE(f.flight->trailCreated);
}

}  // namespace
}  // namespace game
