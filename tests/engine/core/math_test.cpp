/*
 * Pins down the sign and order conventions of the rotation helpers, the edge cases of the scalar
 * helpers, and how transforms compose through a hierarchy. The transform tests build objects in an
 * empty test world, change them through world or local setters, and compare the resulting world
 * poses with values worked out by hand or rebuilt from the local poses. Vectors are compared
 * within a small tolerance, because the results come out of floating-point rotations.
 */
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "tests/support/test_world.hpp"

using namespace engine;

namespace {
// The tolerance is absolute and applies to each component. A failure is reported at these lines
// and not at the caller's, so a check inside a loop needs its own message to show which case
// failed.
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, RotationConventions) {
  expectNear(euler(0, 90, 0) * vec3::forward, vec3::right);  // positive yaw turns +Z toward +X
  expectNear(euler(90, 0, 0) * vec3::forward, vec3::down);   // positive pitch looks down
  expectNear(euler(0, 0, 90) * vec3::right, vec3::up);
  // Z, then X, then Y.
  const Quat zxy = angleAxis(30, vec3::up) * angleAxis(20, vec3::right) * angleAxis(10, vec3::forward);
  EXPECT_NEAR(angle(euler(20, 30, 10), zxy), 0, 1e-3);
  // Several angle triples describe the same rotation (350 and -10 degrees of pitch, for one), so
  // the rotations are compared and not the angles read back.
  for (const Vec3 e : {Vec3(20, 30, 10), Vec3(350, 200, 5), Vec3(0, 270, 0), Vec3(45, 0, 300)}) {
    const Vec3 back = eulerAngles(euler(e));
    EXPECT_NEAR(angle(euler(back), euler(e)), 0, 1e-2) << e.x << "," << e.y << "," << e.z;
  }
  expectNear(lookRotation(vec3::right) * vec3::forward, vec3::right);
  expectNear(lookRotation(Vec3(0, 0, 1)) * vec3::up, vec3::up);
}

