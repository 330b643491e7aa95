#pragma once
// Draws the widget model (canvases of images, texts, buttons, sliders, scrollbars, sticks) with
// the UI renderer, the 1280 x 720 reference screen scaled onto the window as the hit tests see it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ui_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace engine {

class Joystick;
class MinimapView;
class RangeWidget;

// A key's name on a dark tag hung from a button's top-right corner (in points), as every button
// with a key shows it; a tag of a button that takes no press is fainter.
void paintKeyBadge(UiRenderer& ui, const Vec2& topRight, float size, const std::string& label, bool live = true);

class WidgetPainter {
 public:
  WidgetPainter() = default;
  ~WidgetPainter();
  WidgetPainter(const WidgetPainter&) = delete;
  WidgetPainter& operator=(const WidgetPainter&) = delete;

  // The pointer as the client sees it, for hover and pressed looks (reference units).
  struct PointerState {
    bool known = false;
    Vec2 position{0, 0};
    bool held = false;
    Ref<Button> pressed;  // the button the current press started on
  };

  // Paints every shown widget, back to front. windowPixels: drawable size in pixels.
  void paint(UiRenderer& ui, const Vec2& windowPixels, const Vec2& pixelsPerPoint, const PointerState& pointer);

  // A short key name to show on a control (its keyboard shortcut), or empty for none.
  std::function<std::string(Widget&)> keyLabel;

  // Frees the textures made from sprites (needs the GL context that made them).
  void releaseTextures();
  size_t textureCount() const { return textures_.size(); }

  // Reference-screen point (bottom-left, y up) to UI points (top-left, y down).
  Vec2 toPoints(const Vec2& reference) const;

 private:
  struct CachedTexture {
    std::weak_ptr<const std::vector<uint8_t>> pixels;
    unsigned id = 0;
  };
  unsigned textureFor(const Sprite& sprite);
  void dropExpiredTextures();

  void paintWidget(UiRenderer& ui, Widget* widget, const PointerState& pointer);
  void paintImage(UiRenderer& ui, Image& image, const Color& tint);
  void paintText(UiRenderer& ui, Text& text);
  void paintRange(UiRenderer& ui, RangeWidget& range);
  void paintJoystick(UiRenderer& ui, Joystick& stick);
  void paintMinimap(UiRenderer& ui, MinimapView& view);
  void paintKeyLabel(UiRenderer& ui, Widget& control, const std::string& label);
  Color buttonTint(Button& button, const PointerState& pointer);

  std::map<const void*, CachedTexture> textures_;
  Vec2 window_{1280, 720};
  Vec2 pixelsPerPoint_{1, 1};
  float scale_ = 1;  // points per reference unit
};

}  // namespace engine
