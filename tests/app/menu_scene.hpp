#pragma once
// A stand-in main menu for the client's tests: a title, a picture and a play button that loads
// build index 1, laid out on the 1280 x 720 reference screen over a small street.
#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"

namespace test {

// Adds "MainMenu" (index 0 when added first) and "NextScene".
void addMenuScenes(engine::Engine& engine);
// The play button of the loaded menu, or null.
engine::Button* playButton();

}  // namespace test
