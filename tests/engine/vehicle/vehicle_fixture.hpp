#pragma once
// What the vehicle tests share: a test world with a wide ground box whose top is at height 0.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics.hpp"
#include "tests/support/test_world.hpp"

namespace test {

inline void groundPlane() {
  engine::GameObject* g = engine::GameObject::create("Ground");
  g->transform().setPosition({0, -0.5f, 0});
  g->addComponent<engine::BoxCollider>()->size = {600, 1, 600};
}

// Yaw of a heading in degrees, positive toward +X.
inline float yawOf(const engine::Vec3& forward) { return std::atan2(forward.x, forward.z) * engine::kRad2Deg; }

class VehicleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.loadEmptyScene();
    groundPlane();
  }
  TestWorld world;
};

}  // namespace test
