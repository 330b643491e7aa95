// The helicopter on a real Bullet body: hover, each control moving it its way within its limits,
// the ceiling, landing, the engine running down, the rotor and tilt readings, and its canvas.
#include <functional>

#include "engine/input/input.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/vehicle/bike_controller.hpp"
#include "engine/vehicle/car_controller.hpp"
#include "engine/vehicle/helicopter_canvas.hpp"
#include "tests/engine/vehicle/vehicle_fixture.hpp"

using namespace engine;
using test::VehicleTest;
using test::yawOf;

namespace {

// Keeps the helicopter most recently built, so the tests can read it through position(). Both
// pointers are null until makeHelicopter() has run, so position() must not be called before that.
class HelicopterTest : public VehicleTest {
 protected:
  // A helicopter in the air at the given height, facing +Z.
  HelicopterController* makeHelicopter(float height = 20) {
    GameObject* g = GameObject::create("Heli");
    g->transform().setPosition({0, height, 0});
    auto* hull = g->addComponent<BoxCollider>();
    hull->size = {2, 1.6f, 5};
    // A hull 1.6 high centred at 0.8 puts its underside at the object's origin. A landed
    // helicopter therefore reads a height of about 0, which the landing test relies on.
    hull->center = {0, 0.8f, 0};
    g->addComponent<Rigidbody>()->mass = 1500;
    heli = g->addComponent<HelicopterController>();
    // Set here so the tests know the number: a start at 20 or 30 leaves room to climb, and the
    // ceiling test measures against it.
    heli->ceilingHeight = 40;
    body = GameObject::create("Hull");
    body->transform().setParent(&g->transform(), false);
    // The dip and bank are drawn on this child, while the yaw cases check that the physics body
    // itself stays upright.
    heli->tiltObject = body;
    return heli;
  }
  Vec3 position() const { return heli->transform().position(); }

