/*
 * Checks what app::parseCommandLine promises: it takes a list of arguments without the program
 * name, and either fills an Options and returns true or returns false with a reason in the error
 * string. One test passes many options in a single call, one tries numbers at the edges of their
 * ranges, and one runs through refusals. Every parse gets a fresh Options and error string, so no
 * case leans on another.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/command_line.hpp"

TEST(CommandLine, AcceptsTheDocumentedArguments) {
  app::Options o;
  std::string err;
  // --seconds is left out because it cannot be combined with --frames. The value feed=x=y holds a
  // second equals sign on purpose: it must arrive whole in settings.
  ASSERT_TRUE(app::parseCommandLine({"--headless", "--level", "3", "--scene", "Gameplay", "--autoplay", "--frames",
                                     "120", "--data-dir", "/tmp/x", "--screenshot", "a.png", "--set", "feed=x=y",
                                     "--seed", "42", "--log-level", "debug", "--content-dir", "/opt/mm", "--version"},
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
  EXPECT_EQ(o.contentDir, "/opt/mm");
  EXPECT_TRUE(o.version);
}

TEST(CommandLine, AcceptsNumbersAtTheirLimits) {
  // The options land in fields of different types, so each case brings a predicate instead of an
  // expected value.
  struct Case {
    std::vector<std::string> args;
    std::function<bool(const app::Options&)> holds;
  };
  // The limits themselves are accepted: 604800 seconds is seven days, and 36288000 frames is that
  // times 60. 4294967295 is the largest 32-bit unsigned value. Seconds may carry an exponent, so
  // 2.5e1 reads as 25.
  const Case cases[] = {
      {{"--seconds", "0"}, [](const app::Options& o) { return o.seconds == 0.0; }},
      {{"--seconds", "604800"}, [](const app::Options& o) { return o.seconds == 604800.0; }},
      {{"--seconds", "2.5e1"}, [](const app::Options& o) { return o.seconds == 25.0; }},
      {{"--frames", "36288000"}, [](const app::Options& o) { return o.frames == 36288000; }},
      {{"--level", "20"}, [](const app::Options& o) { return o.level == 20; }},
      {{"--seed", "4294967295"}, [](const app::Options& o) { return o.seed == 4294967295u; }},
  };
  for (const Case& c : cases) {
    app::Options o;
    std::string err;
    // The predicate means nothing on options that failed to parse, so a failure here ends the
    // test. The messages read args[1], so a new case needs both an option and a value.
    ASSERT_TRUE(app::parseCommandLine(c.args, o, err)) << c.args[1] << ": " << err;
    EXPECT_TRUE(c.holds(o)) << c.args[1];
  }
}

TEST(CommandLine, RefusesBadArgumentsWithAReason) {
  struct Case {
    std::vector<std::string> args;
    // A fragment to be found in the message, so the wording around it may change.
    std::string reason;
  };
  // Some numbers would slip through if they wrapped: 4294967299 is 2^32 + 3 and would pass as
  // level 3 when cut to 32 bits, and 4294967296 would become seed 0. Ordered comparisons with nan
  // are false, so a plain below-or-above range check would let it in.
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
                                         {{"--frames", "3", "--seconds", "1"}, "cannot be used together"},
                                         // Numbers that are no numbers, or out of range.
                                         {{"--seconds", "nan"}, "--seconds takes"},
                                         {{"--seconds", "inf"}, "--seconds takes"},
                                         {{"--seconds", "-inf"}, "--seconds takes"},
                                         {{"--seconds", "1e308"}, "from 0 to 604800"},
                                         {{"--seconds", "604801"}, "--seconds takes"},
                                         {{"--seconds", "-0.5"}, "--seconds takes"},
                                         {{"--seconds", "2s"}, "--seconds takes"},
                                         {{"--seconds", " 2"}, "--seconds takes"},
                                         {{"--seconds", ""}, "--seconds takes"},
                                         {{"--frames", "99999999999999999999"}, "--frames takes"},
                                         {{"--frames", "36288001"}, "from 0 to 36288000"},
                                         {{"--frames", "1.5"}, "--frames takes"},
                                         {{"--frames", "+5"}, "--frames takes"},
                                         {{"--frames", "0x10"}, "--frames takes"},
                                         {{"--level", "nan"}, "1 to 20"},
                                         {{"--level", "4294967299"}, "1 to 20"},
                                         {{"--level", "3 "}, "1 to 20"},
                                         {{"--seed", "4294967296"}, "--seed takes"},
                                         {{"--seed", "1e3"}, "--seed takes"},
                                         {{"--content-dir"}, "needs a value"}}) {
    app::Options o;
    std::string err;
    // Does not stop the loop, so one wrongly accepted case leaves the others reported too.
    EXPECT_FALSE(app::parseCommandLine(c.args, o, err)) << c.args[0];
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
  }
}
