#include "frontend/loading_scene.hpp"

namespace game {

void loadingScene::awake() { engine::SceneManager::loadSceneAsync("Gameplay"); }

}  // namespace game
