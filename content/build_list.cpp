#include "content/build_list.hpp"

#include "engine/core/engine.hpp"

namespace content {

void registerBuildList(engine::Engine& engine) {
  // Until the real menu lands, index 0 is an empty main menu with its camera.
  engine.addScene("MainMenu", [](engine::Scene& scene) {
    engine::GameObject* camera = scene.createObject("Main Camera");
    camera->setTag("MainCamera");
  });
}

}  // namespace content