  HelicopterController* heli = nullptr;
  GameObject* body = nullptr;
};

TEST_F(HelicopterTest, HoversInPlaceWithNoInputAndTurnsItsRotor) {
  makeHelicopter(20);
  world.step(30);
  // Taken after half a second, so that any start-up movement is not counted as drift over the five
  // seconds that follow.
  const Vec3 start = position();
  const float angle0 = heli->rotorAngle();
  world.step(300);
  EXPECT_LT(distance(position(), start), 0.05f) << "gravity is met exactly";
  EXPECT_LT(std::fabs(heli->verticalSpeed()), 0.05f);
  EXPECT_EQ(heli->rotorFraction(), 1.0f);
  EXPECT_NEAR(heli->rotorSpeed(), heli->rotorFullSpeed, 1e-3f);
  EXPECT_NE(heli->rotorAngle(), angle0);
  // The angle is kept wrapped to one turn, with 0 included and 360 excluded, however long the
  // rotor has been spinning.
  EXPECT_GE(heli->rotorAngle(), 0.0f);
  EXPECT_LT(heli->rotorAngle(), 360.0f);
  EXPECT_FALSE(heli->isGrounded());
}

// One control held for two seconds and what it must bring about. Each row's progress function
// picks the component that should change and flips its sign where needed, so a larger result is
// better in every row.
struct ControlCase {
  const char* what;
  std::function<void(HelicopterController&)> press;
  // What moved, measured from the start pose after the press was held.
  std::function<float(const HelicopterController&, const Vec3& moved, float turned)> progress;
  // In metres for the rows that measure movement and in degrees for the two yaw rows.
  float atLeast;
  // Holds at every frame of the press.
  std::function<bool(const HelicopterController&)> withinLimits;
  // The drawn nose dip and bank at the end of the press: +1 or -1 for that way, 0 for level.
  int dips = 0, banks = 0;
};

TEST_F(HelicopterTest, EachControlMovesItItsWayWithinItsLimitsAndLettingGoHolds) {
  // The helicopter starts at yaw 0, so forward is +Z and right is +X, and the rows can read m.z
  // and m.x directly. In the descent row a drop of 7 gives m.y = -7 and a progress of 7, which
  // beats 6. The yaw rows also expect a bank, since a turn is drawn leaning into itself.
  const ControlCase cases[] = {
      {"lift climbs", [](HelicopterController& h) { h.lift = 1; },
       [](const HelicopterController&, const Vec3& m, float) { return m.y; }, 8,
       [](const HelicopterController& h) { return h.verticalSpeed() <= h.maxClimbRate + 0.01f; }},
      {"negative lift descends", [](HelicopterController& h) { h.lift = -1; },
       [](const HelicopterController&, const Vec3& m, float) { return -m.y; }, 6,
       [](const HelicopterController& h) { return h.verticalSpeed() >= -h.maxDescentRate - 0.01f; }},
      {"pitch forward flies along the heading, nose down",
       [](HelicopterController& h) { h.pitch = 1; },
       [](const HelicopterController&, const Vec3& m, float) { return m.z; }, 15,
       [](const HelicopterController& h) { return h.forwardSpeed() <= h.maxForwardSpeed + 0.5f; }, 1, 0},
      {"pitch back flies backwards, slower", [](HelicopterController& h) { h.pitch = -1; },
       [](const HelicopterController&, const Vec3& m, float) { return -m.z; }, 10,
       [](const HelicopterController& h) { return h.forwardSpeed() >= -h.maxBackwardSpeed - 0.5f; }, -1, 0},
      {"strafe slides it sideways, banked", [](HelicopterController& h) { h.strafe = 1; },
       [](const HelicopterController&, const Vec3& m, float) { return m.x; }, 10,
       [](const HelicopterController& h) { return h.speed() <= h.maxStrafeSpeed + 0.5f; }, 0, 1},
      {"yaw turns it right", [](HelicopterController& h) { h.yaw = 1; },
       [](const HelicopterController&, const Vec3&, float turned) { return turned; }, 150,
       [](const HelicopterController& h) { return h.transform().up().y > 0.999f; }, 0, 1},
      {"negative yaw turns it left", [](HelicopterController& h) { h.yaw = -1; },
       [](const HelicopterController&, const Vec3&, float turned) { return -turned; }, 150,
       [](const HelicopterController& h) { return h.transform().up().y > 0.999f; }, 0, -1},
  };
  for (const ControlCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each control gets a new scene and a new helicopter, so momentum from the previous row cannot
    // help or hinder this one. The ground is rebuilt because the loaded scene has none.
    world.loadEmptyScene();
    test::groundPlane();
    makeHelicopter(20);
    world.step(10);
    const Vec3 start = position();
    const float yaw0 = yawOf(heli->transform().forward());
    c.press(*heli);
    // Collects the limit check over all 120 frames, so a brief overshoot fails the row even if the
    // final speed is fine, and it is reported once instead of once per frame.
    bool limited = true;
    float turned = 0, lastYaw = yaw0;
    for (int i = 0; i < 120; ++i) {
      world.step();
      const float y = yawOf(heli->transform().forward());
      // The yaw rows turn more than 150 degrees and may pass 180, where the heading jumps: after
      // 200 degrees to the right it reads -160. Adding up the small wrapped steps still gives 200.
      turned += std::remainder(y - lastYaw, 360.0f);
      lastYaw = y;
      limited = limited && c.withinLimits(*heli);
    }
    EXPECT_GT(c.progress(*heli, position() - start, turned), c.atLeast);
    EXPECT_TRUE(limited);
    // A sign of 0 demands less than half a degree of tilt. Otherwise the tilt times the sign must
    // exceed 5: a left bank of -12 with sign -1 gives 12 and passes, while the same bank with sign
    // 1 fails.
    for (const auto& [sign, tilt] : {std::pair(c.dips, heli->tiltPitch()), std::pair(c.banks, heli->tiltRoll())}) {
      if (sign == 0) EXPECT_LT(std::fabs(tilt), 0.5f);
      else EXPECT_GT(tilt * static_cast<float>(sign), 5.0f);
    }
    // The hull is drawn so: its nose down for a dip, its top toward the right for a right bank.
    const Transform& hull = body->transform();
    // A nose dip lowers the forward vector, so its y is minus the sine of the pitch and is negated
    // here. A dip of 10 degrees should show as about 0.17.
    EXPECT_NEAR(-hull.forward().y, std::sin(heli->tiltPitch() * kDeg2Rad), 0.02f);
    // A bank to the right swings the hull's up vector toward the body's right by the sine of the
    // roll.
    EXPECT_NEAR(glm::dot(hull.up(), heli->transform().right()), std::sin(heli->tiltRoll() * kDeg2Rad), 0.02f);
    // The press lasts 120 frames, or two seconds, which allows twice the yearly-free yaw rate in
    // degrees per second plus one degree of slack.
    EXPECT_LT(turned, heli->maxYawRate * 2.0f + 1) << "turn rate within its limit";

    // Let go: it stops and stays where it stopped, at the height it was let go at.
    heli->lift = heli->pitch = heli->yaw = heli->strafe = 0;
    // Four seconds to slow down and level out. The position is taken after that, so the braking
    // distance does not count as drift in the next two seconds.
    world.step(240);
    const Vec3 stopped = position();
    world.step(120);
    EXPECT_LT(distance(position(), stopped), 0.1f);
    EXPECT_LT(heli->speed(), 0.5f);
    EXPECT_LT(std::fabs(heli->tiltPitch()) + std::fabs(heli->tiltRoll()), 1.0f) << "back level";
  }
}

TEST_F(HelicopterTest, NeverClimbsAboveItsCeilingNorHoversBelowItsFloor) {
  makeHelicopter(30);
  // With the start at 30, a ceiling of 40 and a floor of 12, the climb covers 10 and the descent
  // 28, so the second loop runs longer.
  heli->floorHeight = 12;
  heli->lift = 1;
  float highest = 0;
  for (int i = 0; i < 600; ++i) {
    world.step();
    // The peak is kept from every frame, because the final height alone would hide an overshoot
    // that had already been corrected.
    highest = std::max(highest, position().y);
  }
  EXPECT_LE(highest, heli->ceilingHeight + 1e-3f);
  // Without this a helicopter that never left its starting height would pass the ceiling check.
  EXPECT_GT(position().y, heli->ceilingHeight - 0.1f) << "it got there";
  EXPECT_NEAR(heli->verticalSpeed(), 0.0f, 0.05f);

  heli->lift = -1;
  // Starts above any height reached here, so the first frame replaces it.
  float lowest = 100;
  for (int i = 0; i < 900; ++i) {
    world.step();
    lowest = std::min(lowest, position().y);
  }
  EXPECT_GE(lowest, heli->floorHeight - 1e-3f);
  EXPECT_LT(position().y, heli->floorHeight + 0.1f);
  // The floor lies 12 above the ground, so it is holding in the air with the descent still
  // pressed, not resting on something.
  EXPECT_FALSE(heli->isGrounded());

  // Put above the ceiling by someone else, it comes back down under it and holds there.
  heli->lift = 0;
  // This is 15 above the ceiling with no lift pressed, so the way down has to come from the
  // controller's own limit.
  heli->transform().setPosition({0, 55, 0});
  world.step(600);
  EXPECT_NEAR(position().y, heli->ceilingHeight, 0.1f);
}

TEST_F(HelicopterTest, LandsOnTheGroundSitsThereAndFallsWithTheEngineOff) {
  makeHelicopter(6);
  heli->lift = -1;
  // Stops at the first frame of contact and fails if five seconds pass without one. The extra
  // second that follows lets the landing settle before the height is read.
  EXPECT_TRUE(world.stepUntil([&] { return heli->isGrounded(); }, 5.0));
  world.step(60);
  EXPECT_NEAR(position().y, 0.0f, 0.1f) << "on its skids";
  // On the ground the stick does nothing but lift: no taxiing, no turning on the spot.
  heli->lift = 0;
  heli->pitch = 1;
  heli->yaw = 1;
  world.step(120);
  // It was created at x and z of 0 facing +Z, so the absolute position and heading are themselves
  // the movement to limit.
  EXPECT_LT(std::fabs(position().z), 0.2f);
  EXPECT_LT(std::fabs(yawOf(heli->transform().forward())), 2.0f);
  heli->pitch = heli->yaw = 0;

  // Lifted off, then the engine cut: the rotor runs down and it drops back to the ground.
  heli->lift = 1;
  world.step(90);
  heli->lift = 0;
  // Half a second with the lift released, so the climb fades before the height is recorded.
  world.step(30);
  const float high = position().y;
  // An assertion that ends the test, because the fall checked below means nothing if it never
  // properly left the ground.
  ASSERT_GT(high, 5.0f);
  heli->engineOn = false;
  EXPECT_TRUE(world.stepUntil([&] { return heli->isGrounded(); }, 10.0));
  EXPECT_LT(heli->rotorFraction(), 1.0f);
  // The wait is counted from the landing, not from the moment the engine was cut, so the rotor has
  // had longer than a full spin-up time to stop.
  world.step(static_cast<int>(heli->rotorSpinUpTime * 60) + 10);
  EXPECT_EQ(heli->rotorSpeed(), 0.0f);
  const float still = heli->rotorAngle();
  world.step(10);
  // Exact equality is intended: at zero speed the angle must not creep at all.
  EXPECT_EQ(heli->rotorAngle(), still);
}

TEST_F(HelicopterTest, MovedBySomeoneElseItHoversWhereItWasPut) {
  makeHelicopter(20);
  world.step(30);
  // The new height of 33 is under the ceiling, so nothing but a remembered hover height could pull
  // it back toward 20.
  heli->transform().setPosition({5, 33, 5});
  world.step(180);
  EXPECT_LT(distance(position(), Vec3(5, 33, 5)), 0.1f);
}

TEST_F(HelicopterTest, TheCanvasFliesItFromButtonsAndKeysAndLetsGoWhenSwitchedOff) {
  makeHelicopter(20);
  GameObject* carObject = GameObject::create("Car");
  carObject->transform().setPosition({30, 0.5f, 0});
  carObject->addComponent<BoxCollider>()->size = {1.8f, 0.8f, 4.2f};
  carObject->addComponent<Rigidbody>()->mass = 1200;
  auto* car = carObject->addComponent<CarController>();
  GameObject* kit = GameObject::create("HeliControls");
  auto* canvas = kit->addComponent<HelicopterCanvas>();
  // The canvas needs a frame before its buttons are looked up and their screen rectangles are
  // read.
  world.step();
  for (const char* name : {"Up", "Down", "Forward", "Brake", "Left", "Right"})
    EXPECT_NE(kit->transform().find(name), nullptr) << name;

  // Fingers on climb and forward, through the pointer path a touch takes.
  auto& events = world.engine().system<EventSystem>();
  const Vec2 upAt = canvas->upButton()->screenRect().center();
  const Vec2 fwdAt = canvas->forwardButton()->screenRect().center();
  const float y0 = position().y;
  events.pointerDown(1, upAt);
  events.pointerDown(2, fwdAt);
  world.step(60);
  EXPECT_EQ(heli->lift, 1.0f);
  EXPECT_EQ(heli->pitch, 1.0f);
  EXPECT_GT(position().y, y0 + 3);
  EXPECT_GT(heli->forwardSpeed(), 10.0f);
  EXPECT_EQ(car->throttle, 0.0f) << "the car is not the helicopter canvas's";
  events.pointerUp(1, upAt);
  events.pointerUp(2, fwdAt);
  world.step();
  EXPECT_EQ(heli->lift, 0.0f);
  EXPECT_EQ(heli->pitch, 0.0f);

  // The yaw and descend buttons, then the keys.
  canvas->rightButton()->hold();
  canvas->downButton()->hold();
  world.step();
  EXPECT_EQ(heli->yaw, 1.0f);
  EXPECT_EQ(heli->lift, -1.0f);
  // Both buttons are released before the keys are tried: a held right button would compete with
  // the A key, and a held down button with E.
  canvas->rightButton()->letGo();
  canvas->downButton()->letGo();
  auto& input = world.engine().system<InputSystem>();
  input.keyDown(KeyCode::E);
  input.keyDown(KeyCode::A);
  world.step();
  EXPECT_EQ(heli->lift, 1.0f);
  EXPECT_EQ(heli->yaw, -1.0f);
  // E is let go before Q goes down, so the lift of -1 is read from Q alone.
  input.keyUp(KeyCode::E);
  input.keyUp(KeyCode::A);
  input.keyDown(KeyCode::Q);
  world.step();
  EXPECT_EQ(heli->lift, -1.0f);
  input.keyUp(KeyCode::Q);

  // A stick on the movement axes pitches and yaws it as the keys do.
  GameObject* stickObject = GameObject::create("HeliRightJoyStick");
  stickObject->transform().setParent(&kit->transform(), false);
  auto* stick = stickObject->addComponent<Joystick>();
  // The horizontal axis ends up as yaw and the vertical one as pitch: (-0.5, 0.8) gives a yaw of
  // -0.5 and a pitch of 0.8. The lift must stay at 0, as the stick has no part in it.
  stick->setAxes(-0.5f, 0.8f);
  world.step();
  EXPECT_NEAR(heli->pitch, 0.8f, 1e-5f);
  EXPECT_NEAR(heli->yaw, -0.5f, 1e-5f);
  EXPECT_EQ(heli->lift, 0.0f);
  stick->release();

  canvas->setEnabled(false);
  world.step();
  EXPECT_EQ(heli->lift, 0.0f);
  heli->lift = 0.5f;  // someone else flies it now
  // Five frames show that the disabled canvas has stopped writing, since one more write of its
  // idle value would replace the 0.5.
  world.step(5);
  EXPECT_EQ(heli->lift, 0.5f);
}

TEST_F(HelicopterTest, WithoutItsBodyItSaysSoOnceAndDoesNothing) {
  GameObject* g = GameObject::create("Heli");
  auto* lone = g->addComponent<HelicopterController>();
  // A pressed control gives the controller a reason to act, so standing still is a real result.
  lone->lift = 1;
  world.step(30);
  EXPECT_TRUE(world.log().contains(LogLevel::Error, "HelicopterController on Heli needs an enabled Rigidbody"));
  // The 30 steps would give about 30 messages if the complaint were repeated at each one.
  EXPECT_EQ(world.log().count(LogLevel::Error), 1) << "once, not every step";
  EXPECT_EQ(g->transform().position(), Vec3(0));
}

TEST_F(HelicopterTest, AnInputThatIsNotANumberIsRefusedAndNothingMovesOffTheMap) {
  makeHelicopter(20);
  // The bike is here because its steering has to refuse bad values in the same way.
  GameObject* bikeObject = GameObject::create("Bike");
  bikeObject->addComponent<BoxCollider>()->size = {0.4f, 0.7f, 1.8f};
  bikeObject->transform().setPosition({20, 0.3f, 0});
  bikeObject->addComponent<Rigidbody>()->mass = 220;
  auto* bike = bikeObject->addComponent<BikeController>();
  world.step(10);
  heli->pitch = std::nanf("");
  heli->lift = std::nanf("");
  bike->steering = std::nanf("");
  world.step(30);
  EXPECT_TRUE(world.log().contains(LogLevel::Error, "pitch refused"));
  EXPECT_TRUE(world.log().contains(LogLevel::Error, "steering refused"));
  // NaN compares unequal to everything, itself included, so this check also proves that the bad
  // value was replaced in the field and not merely ignored.
  EXPECT_EQ(heli->pitch, 0.0f);
  EXPECT_EQ(bike->steering, 0.0f);
  EXPECT_LT(distance(position(), Vec3(0, 20, 0)), 0.1f) << "it hovers on";
  // Once NaN enters a position, further arithmetic keeps it there, so a finite value after 30
  // steps shows that none got through to the body.
  EXPECT_TRUE(std::isfinite(bike->transform().position().x));
  EXPECT_TRUE(std::isfinite(heli->tiltPitch()));
}

}  // namespace
