#pragma once
// Screens as a player sees them: every shown control lies on the screen, clear of the ad banner
// strip along the bottom, and no two shown controls cover each other, so each one can be pressed
// where it is drawn; with texts, no shown text runs under a shown control either, and with
// pictures no bar or meter.
#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/widget.hpp"

namespace test {

// The banner strip the desktop client draws over the bottom of every screen.
inline constexpr float kBannerHeight = 60;

bool overlaps(const engine::Rect& a, const engine::Rect& b);
// Every button that is active and enabled in the scene.
std::vector<engine::Button*> shownButtons();
struct Layout {
  bool texts = false;   // shown texts kept clear of the controls too
  bool sticks = false;  // every shown control that takes pointers (sticks, pads), not buttons only
  bool pictures = false;  // shown pictures that are no control's part or backdrop (bars, meters) clear of the controls
  bool banner = true;   // the controls clear of the banner strip
  bool helpHint = false;  // the controls clear of the window's "F1: keys" hint (a run's first screen)
  size_t atLeast = 1;   // controls that must be shown
};
// Checks the shown controls of the screen now up; `screen` names it in each failure.
void expectLaidOut(const std::string& screen, Layout how = {});

// The middle of a level's view, where the chase cameras hold the player (reference units).
inline constexpr engine::Rect kViewMiddle{540, 320, 200, 220};
// No shown picture (a box, a bar, a frame) covers the middle of the view, even a faint one;
// texts may (messages, the count-down).
void expectViewClear(const std::string& screen);

}  // namespace test
