// The two-wheeled bike on a real Bullet raycast vehicle: the pedals and steering it shares with
// the car, the stabiliser that keeps it on its wheels, the lean into turns, and its canvas.
#include <functional>

#include "engine/ui/event_system.hpp"
#include "engine/vehicle/bike_canvas.hpp"
#include "tests/engine/vehicle/vehicle_fixture.hpp"

using namespace engine;
using test::VehicleTest;
using test::yawOf;

namespace {

// Pointers into the current scene: the controller a test drives and the two model objects whose
// tilt it reads back. Nothing here owns them, and standingBike() fills a new set for the scene it
// is called in.
struct Bike {
  BikeController* controller;
  GameObject* frame;  // the leaned model
  GameObject* frontWheel;
};

// The collider and the Rigidbody go on before the controller, so both are already on the object
// whenever it first looks for them.
Bike makeBike(const Vec3& at, const Quat& rotation = identity()) {
  GameObject* g = GameObject::create("Bike");
  g->transform().setPositionAndRotation(at, rotation);
  auto* body = g->addComponent<BoxCollider>();
  body->size = {0.4f, 0.7f, 1.8f};
  // The box is 0.7 high around a centre at 0.75, so it spans 0.4 to 1.1 above the object's origin.
  // That gap leaves the wheels, not the hull, to carry the bike.
  body->center = {0, 0.75f, 0};
  g->addComponent<Rigidbody>()->mass = 220;
  auto* bike = g->addComponent<BikeController>();
  GameObject* frame = GameObject::create("Frame");
  frame->transform().setParent(&g->transform(), false);
  // The wheel model gets no parent here, so the tilt the steering test reads from it comes from
  // the controller and not from this setup.
  GameObject* wheel = GameObject::create("FrontWheel");
  bike->leanObject = frame;
  bike->frontWheelObject = wheel;
  return {bike, frame, wheel};
}

class BikeTest : public VehicleTest {
 protected:
  // A bike standing on its wheels, settled.
  BikeController* standingBike() {
    bike = makeBike({0, 0.3f, 0});
    // One second at 60 steps a second, enough for the drop from 0.3 to die out before a test
    // measures anything.
    world.step(60);
    return bike.controller;
  }
  Bike bike{};
};

TEST_F(BikeTest, StandsOnItsTwoWheelsAndRightsItselfWhenTipped) {
  BikeController* b = standingBike();
  EXPECT_TRUE(b->isGrounded());
  world.step(300);  // five seconds with nobody on the controls
  EXPECT_LT(std::fabs(b->rollAngle()), 1.0f);
  EXPECT_LT(b->speed(), 0.5f);
  // An up.y above 0.99 means within about 8 degrees of vertical in whatever direction, so this
  // catches a nose-down pose that the roll check would miss.
  EXPECT_GT(b->transform().up().y, 0.99f);

  // Knocked 25 degrees over to the right, it is back upright within a second and has not fallen.
  b->transform().setRotation(angleAxis(-25, vec3::forward));
  // Read after two steps, while most of the 25 degrees must still be there. This proves the knock
  // reached the body and that a tip to the right reads as positive roll; otherwise the upright
  // check below could pass on a bike that was never tipped.
  world.step(2);
  EXPECT_GT(b->rollAngle(), 15.0f);
  world.step(60);
  EXPECT_LT(std::fabs(b->rollAngle()), 2.0f);
  EXPECT_TRUE(b->isGrounded());
}

// One pedal press and the condition the bike must meet when it ends. The run-up and the press are
// in seconds and are turned into steps at 60 a second.
struct PedalCase {
  const char* what;
  float runUp;  // seconds at full throttle first
  float throttle, brake;
  float seconds;
  std::function<bool(const BikeController&, float before)> holds;  // before: the speed as the press began
};

TEST_F(BikeTest, AnswersThrottleBrakeAndReverseAsTheCarDoes) {
  // In the last row the bike must have lost more than 10 yet still be rolling forward: from 50,
  // any final speed between 0 and 40 passes. That tells braking apart from a jump straight into
  // reverse.
  const PedalCase cases[] = {
      {"full throttle pulls away forward", 0, 1, 0, 3, [](const BikeController& b, float) { return b.forwardSpeed() > 30; }},
      {"the brake stops it", 3, 0, 1, 3, [](const BikeController& b, float) { return b.speed() < 0.5f; }},
      {"reverse from rest rolls it back, slowly", 0, -1, 0, 3,
       [](const BikeController& b, float) { return b.forwardSpeed() < -3 && b.forwardSpeed() > -b.maxReverseSpeed - 2; }},
      {"a reverse press at speed brakes first", 3, -1, 0, 0.4f,
       [](const BikeController& b, float before) { return b.forwardSpeed() > 0 && b.forwardSpeed() < before - 10; }},
  };
  for (const PedalCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh scene per row keeps speed, position and pedal values from leaking into the next one.
    // Loading leaves it empty, so the ground has to be built again.
    world.loadEmptyScene();
    test::groundPlane();
    BikeController* b = standingBike();
    b->throttle = 1;
    // With a run-up of 0 this asks for no steps, and the full throttle set above is overwritten
    // before it can act.
    world.step(static_cast<int>(c.runUp * 60));
    const float before = b->forwardSpeed();
    b->throttle = c.throttle;
    b->brake = c.brake;
    world.step(static_cast<int>(c.seconds * 60));
    EXPECT_TRUE(c.holds(*b, before)) << "speed " << b->forwardSpeed() << " from " << before;
    EXPECT_LT(std::fabs(b->rollAngle()), 3.0f) << "upright throughout";
    EXPECT_LT(std::fabs(b->transform().position().x), 0.5f) << "straight ahead";
  }
}

TEST_F(BikeTest, SteersAndLeansIntoTheTurnWhileTheChassisStaysUpright) {
  // Multiplying a signed reading by side lets one set of bounds serve both directions: a left turn
  // of -40 degrees times -1 is 40.
  for (const float side : {1.0f, -1.0f}) {
    SCOPED_TRACE(side > 0 ? "right" : "left");
    world.loadEmptyScene();
    test::groundPlane();
    BikeController* b = standingBike();
    b->throttle = 1;
    world.step(120);
    b->throttle = 0.4f;
    b->steering = side;
    float worstRoll = 0, turned = 0, lastYaw = yawOf(b->transform().forward());
    for (int i = 0; i < 120; ++i) {
      world.step();
      worstRoll = std::max(worstRoll, std::fabs(b->rollAngle()));
      const float y = yawOf(b->transform().forward());
      // Summing wrapped differences keeps the count right across the seam at 180 degrees: from 179
      // to -179 the raw difference is -358, which remainder turns into 2.
      turned += std::remainder(y - lastYaw, 360.0f);
      lastYaw = y;
    }
    EXPECT_GT(turned * side, 30.0f) << "it turned that way";
    EXPECT_GT(b->leanAngle() * side, 5.0f) << "it leans into the turn";
    EXPECT_LE(std::fabs(b->leanAngle()), b->maxLeanAngle);
    EXPECT_LT(worstRoll, 4.0f) << "the body itself stays on its wheels";
    // The frame and the wheel model are drawn leaning that way.
    const Vec3 right = b->transform().right();
    // For a pure sideways lean this dot product is the sine of the lean angle. The 5 degrees
    // required above give 0.087, so 0.08 asks the models to show practically the whole lean.
    EXPECT_GT(glm::dot(bike.frame->transform().up(), right) * side, 0.08f);
    EXPECT_GT(glm::dot(bike.frontWheel->transform().up(), right) * side, 0.08f);

    // Straightened up, the lean goes away.
    b->steering = 0;
    world.step(120);
    EXPECT_LT(std::fabs(b->leanAngle()), 2.0f);
  }
}

TEST_F(BikeTest, TheBikeCanvasDrivesTheBikeOnlyAndLetsGoWhenSwitchedOff) {
  BikeController* b = standingBike();
  // A second vehicle in the scene, there to show that the canvas picks the bike and leaves the
  // car's throttle alone.
  GameObject* carObject = GameObject::create("Car");
  carObject->addComponent<BoxCollider>()->size = {1.8f, 0.8f, 4.2f};
  carObject->transform().setPosition({10, 0.5f, 0});
  carObject->addComponent<Rigidbody>()->mass = 1200;
  auto* car = carObject->addComponent<CarController>();
  GameObject* kit = GameObject::create("BikeControls");
  auto* canvas = kit->addComponent<BikeCanvas>();
  world.step();
  for (const char* name : {"GasBtn", "BrakeBtn", "LeftBtn", "RightBtn"})
    EXPECT_NE(kit->transform().find(name), nullptr) << name;
  EXPECT_EQ(kit->transform().find("FlyBtn"), nullptr) << "the fly button is the car's";

  auto& events = world.engine().system<EventSystem>();
  const Vec2 gasAt = canvas->gasButton()->screenRect().center();
  const Vec2 rightAt = canvas->rightButton()->screenRect().center();
  // Separate pointer ids stand for two fingers, so both buttons are held at once. The releases
  // must use the same ids.
  events.pointerDown(1, gasAt);
  events.pointerDown(2, rightAt);
  world.step(90);
  EXPECT_EQ(b->throttle, 1.0f);
  EXPECT_EQ(b->steering, 1.0f);
  EXPECT_GT(b->speed(), 10.0f);
  EXPECT_EQ(car->throttle, 0.0f) << "the car is not the bike canvas's";
  events.pointerUp(1, gasAt);
  events.pointerUp(2, rightAt);
  world.step();
  EXPECT_EQ(b->throttle, 0.0f);
  EXPECT_EQ(b->steering, 0.0f);

  canvas->brakeButton()->hold();
  world.step();
  // The brake button arrives as full reverse throttle, not through the brake field; at speed, the
  // pedal cases above show that this brakes first.
  EXPECT_EQ(b->throttle, -1.0f);
  canvas->setEnabled(false);
  world.step();
  EXPECT_EQ(b->throttle, 0.0f);
  b->throttle = 0.5f;  // someone else rides now
  // Several frames, because a canvas that still wrote its idle zeros while disabled would wipe out
  // the 0.5.
  world.step(5);
  EXPECT_EQ(b->throttle, 0.5f);
}

}  // namespace
