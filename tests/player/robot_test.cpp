/*
 * Checks the change between the robot and its three vehicle forms, and the cameras that follow it.
 * RobotSet builds the forms, rigs and marker children, and a test calls Transformation and then
 * steps frames at 60 a second until the morph is over. The current form and mode are static
 * members of RobotTransformation, which the camera code is tested against too. A RobotSet needs an
 * empty scene loaded before it is constructed, and one frame afterwards before the first morph.
 */
#include <gtest/gtest.h>

#include "combat/health_manager.hpp"
#include "engine/graphics/camera.hpp"
#include "player/cameras.hpp"
#include "player/robot_cameras.hpp"
#include "player/robot_transformation.hpp"
#include "player/smooth_follow.hpp"
#include "tests/support/test_world.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

// The parent is set without keeping the world position, and the local position is written after
// that, so the offset holds relative to the parent wherever that parent stands.
GameObject* childOf(GameObject* parent, const std::string& name, Vec3 local = {0, 0, 0}) {
  GameObject* g = GameObject::create(name);
  g->transform().setParent(&parent->transform(), false);
  g->transform().setLocalPosition(local);
  return g;
}

// The robot, its three vehicle forms and their rigs, each with the named children a
// transformation uses, at places that tell them apart.
struct RobotSet {
  // Vehicles and rigs are keyed by the same mode strings that Transformation takes, so a test can
  // loop over modes and look up the matching objects.
  RobotTransformation* forms = nullptr;
  GameObject* robot = nullptr;
  std::map<std::string, GameObject*> vehicle, rig;
  SmoothFollow* pivot = nullptr;

  // Vehicles, rigs, rig cameras, body meshes and the pivot's follow component start switched off,
  // so finding one on later shows that the morph did it. The marker offsets of 4, -2 and 3 differ,
  // which makes a position taken from the wrong marker visible.
  RobotSet() {
    GameObject* root = GameObject::create("RobotHero");
    forms = root->addComponent<RobotTransformation>();
    robot = GameObject::create("PlayerRobot");
    robot->addComponent<HealthManager>();
    for (const char* mode : {"bike", "car", "heli"}) {
      childOf(robot, std::string(mode) + "Ref", Vec3(0, 0, 4));
      childOf(robot, std::string(mode) + "TransRef")->transform().setLocalEulerAngles(Vec3(0, 90, 0));
      GameObject* v = GameObject::create(std::string("Robot_") + mode);
      v->addComponent<HealthManager>();
      childOf(v, "TransRef", Vec3(0, 0, -2));
      childOf(v, "BasicRobotRef", Vec3(3, 0, 0));
      v->setActive(false);
      GameObject* r = GameObject::create(std::string("Rig_") + mode);
      childOf(r, "childCamera")->addComponent<engine::Camera>()->setEnabled(false);
      childOf(r, "BodyMesh")->setActive(false);
      r->setActive(false);
      vehicle[mode] = v;
      rig[mode] = r;
    }
    forms->basicRobot = robot;
    forms->bikeRobot = vehicle["bike"];
    forms->carRobot = vehicle["car"];
    forms->heliRobot = vehicle["heli"];
    forms->bikeTransRobot = rig["bike"];
    forms->carTransRobot = rig["car"];
    forms->heliTarnsRobot = rig["heli"];
    auto* main = GameObject::create("Main Camera");
    main->setTag("MainCamera");
    main->addComponent<engine::Camera>();
    pivot = GameObject::create("Pivot")->addComponent<SmoothFollow>();
    pivot->setEnabled(false);
  }
  float health(GameObject* g) const { return g->getComponent<HealthManager>()->currentHealth; }
};

