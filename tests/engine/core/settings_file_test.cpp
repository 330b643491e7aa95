#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/log.hpp"
#include "engine/core/settings.hpp"
#include "tests/support/test_world.hpp"

using namespace engine;

namespace {
void write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file) << text;
}

struct SettingsFileTest : ::testing::Test {
  void SetUp() override {
    test::resetStatics();
    Settings::setDefault("windowWidth", "1280");
    Settings::setDefault("fullscreen", "false");
    Settings::setDefault("volume", "1");
    Settings::setDefault("feedUrl", "file:///demo/main.json");
  }
  void TearDown() override {
    unsetenv("METROMORPH_VOLUME");
    test::resetStatics();
  }
  test::TempDir dir;
  std::filesystem::path file = dir.path() / "settings.toml";
  LogCapture capture;
};
}  // namespace

// Defaults < file < environment < --set, each value read as the type its setting asks.
TEST_F(SettingsFileTest, AGoodFileSitsBetweenTheDefaultsAndTheEnvironment) {
  write(file,
        "# my settings\n"
        "windowWidth = 1600\n"
        "fullscreen = true\n"
        "volume = 0.25\n"
        "feedUrl = \"https://feed.example/main.json\"\n");
  ASSERT_EQ(Settings::loadFile(file), Settings::FileResult::Loaded);
  EXPECT_EQ(Settings::getInt("windowWidth", 0), 1600);
  EXPECT_TRUE(Settings::getBool("fullscreen", false));
  EXPECT_DOUBLE_EQ(Settings::getNumber("volume", 1, 0, 1), 0.25);
  EXPECT_EQ(Settings::get("feedUrl"), "https://feed.example/main.json");

  setenv("METROMORPH_VOLUME", "0.5", 1);
  EXPECT_DOUBLE_EQ(Settings::getNumber("volume", 1, 0, 1), 0.5) << "the environment wins over the file";
  Settings::set("volume", "0.75");
  EXPECT_DOUBLE_EQ(Settings::getNumber("volume", 1, 0, 1), 0.75) << "--set wins over the environment";
  EXPECT_EQ(capture.count(LogLevel::Error) + capture.count(LogLevel::Warning), 0);
}

// A file that does not parse is one error line naming its line, and none of it is used (not even
// the good lines above the bad one); a missing file is the defaults without a complaint.
TEST_F(SettingsFileTest, ABadLineIsOneErrorNamingItAndTheDefaults) {
  write(file, "windowWidth = 1600\nfullscreen = true\nvolume = = 3\n");
  EXPECT_EQ(Settings::loadFile(file), Settings::FileResult::Bad);
  ASSERT_EQ(capture.count(LogLevel::Error), 1);
  EXPECT_TRUE(capture.contains(LogLevel::Error, "line 3")) << capture.lines().back().text;
  EXPECT_EQ(Settings::getInt("windowWidth", 0), 1280);
  EXPECT_FALSE(Settings::getBool("fullscreen", true));

  capture.clear();
  EXPECT_EQ(Settings::loadFile(dir.path() / "none.toml"), Settings::FileResult::Missing);
  EXPECT_EQ(Settings::getInt("windowWidth", 0), 1280);
  EXPECT_EQ(capture.count(LogLevel::Error) + capture.count(LogLevel::Warning), 0);
}

// What parses but is no setting is skipped with a warning naming its line; the rest is used. A
// value of the wrong kind for its setting falls back to the default with an error line.
TEST_F(SettingsFileTest, UnknownKeysAndListsAreSkippedAndWrongKindsFallBack) {
  write(file, "windowWidth = 1024\nwindowWidht = 1600\nfullscreen = [true]\nvolume = \"loud\"\n[window]\nx = 1\n");
  EXPECT_EQ(Settings::loadFile(file), Settings::FileResult::Loaded);
  EXPECT_EQ(Settings::getInt("windowWidth", 0), 1024);
  EXPECT_TRUE(capture.contains(LogLevel::Warning, "line 2: no setting is called windowWidht"));
  EXPECT_TRUE(capture.contains(LogLevel::Warning, "line 3: fullscreen is not"));
  EXPECT_TRUE(capture.contains(LogLevel::Warning, "line 5: window is not"));
  EXPECT_FALSE(Settings::getBool("fullscreen", false));
  EXPECT_DOUBLE_EQ(Settings::getNumber("volume", 1, 0, 1), 1);
  EXPECT_TRUE(capture.contains(LogLevel::Error, "\"volume\""));
  Settings::set("volume", "nan");
  EXPECT_DOUBLE_EQ(Settings::getNumber("volume", 1, 0, 1), 1);
  Settings::set("volume", "1.5");
  EXPECT_DOUBLE_EQ(Settings::getNumber("volume", 1, 0, 1), 1);
}

// What the game remembers (the window's size) is written as TOML and reads back as it was.
TEST_F(SettingsFileTest, WrittenValuesReadBack) {
  const auto remembered = dir.path() / "state" / "window.toml";
  ASSERT_TRUE(Settings::writeFile(remembered, {{"windowWidth", "1500"}, {"fullscreen", "true"}, {"volume", "0.5"},
                                               {"feedUrl", "a \"quoted\" address"}}));
  ASSERT_EQ(Settings::loadFile(remembered), Settings::FileResult::Loaded);
  EXPECT_EQ(Settings::getInt("windowWidth", 0), 1500);
  EXPECT_TRUE(Settings::getBool("fullscreen", false));
  EXPECT_DOUBLE_EQ(Settings::getNumber("volume", 1, 0, 1), 0.5);
  EXPECT_EQ(Settings::get("feedUrl"), "a \"quoted\" address");
  EXPECT_FALSE(std::filesystem::exists(remembered.string() + ".new"));
}
