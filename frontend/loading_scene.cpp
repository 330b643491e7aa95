/*
 * Starts the asynchronous gameplay load as soon as it wakes.
 */
#include "frontend/loading_scene.hpp"

#include "state/scenes.hpp"

namespace game {

void loadingScene::awake() { engine::SceneManager::loadSceneAsync(scenes::kGameplay); }

}  // namespace game