// Each mode gets a fresh world and makes the full round trip. Health starts at 100, loses 30 on
// foot and 20 as a vehicle, so 70 and then 50 prove that it is carried over in both directions.
TEST(RobotTest, MorphTakesItsTimeAndCarriesTheHealth) {
  struct Case {
    const char* mode;
    float seconds;  // robot to vehicle
  };
  for (const Case c : {Case{"bike", 5}, Case{"car", 5}, Case{"heli", 4}}) {
    SCOPED_TRACE(c.mode);
    test::TestWorld world;
    world.loadEmptyScene();
    RobotSet set;
    world.step();
    set.robot->getComponent<HealthManager>()->ApplyDamage(30);
    set.forms->Transformation(c.mode);
    EXPECT_TRUE(set.forms->morphing());
    EXPECT_FALSE(set.robot->activeSelf());
    EXPECT_TRUE(set.rig[c.mode]->transform().find("BodyMesh")->gameObject().activeInHierarchy());
    EXPECT_FALSE(engine::Camera::main());  // the rig's camera films the morph
    // Stops three frames short of the end and then steps six, which brackets the moment of
    // completion: 297 and 303 frames for five seconds, 237 and 243 for the helicopter's four.
    world.step(static_cast<int>(c.seconds * 60) - 3);
    EXPECT_FALSE(RobotTransformation::isTransformed);
    world.step(6);
    EXPECT_TRUE(RobotTransformation::isTransformed);
    GameObject* v = set.vehicle[c.mode];
    EXPECT_TRUE(v->activeInHierarchy());
    EXPECT_EQ(v->transform().position(), Vec3(0, 0, 4));  // at the robot's mode + "Ref"
    EXPECT_FLOAT_EQ(set.health(v), 70);  // lost on foot, still lost on wheels or rotors
    EXPECT_TRUE(engine::Camera::main());

    v->getComponent<HealthManager>()->ApplyDamage(20);
    set.forms->Transformation(c.mode);
    // 297 frames, for the helicopter too, so a return that reused its four-second time would
    // already be over here and fail the check.
    world.step(4 * 60 + 57);
    EXPECT_TRUE(RobotTransformation::isTransformed);  // back to the robot always takes 5 s
    world.step(6);
    EXPECT_FALSE(RobotTransformation::isTransformed);
    EXPECT_TRUE(set.robot->activeInHierarchy());
    EXPECT_FLOAT_EQ(set.health(set.robot), 50);
  }
}

// The mode is pressed as "heli" while the car is out. It must not replace the stored mode, because
// the stored mode picks the rig and the markers for the way back.
TEST(RobotTest, TurningBackUsesTheVehiclesRefsWhateverModeIsPressed) {
  test::TestWorld world;
  world.loadEmptyScene();
  RobotSet set;
  world.step();
  set.forms->Transformation("car");
  world.step(5 * 60 + 2);
  GameObject* car = set.vehicle["car"];
  // Moving the car away from where it appeared tells its own markers from the robot's: z 50 - 2 =
  // 48 for the rig, x 100 + 3 = 103 for the robot.
  car->transform().setPosition(Vec3(100, 0, 50));  // driven somewhere
  set.forms->Transformation("heli");                // any transform button turns it back
  EXPECT_EQ(RobotTransformation::transformationMode, "car");
  EXPECT_EQ(set.rig["car"]->transform().position(), Vec3(100, 0, 48));  // at the car's "TransRef"
  EXPECT_FALSE(set.rig["heli"]->activeSelf());
  world.step(5 * 60 + 2);
  EXPECT_EQ(set.robot->transform().position(), Vec3(103, 0, 50));  // at the car's "BasicRobotRef"
  EXPECT_FALSE(car->activeSelf());
  EXPECT_EQ(set.pivot->target.get(), set.robot);
  world.step(2 * 60);
  EXPECT_FALSE(set.pivot->enabled());  // the on-foot view takes over again
}

// The target is set once, to the robot, yet the map camera has to switch to whichever form is
// active without being told again.
TEST(RobotTest, TheMinimapFollowsTheFormThePlayerHasNow) {
  test::TestWorld world;
  world.loadEmptyScene();
  RobotSet set;
  auto* mini = GameObject::create("MiniMapCamera")->addComponent<MiniMapCameraFollow>();
  mini->height = 250;
  mini->target = set.robot;
  world.step();
  for (const char* mode : {"bike", "car", "heli"}) {
    SCOPED_TRACE(mode);
    set.forms->Transformation(mode);
    // Long enough for the four-second helicopter as well as the five-second forms.
    world.step(5 * 60 + 2);
    GameObject* v = set.vehicle[mode];
    // The y of 20 must not reach the map camera, which stays at its own height of 250 and takes
    // just x and z from the form.
    v->transform().setPosition(Vec3(100, 20, 50));  // driven or flown somewhere
    world.step();
    EXPECT_EQ(mini->transform().position(), Vec3(100, 250, 50));
    set.forms->Transformation(mode);
    world.step(5 * 60 + 2);
    EXPECT_EQ(mini->transform().position(), Vec3(103, 250, 50));  // the robot, at the vehicle's "BasicRobotRef"
  }
}

