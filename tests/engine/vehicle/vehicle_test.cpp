// The car package on a real Bullet raycast vehicle: drive, steer, the per-step engine update, the
// AI driver and the follow camera.
#include "engine/ui/event_system.hpp"
#include "engine/vehicle/car_controller.hpp"
#include "engine/vehicle/driving_canvas.hpp"
#include "tests/engine/vehicle/vehicle_fixture.hpp"

using namespace engine;
using test::VehicleTest;
using test::yawOf;

namespace {

// A car whose engine update counts its calls, as a game's odometer would hook in.
class CountingCar : public CarController {
 public:
  // The base call must stay, because the override replaces the controller's own engine update and
  // the car would otherwise only count.
  void engineUpdate() override {
    ++updates;
    CarController::engineUpdate();
  }
  int updates = 0;
};

// The template parameter lets a test put a subclass such as CountingCar on the same body. The yaw
// is in degrees: 0 faces +Z and 90 faces +X.
template <class Car = CarController>
Car* makeCar(const Vec3& at, float yaw = 0) {
  GameObject* g = GameObject::create("Car");
  g->transform().setPosition(at);
  g->transform().setRotation(euler(0, yaw, 0));
  auto* body = g->addComponent<BoxCollider>();
  body->size = {1.8f, 0.8f, 4.2f};
  // The box spans 0.4 to 1.2 above the origin, which keeps the hull clear of the ground while the
  // wheels carry it.
  body->center = {0, 0.8f, 0};
  g->addComponent<Rigidbody>()->mass = 1200;
  return g->addComponent<Car>();
}

TEST_F(VehicleTest, FullThrottlePassesThirtyKmhWithinSecondsWithOneEngineUpdatePerPhysicsStep) {
  auto* car = makeCar<CountingCar>({0, 0.3f, 0});
  world.step(60);  // settle on the springs
  EXPECT_TRUE(car->isGrounded());
  EXPECT_LT(car->speed(), 1.0f);

  // Both baselines are read together, before the throttle goes down, so the update count and the
  // physics clock cover the same stretch.
  const int before = car->updates;
  const double fixedBefore = world.engine().fixedTime();
  car->throttle = 1;
  const bool fast = world.stepUntil([&] { return car->speed() > 30; }, 5.0);
  EXPECT_TRUE(fast) << "speed after 5 s: " << car->speed();
  // stepUntil() may end early, so the number of steps is worked out from the physics clock.
  // Rounding matters because the division can fall just short: 119.9999 must count as 120, where a
  // plain cast would give 119.
  const int steps = static_cast<int>(std::lround((world.engine().fixedTime() - fixedBefore) / world.engine().fixedDeltaTime()));
  // Guards the next check, which would also hold if nothing had run and both sides were 0.
  EXPECT_GT(steps, 0);
  EXPECT_EQ(car->updates - before, steps);
  EXPECT_GT(car->forwardSpeed(), 0.0f);
  EXPECT_GT(car->transform().position().z, 5.0f) << "it drove forward, along +Z";

  // Positive steering turns toward +X.
  const float yaw0 = yawOf(car->transform().forward());
  car->steering = 1;
  world.step(60);
  // The car has been heading along +Z, near yaw 0, so a plain difference works here as long as one
  // second of turning stays under half a circle.
  EXPECT_GT(yawOf(car->transform().forward()) - yaw0, 15.0f);

  // Switched off, no more engine updates; braking input then does nothing either.
  car->steering = 0;
  car->setEnabled(false);
  const int frozen = car->updates;
  world.step(30);
  EXPECT_EQ(car->updates, frozen);
}

TEST_F(VehicleTest, BrakingStopsTheCarAndReverseDrivesItBackwards) {
  auto* car = makeCar({0, 0.3f, 0});
  world.step(30);
  car->throttle = 1;
  world.step(120);
  // Stops the test if the car never got going, since braking from a standstill would prove
  // nothing.
  ASSERT_GT(car->speed(), 20.0f);
  car->throttle = 0;
  car->brake = 1;
  EXPECT_TRUE(world.stepUntil([&] { return car->speed() < 0.5f; }, 4.0));
  // The brake is released before reverse is pressed, so the car is not held while it is asked to
  // back up.
  car->brake = 0;
  car->throttle = -1;
  world.step(120);
  EXPECT_LT(car->forwardSpeed(), -5.0f);
  // Allows an overshoot of 2 beyond the reverse limit: with a limit of 20, -22 still passes.
  EXPECT_GE(car->forwardSpeed(), -car->maxReverseSpeed - 2.0f);
}

TEST_F(VehicleTest, TheAIDriverLapsASquareOfFourWaypointsAndHaltsWhenSwitchedOff) {
  const float side = 50;
  // The first corner lies straight ahead of the car, which starts at the origin facing +Z. From
  // there the route turns right at each corner, and the last corner is the starting point.
  std::vector<Vec3> corners = {{0, 0, side}, {side, 0, side}, {side, 0, 0}, {0, 0, 0}};
  GameObject* container = GameObject::create("Waypoints");
  // The waypoints are added as children in driving order, and the list of visited indices below
  // expects that same order.
  for (size_t i = 0; i < corners.size(); ++i) {
    GameObject* w = GameObject::create("WP" + std::to_string(i));
    w->transform().setParent(&container->transform());
    w->transform().setPosition(corners[i]);
  }
  auto* car = makeCar({0, 0.3f, 0});
  auto* ai = car->gameObject().addComponent<CarAIController>();
  ai->waypointContainer = container;
  ai->cruiseSpeed = 50;
  ai->cornerSpeed = 25;

  std::vector<int> visited;
  float top = 0, fastestTurn = 0;
  // The condition is evaluated as the world runs, so it doubles as a recorder of waypoints and
  // speeds. If it never becomes true within 60 seconds, the test ends with the place where the car
  // got stuck.
  ASSERT_TRUE(world.stepUntil(
      [&] {
        if (visited.empty() || visited.back() != ai->currentWaypoint) {
          // Passing a corner (after the run-up to the first one): the speed it turns at.
          if (visited.size() >= 2) fastestTurn = std::max(fastestTurn, car->speed());
          // Recorded only on a change. The first entry is made with the list empty and the second
          // with one entry in it, so corner speeds are collected from the third entry onward.
          visited.push_back(ai->currentWaypoint);
        }
        top = std::max(top, car->speed());
        // A completed lap is not enough: waiting for the index to reach 1 again lets the record
        // end in 0, 1 and shows that the route wraps round and carries on.
        return ai->lapsCompleted >= 1 && ai->currentWaypoint >= 1;
      },
      60.0))
      << "waypoint " << ai->currentWaypoint << " at " << car->transform().position().x << ", "
      << car->transform().position().z;
  // Comparing the whole list catches a skipped corner as well as one visited out of order.
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 0, 1}));
  EXPECT_LT(top, ai->cruiseSpeed + 8);
  EXPECT_GT(top, ai->cruiseSpeed - 10) << "it reaches cruising speed on the straights";
  EXPECT_LT(fastestTurn, 33.0f) << "it slows for every turn";

  ai->drivingEnabled = false;
  // The driver has to brake the car itself here; the position is recorded once it is nearly at
  // rest, so later movement is creep.
  EXPECT_TRUE(world.stepUntil([&] { return car->speed() < 0.5f; }, 5.0));
  const Vec3 stopped = car->transform().position();
  world.step(120);
  EXPECT_LT(distance(car->transform().position(), stopped), 0.2f);

  // Back on, it drives on from where it stood.
  ai->drivingEnabled = true;
  world.step(120);
  EXPECT_GT(car->speed(), 10.0f);
}

