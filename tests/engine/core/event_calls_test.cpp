#include <gtest/gtest.h>

#include "engine/core/operations.hpp"

// Which operations an event is wired to, as tools that drive buttons by what they do ask.
TEST(Operations, EventTellsWhichOperationsItCalls) {
  engine::Event onClick;
  EXPECT_FALSE(onClick.calls("PauseGame"));
  onClick.addCall(nullptr, "PauseGame");
  onClick.addCall(nullptr, "ShowBanner", 3);
  onClick.addListener([] {});
  EXPECT_TRUE(onClick.calls("PauseGame"));
  EXPECT_TRUE(onClick.calls("ShowBanner"));
  EXPECT_FALSE(onClick.calls("Pause")) << "whole names only";
  EXPECT_FALSE(onClick.calls("pausegame")) << "names are case-sensitive";
}
