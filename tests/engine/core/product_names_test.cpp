/*
 * Checks that an engine built from a default configuration carries neutral names and that a
 * configured one uses the names it was given. It also checks that settings read the environment
 * only once a prefix is set. Environment variables belong to the whole process, so the test puts
 * them back at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/engine.hpp"
#include "engine/core/settings.hpp"
#include "tests/support/test_world.hpp"

using namespace engine;

// The engine names nothing of a game's own: the data folder, the environment overrides of
// settings, the player's tag and the fly button are the configuration's.
TEST(EngineNames, NeutralUntilTheGameNamesThem) {
  test::resetStatics();
  test::TempDir home;
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied because setenv may invalidate the pointer from getenv; afterwards oldXdg serves only to
  // tell unset from set.
  const std::string keptXdg = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", home.path().c_str(), 1);
  setenv("GAME_FEEDURL", "from-env", 1);
  {
    Engine plain{EngineConfig{}};
    EXPECT_EQ(plain.dataDir(), home.path() / "engine");
    EXPECT_EQ(plain.playerTag(), "");
    EXPECT_EQ(plain.flyButtonName(), "");
  }
  {
    EngineConfig named;
    named.dataFolderName = "game";
    named.playerTag = "Hero";
    named.flyButtonName = "WingsBtn";
    Engine game(named);
    EXPECT_EQ(game.dataDir(), home.path() / "game");
    EXPECT_EQ(game.playerTag(), "Hero");
    EXPECT_EQ(game.flyButtonName(), "WingsBtn");
  }

  Settings::setDefault("feedUrl", "default");
  Settings::setEnvironmentPrefix("");
  EXPECT_EQ(Settings::environmentName("feedUrl"), "");
  EXPECT_EQ(Settings::get("feedUrl"), "default") << "no prefix: the environment is not read";
  Settings::setEnvironmentPrefix("GAME_");
  // The variable's name is the prefix followed by the setting's name in capitals.
  EXPECT_EQ(Settings::environmentName("feedUrl"), "GAME_FEEDURL");
  EXPECT_EQ(Settings::get("feedUrl"), "from-env");
  EXPECT_TRUE(Settings::has("feedUrl"));

  unsetenv("GAME_FEEDURL");
  if (oldXdg) setenv("XDG_DATA_HOME", keptXdg.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  test::resetStatics();
}
