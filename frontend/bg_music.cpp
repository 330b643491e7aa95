/*
 * The active scene's index decides: below 1 this object outlives loads, otherwise it is destroyed.
 */
#include "frontend/bg_music.hpp"

namespace game {

void bgMusic::awake() {
  if (engine::SceneManager::activeSceneIndex() < 1) engine::dontDestroyOnLoad(&gameObject());
  else engine::destroy(&gameObject());
}

}  // namespace game
