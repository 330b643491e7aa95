#pragma once
// The drawing phase of the frame on the desktop: the view of the camera with the greatest depth,
// then the 2D layers (widgets, panels, overlays) on top. Without a window it draws nothing.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/ui_renderer.hpp"
#include "engine/render/widget_painter.hpp"
#include "engine/render/window.hpp"

namespace engine {

class RenderSystem : public System {
 public:
  ~RenderSystem() override;

  // Builds the GL resources on the window's context. False when they cannot be built.
  bool attach(Window& window);
  // Frees the GL resources while the context still exists.
  void detach();
  bool attached() const { return window_ != nullptr; }

  void draw() override;

  // The pointer as the window last reported it (hover and pressed looks of buttons).
  WidgetPainter::PointerState pointer;

  // 2D layers, drawn in the order added, after the 3D view and the widgets, under the platform's panels.
  using Layer = std::function<void(UiRenderer&)>;
  void addLayer(Layer layer) { layers_.push_back(std::move(layer)); }
  // Layers over everything, the platform's panels included (help the player asked for).
  void addTopLayer(Layer layer) { topLayers_.push_back(std::move(layer)); }

  SceneRenderer* sceneRenderer() { return scene_.get(); }
  UiRenderer* uiRenderer() { return ui_.get(); }
  WidgetPainter* widgetPainter() { return widgets_.get(); }
  Window* window() { return window_; }
  int framesDrawn() const { return framesDrawn_; }

 private:
  Window* window_ = nullptr;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<WidgetPainter> widgets_;
  std::vector<Layer> layers_;
  std::vector<Layer> topLayers_;
  int framesDrawn_ = 0;
};

}  // namespace engine
