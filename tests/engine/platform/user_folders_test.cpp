/*
 * Checks how userFolder() picks a per-user folder from the environment and how makeUserFolder()
 * creates one. The path tests change variables of the whole process through Environment, which
 * restores them when it goes out of scope, so cases stay independent as long as they run one at a
 * time. The creation test works on real folders in a temporary directory and compares their
 * permission bits.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "engine/platform/user_folders.hpp"
#include "tests/support/test_world.hpp"

using engine::UserFolder;
using engine::userFolder;

namespace {

// Sets the variables a case names (nullopt: unset) and puts the old values back afterwards.
class Environment {
 public:
  // The old value is copied into a string before set() runs, because setenv may invalidate the
  // pointer getenv returned. A variable that was absent is saved as nullopt, so the destructor
  // removes it again instead of leaving it empty.
  explicit Environment(const std::map<std::string, std::optional<std::string>>& values) {
    for (const auto& [name, value] : values) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
      set(name, value);
    }
  }
  ~Environment() {
    for (const auto& [name, value] : saved_) set(name, value);
  }

 private:
  // An empty string and nullopt differ: the first sets the variable to "", the second removes it.
  // The final 1 lets setenv replace an existing value.
  static void set(const std::string& name, const std::optional<std::string>& value) {
    if (value) setenv(name.c_str(), value->c_str(), 1);
    else unsetenv(name.c_str());
  }
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(UserFolders, FollowTheXdgRulesAndNeverGuessAFolder) {
  const std::optional<std::string> unset;
  struct Case {
    const char* what;
    UserFolder kind;
    std::optional<std::string> variable, home;
    std::optional<std::string> expected;
  };
  // A relative variable counts as unset: "rel/data" falls back to HOME and gives
  // /home/p/.local/share/mm, and with no HOME there is no folder at all. An unset expected value
  // means userFolder() must return nothing.
  const Case cases[] = {
      {"data from its variable", UserFolder::Data, "/x/data", "/home/p", "/x/data/mm"},
      {"data under HOME", UserFolder::Data, unset, "/home/p", "/home/p/.local/share/mm"},
      {"config under HOME", UserFolder::Config, unset, "/home/p", "/home/p/.config/mm"},
      {"cache under HOME", UserFolder::Cache, unset, "/home/p", "/home/p/.cache/mm"},
      {"state under HOME", UserFolder::State, unset, "/home/p", "/home/p/.local/state/mm"},
      {"cache from its variable", UserFolder::Cache, "/c", unset, "/c/mm"},
      {"an empty variable is ignored", UserFolder::Config, "", "/home/p", "/home/p/.config/mm"},
      {"a relative variable is ignored", UserFolder::Data, "rel/data", "/home/p", "/home/p/.local/share/mm"},
      {"a relative variable and no HOME", UserFolder::State, "rel", unset, unset},
      {"neither variable nor HOME", UserFolder::Data, unset, unset, unset},
      {"an empty HOME", UserFolder::Cache, unset, "", unset},
      {"a relative HOME", UserFolder::Data, unset, "home/p", unset},
      {"dots in the variable are tidied", UserFolder::Data, "/x/./y/", unset, "/x/y/mm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // HOME is set or removed in every case, so the real one of whoever runs the test cannot leak
    // in. env lasts for one pass of the loop.
    Environment env({{engine::userFolderVariable(c.kind), c.variable}, {"HOME", c.home}});
    const auto got = userFolder(c.kind, "mm");
    // Stops the test on a mismatch, so got is known to hold a value where it is dereferenced
    // below.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << (got ? got->string() : "none");
    if (c.expected) {
      EXPECT_EQ(got->string(), *c.expected);
    }
  }
}

TEST(UserFolders, TheProductMustBeAPlainFolderName) {
  Environment env({{"XDG_DATA_HOME", std::optional<std::string>("/x")}});
  // Joined to "/x", these names would give the base itself, its parent or a nested path, and
  // "/abs" would replace the base altogether.
  for (const char* bad : {"", ".", "..", "a/b", "/abs"}) EXPECT_FALSE(userFolder(UserFolder::Data, bad)) << bad;
  EXPECT_EQ(userFolder(UserFolder::Data, "metromorph")->string(), "/x/metromorph");
}

// New folders are the owner's alone; folders already there keep their modes.
TEST(UserFolders, NewFoldersAreMadeForTheOwnerOnly) {
  test::TempDir dir;
  namespace fs = std::filesystem;
  // Group access marks the existing folder with a mode that new ones must not get, so the later
  // check shows whether makeUserFolder() altered it.
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  const auto deep = dir.path() / "share" / "mm";
  std::string error;
  ASSERT_TRUE(engine::makeUserFolder(deep, &error)) << error;
  // "share" is made only as a parent on the way to "mm", yet it must be just as private.
  for (const auto& made : {dir.path() / "share", deep})
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
  EXPECT_NE(fs::status(dir.path()).permissions() & fs::perms::group_read, fs::perms::none);
  EXPECT_TRUE(engine::makeUserFolder(deep)) << "an existing folder is fine";
  // The temporary stream closes at the end of this statement, leaving a plain file where the next
  // call needs a folder.
  std::ofstream(dir.path() / "file") << "x";
  EXPECT_FALSE(engine::makeUserFolder(dir.path() / "file" / "below", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
