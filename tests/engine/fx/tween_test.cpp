#include <gtest/gtest.h>

#include "engine/fx/tween.hpp"
#include "tests/support/test_world.hpp"

using namespace engine;

namespace {

class TweenTest : public ::testing::Test {
 protected:
  test::TestWorld world;
  GameObject* wings = nullptr;
  void SetUp() override {
    world.loadEmptyScene();
    wings = GameObject::create("wings");
    wings->transform().setLocalScale({0.2f, 0.2f, 0.2f});
  }
  Vec3 scale() const { return wings->transform().localScale(); }
};

TEST_F(TweenTest, ReachesTargetAfterItsDurationAndNotBefore) {
  Tween::scale(wings, {1, 1, 1}, 2.0f);
  world.step(60, 1.0 / 60.0);  // 1 s: half way
  EXPECT_NEAR(scale().x, 0.6f, 1e-3f);
  EXPECT_NEAR(scale().z, 0.6f, 1e-3f);
  world.step(59, 1.0 / 60.0);
  EXPECT_LT(scale().y, 1.0f);
  world.step(2, 1.0 / 60.0);
  EXPECT_EQ(scale(), (Vec3{1, 1, 1}));
  EXPECT_FALSE(Tween::isTweening(wings));
}

TEST_F(TweenTest, StandsStillAtTimeScaleZero) {
  Tween::scaleX(wings, 1.0f, 1.0f);
  world.step(30, 1.0 / 60.0);
  const float halfWay = scale().x;
  world.engine().setTimeScale(0);
  world.step(120, 1.0 / 60.0);
  EXPECT_EQ(scale().x, halfWay);
  world.engine().setTimeScale(1);
  world.step(31, 1.0 / 60.0);
  EXPECT_EQ(scale().x, 1.0f);
}

TEST_F(TweenTest, SecondTweenTakesOverFromWhereTheFirstGotTo) {
  Tween::scale(wings, {1, 1, 1}, 2.0f);  // fly
  world.step(60, 1.0 / 60.0);             // half way: 0.6
  Tween::scale(wings, {0.2f, 0.2f, 0.2f}, 2.0f);  // drive
  world.step(1, 1.0 / 60.0);
  // From 0.6 toward 0.2, not a jump back to 1 or to 0.2.
  EXPECT_NEAR(scale().x, 0.6f - 0.4f / 120.0f, 1e-4f);
  world.step(60, 1.0 / 60.0);
  EXPECT_NEAR(scale().y, 0.4f - 0.4f / 120.0f, 1e-3f);
  world.step(60, 1.0 / 60.0);
  EXPECT_EQ(scale(), (Vec3{0.2f, 0.2f, 0.2f}));
  EXPECT_EQ(world.engine().system<TweenSystem>().count(), 0u);

  // Only the axis tweened anew is replaced.
  Tween::scale(wings, {1, 1, 1}, 1.0f);
  world.step(30, 1.0 / 60.0);
  Tween::scaleY(wings, 0.0f, 0.0f);  // no duration: at once
  EXPECT_EQ(scale().y, 0.0f);
  world.step(31, 1.0 / 60.0);
  EXPECT_EQ(scale(), (Vec3{1, 0, 1}));
}

TEST_F(TweenTest, RemovedObjectDropsItsTweens) {
  Tween::scale(wings, {1, 1, 1}, 1.0f);
  const Ref<GameObject> gone(wings);
  destroy(wings);
  world.step(3);
  EXPECT_EQ(world.engine().system<TweenSystem>().count(), 0u);
  Tween::scaleX(nullptr, 1, 1);  // a warning, no crash
  EXPECT_EQ(world.log().count(LogLevel::Warning), 1);

  // Straight to the system: a tween of a removed object or of a fourth axis is refused.
  auto& tweens = world.engine().system<TweenSystem>();
  tweens.start({gone, 0, 0, 1, 0});  // wings are gone; no duration: would apply at once
  GameObject* kept = GameObject::create("kept");
  tweens.start({Ref<GameObject>(kept), 3, 0, 1, 0});
  EXPECT_EQ(tweens.count(), 0u);
  EXPECT_EQ(kept->transform().localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(world.log().count(LogLevel::Error), 2);
}

}  // namespace
