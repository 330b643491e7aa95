/*
 * Three steps end at frame count 4: setup already accounts for one.
 */
#include <gtest/gtest.h>
#include "tests/support/test_world.hpp"
TEST(Smoke, Frames) { test::TestWorld w; w.loadEmptyScene(); w.step(3); EXPECT_EQ(w.engine().frameCount(), 4u); }
