#pragma once
// The key list that F1 shows in the window: drawn over everything, the game's widgets and the
// platform's banner and panels included, and laid out whole in the part of the window the banner
// leaves free (more columns, then smaller type, until every line fits).
#include <functional>
#include <string>
#include <vector>

#include "engine/math/math.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {
class UiRenderer;
}

namespace app {

// Where each part of the list goes, in UI points from the window's top-left corner.
struct HelpLayout {
  engine::Vec2 min{0, 0}, max{0, 0};  // the panel
  engine::Vec2 title{0, 0};
  float titleSize = 0, lineSize = 0;
  std::vector<engine::Vec2> lines;  // each line's top-left corner
  float columnWidth = 0;           // every line of a column fits this wide
  bool fits = false;               // false when even the smallest type cannot hold every line
};

// How wide and tall a text is at a size (the renderer's fonts; tests pass the same).
using MeasureText = std::function<engine::Vec2(float size, const std::string& text, bool bold)>;

// The list laid out in a window of this size whose lowest usable point is `bottom` (the top of
// the ad banner while it shows, else the window's height).
HelpLayout layOutHelp(engine::Vec2 window, float bottom, const std::vector<std::string>& lines,
                      const MeasureText& measure);

// The lowest point the list may use in a window of this size, as the banner stands now.
float helpBottom(engine::Vec2 window);

// The short "F1: keys" hint of a run's first seconds, in the reference screen as widgets are
// placed: at the top in the middle, above the main menu's title (the menu layout test keeps the
// controls of a run's first screen clear of it).
inline constexpr engine::Rect kHelpHintBox{551, 668, 178, 40};

// Draws the list when open; the short "F1" hint while only the hint is due.
void paintHelp(engine::UiRenderer& ui, const std::vector<std::string>& lines, bool open, bool hint);

}  // namespace app
