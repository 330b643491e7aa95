/*
 * Runs the camera components in small empty worlds and compares where they end up after a known
 * number of frames. A test wires a component's public fields by hand, steps the world so that it
 * updates, then reads the transforms; the zoom test calls the button's handler directly instead.
 * Expected values rest on a frame of 1/60 second, so 30 steps are half a second. The chosen
 * vehicle is a static shared between tests, so the mini-map test sets it itself.
 */
#include <gtest/gtest.h>

#include "frontend/player_selection.hpp"
#include "player/cameras.hpp"
#include "player/smooth_follow.hpp"
#include "tests/support/test_world.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

// Compares by component with a small tolerance, because positions and angles come out of float
// rotations and are rarely exact.
void expectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST(CamerasTest, FollowKeepsBehindTheTargetsHeading) {
  test::TestWorld world;
  world.loadEmptyScene();
  GameObject* target = GameObject::create("Target");
  target->transform().setPosition(Vec3(5, 2, 5));
  // A yaw of 90 degrees makes the target face +x, so behind it means a smaller x. The camera is
  // expected 10 back and 5 up: x = 5 - 10 = -5, y = 2 + 5 = 7, z unchanged at 5.
  target->transform().setEulerAngles(Vec3(0, 90, 0));
  GameObject* wall = GameObject::create("Wall");  // nothing avoids obstacles
  // Stands between the target at x = 5 and the camera's place at x = -5, where avoiding obstacles
  // would change the result.
  wall->transform().setPosition(Vec3(0, 2, 5));
  auto* follow = GameObject::create("Cam")->addComponent<SmoothFollow>();
  follow->rotationDamping = follow->heightDamping = 1000;  // settle within a frame
  world.step();
  expectNear(follow->transform().position(), Vec3(0, 0, 0));  // no target yet: nothing moved it
  follow->target = target;
  world.step();
  expectNear(follow->transform().position(), Vec3(-5, 7, 5));
  // From (-5, 7, 5) to the target at (5, 2, 5) the direction is (10, -5, 0), about (0.89, -0.45,
  // 0) at unit length: ahead and slightly down.
  const Vec3 look = follow->transform().forward();
  EXPECT_GT(look.x, 0.8f);
  EXPECT_LT(look.y, 0);
}

TEST(CamerasTest, FollowEasesHeightAndTurn) {
  test::TestWorld world;
  world.loadEmptyScene();
  GameObject* target = GameObject::create("Target");
  auto* follow = GameObject::create("Cam")->addComponent<SmoothFollow>();
  follow->target = target;
  follow->rotationDamping = 1000;
  follow->heightDamping = 3;  // 3 x 1/60 = 5% of the way a frame
  world.step();
  // The target is at the origin, so the wanted height is 5 and one frame from 0 covers 5% of it,
  // 0.25.
  EXPECT_NEAR(follow->transform().position().y, 5 * 0.05f, 1e-3f);
}

TEST(CamerasTest, ObjectRotationTurnsOnlyChosenAxes) {
  test::TestWorld world;
  world.loadEmptyScene();
  auto* spin = GameObject::create("Spinner")->addComponent<ObjectRotation>();
  spin->speed = 60;
  world.step(30);
  // Speed alone turns nothing while no axis is chosen, and below, a chosen axis still waits for
  // canMove.
  expectNear(spin->transform().eulerAngles(), Vec3(0, 0, 0));
  spin->y = true;
  spin->canMove = false;
  world.step(30);
  expectNear(spin->transform().eulerAngles(), Vec3(0, 0, 0));
  spin->canMove = true;
  world.step(30);
  // 60 degrees a second over 30 frames of 1/60 second is 30 degrees, counted only from when
  // canMove was set again.
  EXPECT_NEAR(spin->transform().eulerAngles().y, 30, 0.05f);
}