TEST_F(VehicleTest, TheCarCameraFollowsItsTargetAndCanBeRetargeted) {
  auto* first = makeCar({0, 0.3f, 0});
  // Parked 40 to the side and turned to face +X, so following it needs both a new place and a new
  // direction.
  auto* second = makeCar({40, 0.3f, 0}, 90);
  GameObject* camObject = GameObject::create("CarCam");
  auto* cam = camObject->addComponent<CarCamera>();
  cam->setTarget(&first->gameObject());
  cam->snap();
  first->throttle = 1;
  world.step(180);
  const Vec3 carPos = first->transform().position();
  const Vec3 camPos = camObject->transform().position();
  EXPECT_LT(camPos.z, carPos.z) << "behind the car";
  // Multiplying by (1, 0, 1) drops the height, so this is the distance over the ground. The
  // tolerance of 3 leaves room for the camera to lag behind an accelerating car.
  EXPECT_NEAR(distance(camPos * Vec3(1, 0, 1), carPos * Vec3(1, 0, 1)), cam->distance, 3.0f);
  EXPECT_GT(camPos.y, carPos.y + 1.0f);
  // Both vectors have length 1, so the dot product is the cosine of the angle between them; 0.95
  // allows about 18 degrees off the car.
  EXPECT_GT(glm::dot(camObject->transform().forward(), normalized(carPos - camPos)), 0.95f) << "looking at it";

  cam->setTarget(&second->gameObject());
  // Four seconds for the camera to cross to the other car and swing round behind it.
  world.step(240);
  const Vec3 p2 = second->transform().position();
  const Vec3 c2 = camObject->transform().position();
  EXPECT_LT(c2.x, p2.x) << "behind the second car, which faces +X";
  EXPECT_NEAR(c2.z, p2.z, 1.0f);
}

