/*
 * Covers content looked up by name and the settings that override one another. The resource test
 * writes JSON files to a temporary folder, points a test world at it, and also registers records,
 * templates and typed resources in code; a failed lookup gives an empty result and an error line.
 * The settings tests then check which source wins and how unusable numbers fall back to the
 * caller's value.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/resources.hpp"
#include "engine/core/settings.hpp"
#include "tests/support/test_world.hpp"

using namespace engine;

TEST(Resources, RecordsTemplatesAndMissingNames) {
  // A content folder of our own for this test.
  test::TempDir content;
  std::filesystem::create_directories(content.path() / "LevelDetails");
  std::ofstream(content.path() / "LevelDetails" / "lvl1.json") << R"({"mainString": "Pick up 1 passenger"})";
  std::ofstream(content.path() / "broken.json") << "{ not json";
  // Made after the files are written and declared after content, so the world is torn down before
  // the folder object.
  test::TestWorld w(1, content.path());

  auto rec = Resources::loadJson("LevelDetails/lvl1");
  ASSERT_TRUE(rec.has_value());
  EXPECT_EQ((*rec)["mainString"], "Pick up 1 passenger");

  struct Case {
    const char* name;
    const char* error;
  };
  // A name that climbs out of the content folder gets the same answer as one that does not exist.
  for (const Case& c : {Case{"LevelDetails/lvl99", "not found"}, Case{"broken", "not valid JSON"},
                        Case{"../outside", "not found"}}) {
    // Without this, the "not found" of an earlier case could satisfy a later one.
    w.log().clear();
    EXPECT_FALSE(Resources::loadJson(c.name).has_value()) << c.name;
    EXPECT_TRUE(w.log().contains(LogLevel::Error, c.error)) << c.name;
  }

  Resources::registerJson("inline", {{"a", 1}});
  EXPECT_EQ((*Resources::loadJson("inline"))["a"], 1);

  Resources::registerTemplate("crate", [] { return GameObject::create("crate"); });
  EXPECT_TRUE(static_cast<bool>(Resources::loadTemplate("crate")));
  EXPECT_FALSE(static_cast<bool>(Resources::loadTemplate("missing")));
  EXPECT_TRUE(w.log().contains(LogLevel::Error, "Template \"missing\" not found"));
  EXPECT_EQ(Resources::load<int>("anything"), nullptr) << "no loader for the type: empty, not a crash";

  // A loader that fails is asked once; every later load still answers empty with an error line.
  static int asked = 0;  // loaders outlive the test: no captures of locals
  // The static's initialiser runs only once per process, so a repeated run of the test needs this
  // assignment.
  asked = 0;
  Resources::registerLoader<int>([](const std::string&) {
    ++asked;
    return std::shared_ptr<int>();
  });
  w.log().clear();
  EXPECT_EQ(Resources::load<int>("bad"), nullptr);
  EXPECT_EQ(Resources::load<int>("bad"), nullptr);
  EXPECT_EQ(asked, 1);
  // The second load does not ask the loader again but still logs, which makes two errors for one
  // call.
  EXPECT_EQ(w.log().count(LogLevel::Error), 2);
  EXPECT_TRUE(w.log().contains(LogLevel::Error, "\"bad\" could not be loaded"));
  Resources::add<int>("bad", std::make_shared<int>(7));
  ASSERT_NE(Resources::load<int>("bad"), nullptr) << "a resource made in code replaces the failure";
  EXPECT_EQ(*Resources::load<int>("bad"), 7);
}

TEST(Settings, CommandLineBeatsEnvironmentBeatsDefault) {
  test::resetStatics();
  Settings::setDefault("feedUrl", "default");
  EXPECT_EQ(Settings::get("feedUrl"), "default");
  setenv("METROMORPH_FEEDURL", "from-env", 1);
  EXPECT_EQ(Settings::get("feedUrl"), "from-env");
  // Only the first equals sign separates name from value, so the value here is "from=args".
  EXPECT_TRUE(Settings::setFromArgument("feedUrl=from=args"));
  EXPECT_EQ(Settings::get("feedUrl"), "from=args");
  EXPECT_FALSE(Settings::setFromArgument("novalue"));
  unsetenv("METROMORPH_FEEDURL");
  // Drops the value from the argument but leaves the default registered. The variable is unset
  // just above, so the default shows through again.
  Settings::clearOverrides();
  EXPECT_EQ(Settings::get("feedUrl"), "default");
  EXPECT_EQ(Settings::getInt("feedUrl", 7), 7) << "not a number: the fallback";
}

TEST(Settings, NumbersOutsideTheirRangeGiveTheFallbackAndAnError) {
  test::TestWorld w;
  struct Case {
    const char* value;
    int read;  // with fallback 5 and the range 0..60
  };
  // Both limits are allowed. 61 gives the fallback instead of being clamped to 60, and 2.5 is
  // refused instead of being cut to 2. Text before or after the digits also spoils the number.
  const Case cases[] = {{"0", 0},     {"60", 60},   {"61", 5},         {"-1", 5},   {"nan", 5},          {"inf", 5},
                        {"1e308", 5}, {"2.5", 5},   {"99999999999", 5}, {" 7", 5}, {"7 seconds", 5}, {"", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    w.log().clear();
    Settings::set("adSeconds", c.value);
    EXPECT_EQ(Settings::getInt("adSeconds", 5, 0, 60), c.read);
    // No accepted case reads 5, so a 5 marks the fallback. An empty value takes the fallback too,
    // but without an error, hence the test of its first character.
    const bool refused = c.read == 5 && *c.value;
    EXPECT_EQ(w.log().contains(LogLevel::Error, "Setting \"adSeconds\" is"), refused);
  }
}
