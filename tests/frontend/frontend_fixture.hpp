#pragma once
// A test world for the menu screens: scenes built from a function with every field wired before
// anything wakes, a few widget makers, and the game's process-wide values put back around each test.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "tests/support/test_world.hpp"

namespace frontend_test {

// Every static the front end reads or writes, back to its process-start value.
void resetGameStatics();

class FrontendTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  engine::Engine& engine() { return world->engine(); }
  engine::LogCapture& log() { return world->log(); }

  // Adds a scene built by `build` (if not yet known) and runs frames until it is the active one.
  engine::Scene& open(const std::string& name, std::function<void(engine::Scene&)> build = {});
  // Adds an empty scene of this name to the build list, so loads of it can be seen.
  void addScene(const std::string& name, std::function<void(engine::Scene&)> build = {});
  void step(int frames = 1) { world->step(frames); }
  // The name of the active scene after the next frame has applied any pending load.
  std::string sceneAfterFrame();

  static int pref(const std::string& key, int fallback = 0) { return engine::Prefs::getInt(key, fallback); }
  static void setPref(const std::string& key, int value) { engine::Prefs::setInt(key, value); }


 public:
  // Widget makers, for use inside a scene builder.
  static engine::GameObject* make(engine::Scene& scene, const std::string& name, engine::GameObject* parent = nullptr);
  static engine::Button* makeButton(engine::Scene& scene, const std::string& name,
                                    engine::GameObject* parent = nullptr);
  static engine::Text* makeText(engine::Scene& scene, const std::string& name, engine::GameObject* parent = nullptr);
  static engine::Image* makeImage(engine::Scene& scene, const std::string& name, engine::GameObject* parent = nullptr);


 protected:
  engine::InputSystem& input() { return engine::Input::system(); }

  std::unique_ptr<test::TestWorld> world;
};

}  // namespace frontend_test
