#pragma once
// 2D drawing over the 3D view with Dear ImGui's draw lists and a real font. Coordinates are window
// points from the top-left corner (what mouse events report).
#include <string>
#include <string_view>

#include "engine/math/math.hpp"

struct ImDrawList;
struct ImFont;
struct ImGuiContext;

namespace engine {

class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Needs a current OpenGL 3.3 context. A missing font file falls back to the built-in one with a warning.
  bool init(const std::string& fontFile, const std::string& boldFontFile);
  bool ready() const { return context_ != nullptr; }

  // windowPoints: the window in points; pixelsPerPoint: drawable pixels per point.
  void beginFrame(const Vec2& windowPoints, const Vec2& pixelsPerPoint, float deltaTime);
  void endFrame();

  ImDrawList* drawList() const;
  ImFont* font(bool bold = false) const { return bold ? bold_ : regular_; }
  Vec2 windowSize() const { return size_; }

  // Helpers for the simple shapes every screen needs.
  void fillRect(const Vec2& min, const Vec2& max, const Color& color, float rounding = 0) const;
  void strokeRect(const Vec2& min, const Vec2& max, const Color& color, float thickness, float rounding = 0) const;
  void fillCircle(const Vec2& centre, float radius, const Color& color) const;
  // Text with its top-left corner at position.
  void text(const Vec2& position, float size, const Color& color, std::string_view text, bool bold = false,
            float wrapWidth = 0) const;
  Vec2 measure(float size, std::string_view text, bool bold = false, float wrapWidth = 0) const;

  static unsigned packColor(const Color& c);

 private:
  ImGuiContext* context_ = nullptr;
  ImFont* regular_ = nullptr;
  ImFont* bold_ = nullptr;
  Vec2 size_{0, 0};
  bool inFrame_ = false;
};

}  // namespace engine
