/*
 * Checks that a resource added in code is served without asking the type's loader, and that a
 * reset drops it again.
 */
#include <gtest/gtest.h>

#include "engine/core/resources.hpp"
#include "tests/support/test_world.hpp"

namespace {

struct Tune {
  float seconds = 0;
};

TEST(ResourcesAdd, MadeInCodeIsServedBeforeLoadersUntilReset) {
  test::TestWorld world;
  int loads = 0;
  engine::Resources::registerLoader<Tune>([&](const std::string& n) {
    ++loads;
    return n == "onDisk" ? std::make_shared<Tune>(Tune{1}) : nullptr;
  });
  engine::Resources::add("jingle", std::make_shared<Tune>(Tune{2.5f}));
  EXPECT_TRUE(engine::Resources::cached<Tune>("jingle"));
  ASSERT_TRUE(engine::Resources::load<Tune>("jingle"));
  EXPECT_EQ(engine::Resources::load<Tune>("jingle")->seconds, 2.5f);
  EXPECT_EQ(loads, 0);
  EXPECT_EQ(engine::Resources::load<Tune>("onDisk")->seconds, 1.0f);
  EXPECT_EQ(loads, 1);

  engine::Resources::reset();
  EXPECT_FALSE(engine::Resources::cached<Tune>("jingle"));
  EXPECT_EQ(engine::Resources::load<Tune>("jingle"), nullptr);  // the loader knows no such name
  // The reset forgot the added resource but kept the loader, so this load reaches it: one call for
  // "onDisk", one for "jingle".
  EXPECT_EQ(loads, 2);
}

}  // namespace
