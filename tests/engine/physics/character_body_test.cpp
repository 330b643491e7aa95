// The capsule character body: steps up to its height and not above, slopes it stands on and
// slopes it slides down, the ground found by its ray, and its rotation held upright.
#include <gtest/gtest.h>

#include "engine/physics/character_body.hpp"
#include "tests/engine/physics/physics_scene.hpp"
#include "tests/support/test_world.hpp"

using namespace engine;
using test::box;

namespace {

CharacterBody* walker(const Vec3& at) {
  GameObject* g = GameObject::create("Walker");
  g->transform().setPosition(at);
  auto* body = g->addComponent<CharacterBody>();
  body->stepHeight = 0.3f;
  return body;
}

TEST(CharacterBody, ClimbsStepsUpToItsStepHeightAndNoHigher) {
  struct Case {
    float height;
    bool climbs;
  } cases[] = {{0.1f, true}, {0.2f, true}, {0.29f, true}, {0.35f, false}, {0.6f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "a step of " << c.height << " m");
    test::TestWorld w;
    w.loadEmptyScene();
    test::ground();
    box("Step", {0, c.height / 2, 5}, {10, c.height, 4});  // its riser at z = 3
    CharacterBody* body = walker({0, 0, 0});
    w.step(30);
    ASSERT_TRUE(body->isGrounded());
    body->move({0, 0, 2});
    w.step(150);
    const Vec3 p = body->transform().position();
    if (c.climbs) {
      EXPECT_GT(p.z, 4.0f) << "it walked on over the step";
      EXPECT_NEAR(p.y, c.height, 0.05f) << "and stands on it";
      EXPECT_TRUE(body->isGrounded());
    } else {
      EXPECT_NEAR(p.z, 3.0f - 0.3f, 0.1f) << "it stopped at the riser";
      EXPECT_NEAR(p.y, 0.0f, 0.05f);
    }
  }
}

TEST(CharacterBody, StandsStillOnASlopeItCanWalkAndSlidesOffOneTooSteep) {
  struct Case {
    float angle;
    bool stands;
  } cases[] = {{10, true}, {30, true}, {40, true}, {60, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "a slope of " << c.angle << " degrees");
    test::TestWorld w;
    w.loadEmptyScene();
    test::ground();
    BoxCollider* ramp = box("Ramp", {0, 20, 0}, {10, 1, 30});  // high up: what slides goes on sliding
    ramp->transform().setRotation(euler(-c.angle, 0, 0));
    const Vec3 up = ramp->transform().up();
    const float rise = -up.z / up.y;  // height gained per metre along +Z
    ASSERT_NEAR(std::fabs(rise), std::tan(c.angle * kDeg2Rad), 1e-3f);
    // Just above the ramp's top face, over its middle.
    CharacterBody* body = walker(Vec3(0, 20, 0) + up * 0.5f + Vec3(0, 0.3f, 0));
    w.step(30);  // down onto the ramp
    const Vec3 start = body->transform().position();
    w.step(c.stands ? 150 : 30);
    const float moved = distance(body->transform().position(), start);
    if (c.stands) {
      EXPECT_LT(moved, 0.02f) << "it does not slide";
      EXPECT_TRUE(body->isGrounded());
      EXPECT_GT(glm::dot(body->groundNormal(), up), 0.999f);
      EXPECT_EQ(body->groundCollider(), ramp);
      // Walking up it: at the wanted horizontal speed, climbing with the slope.
      body->move({0, 0, 1});
      w.step(60);
      EXPECT_NEAR(body->transform().position().z - start.z, 1.0f, 0.1f);
      EXPECT_NEAR(body->transform().position().y - start.y, rise, 0.1f);
    } else {
      EXPECT_GT(moved, 0.5f) << "too steep: it slides";
      EXPECT_FALSE(body->isGrounded());
    }
  }
}

TEST(CharacterBody, FindsItsGroundByRayFallsOffALedgeAndStaysUpright) {
  test::TestWorld w;
  w.loadEmptyScene();
  box("Ledge", {0, 4.5f, 0}, {4, 1, 4});  // top at y = 5, edge at z = 2
  test::ground();
  CharacterBody* body = walker({0, 5, 0});
  auto* rb = body->getComponent<Rigidbody>();
  EXPECT_TRUE(rb->constraints & RigidbodyConstraints::FreezeRotation);
  ASSERT_NE(body->getComponent<CapsuleCollider>(), nullptr);
  w.step(10);
  EXPECT_TRUE(body->isGrounded());
  EXPECT_EQ(body->groundCollider()->gameObject().name(), "Ledge");

  // A shove from the side at shoulder height would tip a free capsule over.
  rb->addForceAtPosition({0, 0, 30}, body->transform().position() + Vec3(0, 1.6f, 0), ForceMode::Impulse);
  body->applyRootMotion({0, 0, 0.05f}, 0.02f);  // 2.5 m/s off the ledge
  EXPECT_TRUE(w.stepUntil([&] { return !body->isGrounded(); }, 2.0));
  EXPECT_TRUE(w.stepUntil([&] { return body->isGrounded(); }, 3.0));
  EXPECT_NEAR(body->transform().position().y, 0.0f, 0.05f) << "it fell to the ground below";
  EXPECT_EQ(body->groundCollider()->gameObject().name(), "Ground");
  EXPECT_LT(angle(body->transform().rotation(), identity()), 0.5f) << "upright all along";

  // A jump leaves the ground and comes back to it.
  body->move({0, 0, 0});
  w.step(10);
  body->jump(5);
  w.step(5);
  EXPECT_FALSE(body->isGrounded());
  EXPECT_GT(body->transform().position().y, 0.3f);
  EXPECT_TRUE(w.stepUntil([&] { return body->isGrounded(); }, 2.0));
}

}  // namespace
