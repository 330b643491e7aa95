#include <gtest/gtest.h>

#include "engine/graphics/camera.hpp"
#include "tests/support/test_world.hpp"

using namespace engine;

namespace {

TEST(CameraRay, CentreOfA60DegreeCameraPointsAlongItsForward) {
  test::TestWorld world;
  world.loadEmptyScene();
  auto* cam = GameObject::create("cam")->addComponent<Camera>();
  cam->fieldOfView = 60;
  cam->transform().setPosition({1, 2, 3});
  cam->transform().setRotation(euler(20, 135, 0));
  const Vec2 screen{1280, 720};

  const Ray centre = cam->screenPointToRay(screen * 0.5f, screen);
  EXPECT_EQ(centre.origin, (Vec3{1, 2, 3}));
  EXPECT_LT(angleBetween(centre.direction, cam->transform().forward()), 0.01f);

  // The top edge of the screen is half the vertical field of view above the forward axis.
  const Ray top = cam->screenPointToRay({640, 720}, screen);
  EXPECT_NEAR(angleBetween(top.direction, cam->transform().forward()), 30.0f, 0.01f);
  EXPECT_GT(glm::dot(top.direction, cam->transform().up()), 0.0f);
  // A point straight ahead lands in the centre of the screen again.
  const Vec3 back = cam->worldToScreenPoint(centre.point(10), screen);
  EXPECT_NEAR(back.x, 640, 1e-2f);
  EXPECT_NEAR(back.y, 360, 1e-2f);
  EXPECT_NEAR(back.z, 10, 1e-3f);
}

}  // namespace