TEST_F(VehicleTest, TheDrivingCanvasFeedsTheCarFromItsPedalsAndLetsGoWhenSwitchedOff) {
  auto* car = makeCar({0, 0.3f, 0});
  auto* rival = makeCar({20, 0.3f, 0});
  // An AI driver with its driving switched off keeps the rival still, while its presence alone
  // must make the canvas choose the other car.
  rival->gameObject().addComponent<CarAIController>()->drivingEnabled = false;
  GameObject* kit = GameObject::create("CarKitCanvas");
  auto* canvas = kit->addComponent<DrivingCanvas>();
  world.step(30);

  for (const char* name : {"GasBtn", "BrakeBtn", "LeftBtn", "RightBtn", "FlyBtn"})
    EXPECT_NE(kit->transform().find(name), nullptr) << name;
  Transform* fly = kit->transform().find("FlyBtn");
  // Ends the test if the button is missing, because the next lines dereference it.
  ASSERT_NE(fly, nullptr);
  int flown = 0;
  // The listener counts through a reference to a local, which works because the press happens
  // inside this test. The count is read straight after press(), with no step between, so the click
  // must be delivered at once.
  fly->gameObject().getComponent<Button>()->onClick.addListener([&] { ++flown; });
  EXPECT_TRUE(canvas->flyButton()->press());
  EXPECT_EQ(flown, 1);

  // A finger on the gas pedal, through the same pointer path a touch takes.
  auto& events = world.engine().system<EventSystem>();
  const Vec2 gasAt = canvas->gasButton()->screenRect().center();
  events.pointerDown(1, gasAt);
  world.step(90);
  EXPECT_TRUE(canvas->gasButton()->isHeld());
  EXPECT_EQ(car->throttle, 1.0f);
  EXPECT_GT(car->speed(), 10.0f);
  EXPECT_EQ(rival->throttle, 0.0f) << "the AI's car is not the canvas's";
  events.pointerUp(1, gasAt);
  world.step(1);
  EXPECT_FALSE(canvas->gasButton()->isHeld());
  EXPECT_EQ(car->throttle, 0.0f);

  canvas->rightButton()->hold();
  canvas->brakeButton()->hold();
  world.step(1);
  EXPECT_EQ(car->steering, 1.0f);
  // The brake pedal is passed on as a throttle of -1, which is also how the reverse test above
  // backs the car up.
  EXPECT_EQ(car->throttle, -1.0f);

  canvas->setEnabled(false);
  // The canvas gets one frame after being disabled, by which time the steering and throttle it was
  // holding must be back at 0.
  world.step(1);
  EXPECT_EQ(car->steering, 0.0f);
  EXPECT_EQ(car->throttle, 0.0f);
  car->throttle = 0.5f;  // someone else drives now; the canvas keeps out of it
  world.step(5);
  EXPECT_EQ(car->throttle, 0.5f);
}

TEST_F(VehicleTest, ACarSurvivesItsObjectSwitchedOffAndOnAndRefusesToDriveWithoutItsBody) {
  auto* car = makeCar({0, 0.3f, 0});
  car->throttle = 1;
  world.step(60);
  // The throttle stays pressed throughout, so once the object is active again the car must pick up
  // speed with no new input.
  car->gameObject().setActive(false);
  world.step(10);
  car->gameObject().setActive(true);
  world.step(60);
  EXPECT_GT(car->speed(), 10.0f) << "back on, it drives on";

  // The body is removed while the car is still enabled and under throttle, the hardest moment for
  // a vehicle that was built on it.
  destroy(car->getComponent<Rigidbody>());
  world.step(30);  // the vehicle must not touch the freed chassis
  EXPECT_TRUE(world.log().contains(LogLevel::Error, "needs an enabled Rigidbody"));
  // Exactly 0, so the last speed measured before the body went away must not linger.
  EXPECT_EQ(car->speed(), 0.0f);
}

}  // namespace
