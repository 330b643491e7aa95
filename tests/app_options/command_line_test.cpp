#include <gtest/gtest.h>

#include "app/command_line.hpp"

TEST(CommandLine, AcceptsTheDocumentedArguments) {
  app::Options o;
  std::string err;
  ASSERT_TRUE(app::parseCommandLine({"--headless", "--level", "3", "--scene", "Gameplay", "--autoplay", "--frames",
                                     "120", "--data-dir", "/tmp/x", "--screenshot", "a.png", "--set", "feed=x=y",
                                     "--seed", "42", "--log-level", "debug"},
                                    o, err))
      << err;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.autoplay);
  EXPECT_EQ(o.level, 3);
  EXPECT_EQ(o.scene, "Gameplay");
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.screenshot, "a.png");
  EXPECT_EQ(o.settings, std::vector<std::string>{"feed=x=y"});
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.logLevel, "debug");
}

TEST(CommandLine, RefusesBadArgumentsWithAReason) {
  struct Case {
    std::vector<std::string> args;
    std::string reason;
  };
  for (const Case& c : std::vector<Case>{{{"--bogus"}, "unknown argument"},
                                         {{"--frames"}, "needs a value"},
                                         {{"--frames", "ten"}, "--frames takes"},
                                         {{"--frames", "-1"}, "--frames takes"},
                                         {{"--level", "21"}, "1 to 20"},
                                         {{"--level", "0"}, "1 to 20"},
                                         {{"--seconds", "x"}, "--seconds takes"},
                                         {{"--set", "novalue"}, "key=value"},
                                         {{"--set", "=v"}, "key=value"},
                                         {{"--seed", "-4"}, "--seed takes"},
                                         {{"--log-level", "loud"}, "--log-level takes"},
                                         {{"--frames", "3", "--seconds", "1"}, "cannot be used together"}}) {
    app::Options o;
    std::string err;
    EXPECT_FALSE(app::parseCommandLine(c.args, o, err)) << c.args[0];
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
  }
}