// A refused press must leave the running morph untouched: neither the stored mode nor the form
// that appears may change to the second request.
TEST(RobotTest, ASecondPressDuringAMorphIsRefused) {
  test::TestWorld world;
  world.loadEmptyScene();
  RobotSet set;
  world.step();
  set.forms->Transformation("bike");
  world.step(60);
  set.forms->Transformation("heli");
  EXPECT_TRUE(world.log().contains("refused"));
  EXPECT_EQ(RobotTransformation::transformationMode, "bike");
  // With the 60 frames before the refused press this makes 302, just past the five seconds of the
  // first morph. The refusal neither restarts nor shortens it.
  world.step(4 * 60 + 2);
  EXPECT_TRUE(RobotTransformation::isTransformed);
  EXPECT_TRUE(set.vehicle["bike"]->activeSelf());
  EXPECT_FALSE(set.vehicle["heli"]->activeSelf());
  world.step(5 * 60);  // no second completion turns it back on its own
  EXPECT_TRUE(RobotTransformation::isTransformed);
  set.forms->Transformation("bike");
  world.step(5 * 60 + 2);
  // Stops the test if the robot is not back, because in vehicle form a press turns back whatever
  // mode it names, and the unknown name would not be tested.
  ASSERT_FALSE(RobotTransformation::isTransformed);
  set.forms->Transformation("dragon");  // an unknown form on foot is refused, and nothing morphs
  EXPECT_FALSE(set.forms->morphing());
  EXPECT_TRUE(set.robot->activeSelf());
  EXPECT_TRUE(world.log().contains(engine::LogLevel::Error, "dragon"));
}

// The static state is still the old one when the camera switches: on foot, the mode names the
// vehicle to come, while in vehicle form the target is entry 0 for each mode tried. An unknown
// mode leaves target, distance and height as they were.
TEST(RobotTest, CameraSwitchTargetsTheFormAboutToAppear) {
  struct Case {
    bool transformed;
    const char* mode;
    int target;  // index into targetArray, -1 unchanged
    float distance, height;
  };
  const Case cases[] = {
      {false, "bike", 1, 3.88f, 0.73f}, {false, "car", 2, 6.99f, 2.39f},  {false, "heli", 3, 11.15f, 5.21f},
      {true, "heli", 0, 7.8f, 2.52f},   {true, "bike", 0, 7.8f, 2.52f},   {false, "boat", -1, 6.4f, 1.4f},
  };
  test::TestWorld world;
  world.loadEmptyScene();
  std::array<GameObject*, 4> targets{};
  for (int i = 0; i < 4; ++i) targets[i] = GameObject::create("Target" + std::to_string(i));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // A new camera for each row keeps the settings of one from leaking into the next, so the last
    // row sees the untouched 6.4 and 1.4 and an empty target.
    auto* cam = GameObject::create("FollowCamera")->addComponent<FollowCamera2>();
    for (int i = 0; i < 4; ++i) cam->targetArray[i] = targets[i];
    // The state is written directly, with no morph run, so it has to be set before cameraSwitch()
    // reads it.
    RobotTransformation::isTransformed = c.transformed;
    RobotTransformation::transformationMode = c.mode;
    cam->cameraSwitch();
    EXPECT_EQ(cam->target.get(), c.target < 0 ? nullptr : targets[c.target]);
    EXPECT_FLOAT_EQ(cam->distance, c.distance);
    EXPECT_FLOAT_EQ(cam->height, c.height);
  }
}

}  // namespace
}  // namespace game
