// "LoadingScene" (build index 4): the artwork shown while the level loads.
#include "frontend/loading_scene.hpp"

#include "content/frontend_scenes.hpp"
#include "content/menu_pieces.hpp"

namespace content {

using engine::GameObject;
using engine::Scene;
using engine::Text;
using namespace widgets;
using namespace menu_pieces;

// Puts up a full-screen backdrop with a caption and a tip, and leaves the rest to the loadingScene
// component on a separate object.
void buildLoadingScene(Scene& scene) {
  camera(scene, {0, 0, 0, 1});
  GameObject* canvas = widgets::canvas(scene, "Canvas");
  GameObject* art = box(canvas, "Artwork", {0.5f, 0.5f}, {0, 0}, {0, 0}, {0.05f, 0.06f, 0.1f, 1});
  // The box is created with zero size, so it needs this stretch to fill the canvas.
  engine::rectTransformOf(*art).stretch();
  label(art, "Text", "Loading...", {0.5f, 0.5f}, {0, 0}, {500, 70}, 44);
  label(art, "Tip", "Tip: spread your wings over the traffic jams.", {0.5f, 0}, {0, 80}, {900, 40}, 22);
  scene.createObject("Loader")->addComponent<game::loadingScene>();
}

}  // namespace content
