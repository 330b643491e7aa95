#include "app/help_overlay.hpp"

#include <algorithm>
#include <cmath>

#include "engine/platform/ad_mediation.hpp"
#include "engine/render/platform_overlay.hpp"
#include "engine/render/ui_renderer.hpp"
#include "engine/ui/canvas.hpp"

namespace app {

namespace {
float unit(const engine::Vec2& w) { return std::min(w.x / 1280.0f, w.y / 720.0f); }
constexpr const char* kTitle = "Keys";
constexpr float kSmallestType = 10;  // points; below this the list is no longer readable
}  // namespace

HelpLayout layOutHelp(engine::Vec2 w, float bottom, const std::vector<std::string>& lines, const MeasureText& measure) {
  const float u = unit(w);
  const float margin = 12 * u;
  const engine::Vec2 room{w.x - 2 * margin, std::max(0.0f, bottom - 2 * margin)};
  auto attempt = [&](float size, size_t columns) {
    const float pad = size * 1.4f, gap = size * 1.3f, titleSize = size * 1.6f, titleGap = titleSize * 1.5f;
    const float gutter = size * 1.5f;
    float widest = measure(titleSize, kTitle, true).x;
    for (const std::string& line : lines) widest = std::max(widest, measure(size, line, false).x);
    const size_t rows = (lines.size() + columns - 1) / columns;
    const engine::Vec2 panel{2 * pad + (widest + gutter) * static_cast<float>(columns) - gutter,
                             2 * pad + titleGap + gap * static_cast<float>(rows)};
    HelpLayout l;
    l.fits = panel.x <= room.x && panel.y <= room.y;
    l.titleSize = titleSize;
    l.lineSize = size;
    l.columnWidth = widest;
    // Centred across the window, in the free part of it.
    l.min = {std::max(margin, (w.x - panel.x) * 0.5f), margin + std::max(0.0f, (room.y - panel.y) * 0.5f)};
    l.max = l.min + panel;
    l.title = l.min + engine::Vec2(pad, pad);
    for (size_t i = 0; i < lines.size(); ++i)
      l.lines.push_back({l.min.x + pad + (widest + gutter) * static_cast<float>(i / rows),
                         l.min.y + pad + titleGap + gap * static_cast<float>(i % rows)});
    return l;
  };
  // The largest type first; at each size one column, then two, then three.
  for (float size = 19 * u;; size *= 0.9f) {
    size = std::max(kSmallestType, size);
    for (size_t columns = 1; columns <= 3; ++columns)
      if (HelpLayout l = attempt(size, columns); l.fits) return l;
    if (size <= kSmallestType) break;
  }
  // A window too small for the list at a readable size: still inside the window's width, in
  // the most columns it takes, running off the bottom if it must (and saying it does not fit).
  float size = kSmallestType;
  for (; size > 4; size *= 0.9f)
    for (size_t columns = 3; columns >= 1; --columns)
      if (HelpLayout l = attempt(size, columns); l.max.x - l.min.x <= room.x) return l;
  return attempt(size, 1);
}

float helpBottom(engine::Vec2 window) {
  return engine::AdMediation::bannerShowing() ? engine::PlatformOverlay::layout(window).banner.min.y : window.y;
}

void paintHelp(engine::UiRenderer& ui, const std::vector<std::string>& lines, bool open, bool hint) {
  const engine::Vec2 w = ui.windowSize();
  const float u = unit(w);
  const float bottom = helpBottom(w);
  if (hint && !open) {
    // Placed as the screen's widgets are, so it keeps clear of them in any window's shape.
    const auto toWindow = [&w](const engine::Vec2& reference) {
      const engine::Vec2 p = engine::Canvas::referenceToWindow(reference, w);
      return engine::Vec2(p.x, w.y - p.y);
    };
    const engine::Vec2 topLeft = toWindow({kHelpHintBox.x, kHelpHintBox.y + kHelpHintBox.height});
    const engine::Vec2 bottomRight = toWindow({kHelpHintBox.x + kHelpHintBox.width, kHelpHintBox.y});
    const float s = (bottomRight.y - topLeft.y) / kHelpHintBox.height;
    ui.fillRect(topLeft, bottomRight, {0, 0, 0, 0.75f}, 8 * s);
    const char* words = "F1: keys";
    const engine::Vec2 size = ui.measure(24 * s, words);
    ui.text((topLeft + bottomRight - size) * 0.5f, 24 * s, {1, 1, 0.7f, 1}, words);
  }
  if (!open) return;
  const HelpLayout l = layOutHelp(w, bottom, lines, [&ui](float size, const std::string& text, bool bold) {
    return ui.measure(size, text, bold);
  });
  // Opaque: nothing under it shows through and reads as part of the list.
  ui.fillRect(l.min, l.max, {0.05f, 0.06f, 0.1f, 1}, 14 * u);
  ui.strokeRect(l.min, l.max, {0.45f, 0.5f, 0.65f, 1}, 2 * u, 14 * u);
  ui.text(l.title, l.titleSize, engine::Color::white(), kTitle, true);
  for (size_t i = 0; i < lines.size(); ++i) ui.text(l.lines[i], l.lineSize, {0.9f, 0.92f, 1, 1}, lines[i]);
}

}  // namespace app