TEST(CamerasTest, MiniMapHoversOverTheChosenVehicle) {
  test::TestWorld world;
  world.loadEmptyScene();
  std::vector<GameObject*> cars;
  for (int i = 0; i < 3; ++i) {
    cars.push_back(GameObject::create("Car" + std::to_string(i)));
    cars.back()->transform().setPosition(Vec3(10.0f * i, 1, 3));
  }
  PlayerSelection::SelectCount = 2;
  auto* mini = GameObject::create("MiniMapCamera")->addComponent<MiniMapCameraFollow>();
  for (auto* c : cars) mini->player.emplace_back(c);
  mini->height = 80;
  world.step();
  // Index 2 is the car at x = 20. The height replaces the car's own y of 1 instead of adding to
  // it, so y is 80 and not 81.
  expectNear(mini->transform().position(), Vec3(20, 80, 3));

  PlayerSelection::SelectCount = 5;  // outside the list: no target, nothing moves
  auto* other = GameObject::create("Other")->addComponent<MiniMapCameraFollow>();
  other->player.emplace_back(cars[0]);
  world.step();
  EXPECT_FALSE(other->target);
  expectNear(other->transform().position(), Vec3(0, 0, 0));
}

}  // namespace
}  // namespace game

#include "engine/graphics/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/rect_transform.hpp"
#include "player/touch_pad_cameras.hpp"

namespace game {
namespace {

TEST(CamerasTest, TouchPadRigs) {
  test::TestWorld world;
  world.loadEmptyScene();
  GameObject* canvas = GameObject::create("Canvas");
  canvas->addComponent<engine::Canvas>();
  GameObject* padObj = GameObject::create("Pad");
  padObj->transform().setParent(&canvas->transform());
  auto* pad = padObj->addComponent<engine::TouchPad>();
  GameObject* rig = GameObject::create("Rig");
  auto* turn = GameObject::create("Turner")->addComponent<rotatedCamera>();
  turn->OriginTransform = rig;
  turn->touchpad = pad;
  world.step(10);
  expectNear(rig->transform().eulerAngles(), Vec3(0, 0, 0));  // a pad at rest turns nothing

  GameObject* dragged = GameObject::create("Dragged");
  auto* drag = dragged->addComponent<RotateCamera1>();
  drag->OriginTransform = dragged;
  drag->touchpad = pad;
  // Starts away from zero to show that a drag adds to the present position: 10 across moves x by 3
  // to 993, 20 along y moves it by 10 to 700, and z keeps its 4.
  dragged->transform().setLocalPosition(Vec3(990, 690, 4));
  pad->drag(engine::Vec2(10, 20));
  world.step();
  EXPECT_FLOAT_EQ(drag->movementx, 993);
  EXPECT_FLOAT_EQ(drag->movementy, 700);
  expectNear(dragged->transform().localPosition(), Vec3(993, 700, 4));
}

TEST(CamerasTest, ZoomOutParksTheCrosshair) {
  test::TestWorld world;
  world.loadEmptyScene();
  GameObject* canvas = GameObject::create("Canvas");
  canvas->addComponent<engine::Canvas>();
  auto widget = [&](const char* name) {
    GameObject* g = GameObject::create(name);
    g->transform().setParent(&canvas->transform());
    engine::rectTransformOf(*g);
    return g;
  };
  auto* zoom = GameObject::create("Zoom")->addComponent<CameraZoomIn>();
  zoom->crosshair = widget("Crosshair");
  zoom->tempCrosshairPos = widget("Park");
  zoom->tempCrosshairPos->transform().setPosition(Vec3(40, 50, 0));
  zoom->red = widget("Red");
  zoom->touchToLookAround = widget("Hint");
  zoom->ShootBtn = widget("Shoot");
  auto* cam = GameObject::create("ZoomCam")->addComponent<engine::Camera>();
  // Off at first, so the first press has to be what turns it on.
  cam->setEnabled(false);
  zoom->ZoomCam = cam;
  world.step();
  // The same handler zooms in and out, switching on isZoomed, so the two presses must come in this
  // order.
  zoom->onZoomPressed();
  EXPECT_TRUE(zoom->isZoomed);
  EXPECT_TRUE(cam->enabled());
  EXPECT_TRUE(zoom->ShootBtn->activeSelf());
  EXPECT_FALSE(zoom->touchToLookAround->activeSelf());
  // Moved away from the parking place, so that the last check proves the second press put it back,
  // even though it is hidden by then.
  zoom->crosshair->transform().setPosition(Vec3(600, 300, 0));
  zoom->onZoomPressed();
  EXPECT_FALSE(zoom->isZoomed);
  EXPECT_FALSE(cam->enabled());
  EXPECT_FALSE(zoom->crosshair->activeSelf());
  EXPECT_TRUE(zoom->touchToLookAround->activeSelf());
  expectNear(zoom->crosshair->transform().position(), Vec3(40, 50, 0));
}

}  // namespace
}  // namespace game
