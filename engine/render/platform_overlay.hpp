#pragma once
// What the platform stand-ins put on screen over the game: the ad simulator's interstitials and
// rewarded videos (full-screen, with a countdown and a close button), its banner strip, the
// plugin's toast and its exit dialog. Panels and the dialog are modal: while one shows, pointers
// go to it and not to the game.
#include "engine/render/ui_renderer.hpp"

namespace engine {

class PlatformOverlay {
 public:
  // Boxes in UI points (top-left origin) for a window of this size.
  struct Box {
    Vec2 min{0, 0}, max{0, 0};
    bool contains(const Vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    Vec2 centre() const { return (min + max) * 0.5f; }
  };
  struct Layout {
    Box banner, panelClose, dialog, dialogYes, dialogNo, toast;
  };
  static Layout layout(const Vec2& windowPoints);

  // Whether something modal is on screen (an ad panel or the exit dialog).
  static bool modal();
  // A press at a point (UI points). True when the overlay took it: every press while modal.
  static bool press(const Vec2& point, const Vec2& windowPoints);
  // The back key while modal closes the exit dialog (No) or an interstitial (as its close button
  // does); a rewarded video keeps playing. True when taken: every back key while modal.
  static bool backKey();

  static void paint(UiRenderer& ui);
};

}  // namespace engine