TEST(Math, ScalarHelpers) {
  // The short way round: from 350 to 10 is +20 across the wrap, not -340.
  EXPECT_FLOAT_EQ(deltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(deltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(moveTowards(0.0f, 10.0f, 3.0f), 3);
  // Only 1 is left and the step is 3, so the result stops at the target instead of passing it to
  // 12.
  EXPECT_FLOAT_EQ(moveTowards(9.0f, 10.0f, 3.0f), 10);
  // Wraps negative input upward, -1 + 360 = 359, where a plain fmod would keep the minus sign.
  EXPECT_FLOAT_EQ(repeat(-1, 360), 359);
  EXPECT_FLOAT_EQ(inverseLerp(2, 4, 3), 0.5f);
  float v = 0;
  float x = 0;
  // v carries the speed from one call to the next, so it must live outside the loop. The 600 steps
  // make 10 s, far longer than the 0.3 s smoothing time.
  for (int i = 0; i < 600; ++i) x = smoothDamp(x, 10.0f, v, 0.3f, 1.0f / 60);
  EXPECT_NEAR(x, 10, 1e-3) << "a smooth damp settles on its target";
  // A zero vector has no direction; dividing it by its length would give NaN.
  expectNear(normalized(Vec3(0)), Vec3(0));
}

TEST(Transforms, HierarchyKeepsWorldPoseAndComposes) {
  test::TestWorld w;
  w.loadEmptyScene();
  GameObject* parent = w.engine().createObject("p");
  GameObject* child = w.engine().createObject("c");
  parent->transform().setPosition({10, 0, 0});
  parent->transform().setRotation(euler(0, 90, 0));
  parent->transform().setLocalScale({2, 2, 2});
  child->transform().setPosition({10, 0, 5});
  child->transform().setParent(&parent->transform());
  expectNear(child->transform().position(), {10, 0, 5});
  // The child is 5 along world +Z from the parent. The parent's yaw of 90 turns local -X to world
  // +Z, and its scale of 2 halves the distance, which gives -2.5 on local X.
  expectNear(child->transform().localPosition(), {-2.5f, 0, 0});
  parent->transform().translate({0, 0, 1});  // along its own forward, which is +X
  // The step of 1 is turned by the parent's rotation but not stretched by its scale: x goes from
  // 10 to 11, not 12.
  expectNear(parent->transform().position(), {11, 0, 0});
  expectNear(child->transform().position(), {11, 0, 5});
  expectNear(parent->transform().inverseTransformPoint(child->transform().position()), {-2.5f, 0, 0});

  // With false the local pose is kept instead of the world pose, so the old local offset becomes
  // the world position.
  child->transform().setParent(nullptr, false);
  expectNear(child->transform().position(), {-2.5f, 0, 0});
  parent->transform().setParent(&child->transform());
  child->transform().setParent(&parent->transform());  // would make a loop
  EXPECT_TRUE(w.log().contains(LogLevel::Error, "own descendant"));
  EXPECT_EQ(child->transform().parent(), nullptr);

  // Deactivating a parent takes its children out of the hierarchy.
  child->setActive(false);
  // The roles are swapped by now: parent sits under child, so it is inactive through child while
  // its own flag stays set.
  EXPECT_FALSE(parent->activeInHierarchy());
  EXPECT_TRUE(parent->activeSelf());
}

// World poses are kept between changes: every change above a transform must reach it, however
// deep, and a pose read before the change must not be served after it.
TEST(Transforms, AWorldPoseReadBeforeAChangeAboveItFollowsTheChange) {
  test::TestWorld w;
  w.loadEmptyScene();
  GameObject* a = w.engine().createObject("a");
  GameObject* b = w.engine().createObject("b");
  GameObject* c = w.engine().createObject("c");
  GameObject* other = w.engine().createObject("other");
  other->transform().setPosition({0, 50, 0});
  b->transform().setParent(&a->transform(), false);
  c->transform().setParent(&b->transform(), false);
  b->transform().setLocalPosition({1, 0, 0});
  c->transform().setLocalPosition({0, 0, 2});
  // The pose worked out from the local poses alone, parent by parent.
  const auto expected = [](const Transform& t) {
    Mat4 m(1.0f);
    std::vector<const Transform*> chain;
    // Walks from the transform up to its root and inserts at the front, so the matrices below are
    // multiplied root first.
    for (const Transform* p = &t; p; p = p->parent()) chain.insert(chain.begin(), p);
    for (const Transform* p : chain)
      m = m * glm::translate(Mat4(1.0f), p->localPosition()) * glm::mat4_cast(p->localRotation()) *
          glm::scale(Mat4(1.0f), p->localScale());
    // The fourth column of the composed matrix holds the translation, which is the world position.
    return Vec3(m[3]);
  };
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // The steps share one tree and run in order, each starting from the state the one before left
  // behind.
  const Step steps[] = {
      {"the root moved", [&] { a->transform().setPosition({5, 0, 0}); }},
      {"the middle turned", [&] { b->transform().setLocalRotation(euler(0, 90, 0)); }},
      {"the root scaled", [&] { a->transform().setLocalScale({2, 1, 3}); }},
      {"the middle moved under another", [&] { b->transform().setParent(&other->transform(), false); }},
      {"the new parent moved", [&] { other->transform().translate({0, 0, 7}, Space::World); }},
      {"the child itself moved", [&] { c->transform().setPosition({-3, 1, 4}); }},
      {"the child moved to the root, keeping its local pose", [&] { c->transform().setParent(&a->transform(), false); }},
  };
  for (const Step& s : steps) {
    (void)c->transform().position();  // read, so a kept pose exists
    (void)c->transform().inverseTransformPoint(Vec3(0));
    s.change();
    expectNear(c->transform().position(), expected(c->transform()));
    // The inverse direction is checked on its own: the transform's world position must map back to
    // its local origin.
    expectNear(c->transform().inverseTransformPoint(expected(c->transform())), Vec3(0));
    EXPECT_FALSE(::testing::Test::HasFailure()) << s.what;
    // HasFailure stays true once a check has failed, so going on would blame the later steps as
    // well.
    if (::testing::Test::HasFailure()) break;
  }
}
