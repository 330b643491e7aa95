/*
 * Lays out, paints and handles input for the ad panel, exit dialog, toast and banner. The class
 * holds no state: AdMediation and NativeDialogs are asked anew on each call, and answers go
 * straight back to them. layout() supplies the boxes for both paint() and press(), so what is seen
 * and what can be pressed stay together as long as both get the same window size.
 */
#include "engine/render/platform_overlay.hpp"

#include <cmath>
#include <string>

#include "engine/platform/ad_mediation.hpp"
#include "engine/platform/android_bridge.hpp"

namespace engine {
namespace {
// Sizes follow the 1280 x 720 reference screen, as the game's own widgets do.
float unit(const Vec2& window) { return std::min(window.x / 1280.0f, window.y / 720.0f); }

void centredText(UiRenderer& ui, const Vec2& centre, float size, const Color& c, const std::string& s, bool bold = false) {
  // Measuring and drawing must use the same size and weight, or the text sits off centre.
  const Vec2 extent = ui.measure(size, s, bold);
  ui.text(centre - extent * 0.5f, size, c, s, bold);
}

void button(UiRenderer& ui, const PlatformOverlay::Box& b, const Color& face, const std::string& label, float u) {
  ui.fillRect(b.min, b.max, face, 10 * u);
  centredText(ui, b.centre(), 30 * u, Color::white(), label, true);
}
}  // namespace

PlatformOverlay::Layout PlatformOverlay::layout(const Vec2& w) {
  // The smaller of the two ratios is used, so boxes keep their proportions. At 1280 x 720 the unit
  // is 1 and the dialog spans 360 to 920 across and 230 to 490 down; at 1920 x 720 it keeps that
  // size and only moves to the new centre, while the banner widens with the window.
  const float u = unit(w);
  Layout l;
  l.banner = {{0, w.y - 60 * u}, {w.x, w.y}};
  l.panelClose = {{w.x - 84 * u, 24 * u}, {w.x - 24 * u, 84 * u}};
  const Vec2 c = w * 0.5f;
  l.dialog = {{c.x - 280 * u, c.y - 130 * u}, {c.x + 280 * u, c.y + 130 * u}};
  l.dialogYes = {{c.x - 230 * u, c.y + 30 * u}, {c.x - 30 * u, c.y + 100 * u}};
  l.dialogNo = {{c.x + 30 * u, c.y + 30 * u}, {c.x + 230 * u, c.y + 100 * u}};
  // The toast ends 40 units above the banner's top edge, so both can show at once.
  l.toast = {{c.x - 360 * u, w.y - 170 * u}, {c.x + 360 * u, w.y - 100 * u}};
  return l;
}

bool PlatformOverlay::modal() {
  return AdMediation::panel().kind != AdPanelKind::None || NativeDialogs::exitDialogShowing();
}

// The order of the tests mirrors paint(), which draws the ad last and so on top. A press on the
// banner or toast is not taken and goes on to the game.
bool PlatformOverlay::press(const Vec2& point, const Vec2& windowPoints) {
  const Layout l = layout(windowPoints);
  // The ad covers everything, the dialog included.
  if (AdMediation::panel().kind != AdPanelKind::None) {
    if (l.panelClose.contains(point)) AdMediation::finishPanel();
    return true;
  }
  if (NativeDialogs::exitDialogShowing()) {
    // A press beside both buttons leaves the dialog open but is still taken.
    if (l.dialogYes.contains(point)) NativeDialogs::answerExitDialog(true);
    else if (l.dialogNo.contains(point)) NativeDialogs::answerExitDialog(false);
    return true;
  }
  return false;
}

bool PlatformOverlay::backKey() {
  // The phone's back key closes an interstitial as its close button does; a rewarded video plays
  // on (its reward is for watching), but the key still stops at the panel.
  if (const AdPanelKind kind = AdMediation::panel().kind; kind != AdPanelKind::None) {
    if (kind == AdPanelKind::Interstitial) AdMediation::finishPanel();
    return true;
  }
  if (NativeDialogs::exitDialogShowing()) {
    NativeDialogs::answerExitDialog(false);
    return true;
  }
  return false;
}

// Later drawing covers earlier, so the order is banner, toast, dialog, ad panel; changing it means
// changing press() and backKey() as well.
void PlatformOverlay::paint(UiRenderer& ui) {
  const Vec2 w = ui.windowSize();
  const float u = unit(w);
  const Layout l = layout(w);

  if (AdMediation::bannerShowing()) {
    ui.fillRect(l.banner.min, l.banner.max, {0.97f, 0.97f, 0.93f, 1});
    ui.strokeRect(l.banner.min, l.banner.max, {0.75f, 0.6f, 0.1f, 1}, 2 * u);
    centredText(ui, l.banner.centre(), 24 * u, {0.2f, 0.2f, 0.25f, 1},
                "Ad banner (placement " + std::to_string(AdMediation::bannerPlacement()) + ")");
  }

  if (const std::string& toast = NativeDialogs::toast(); !toast.empty()) {
    // Fades out over its last moments.
    const float a = static_cast<float>(std::min(1.0, NativeDialogs::toastSecondsLeft() / 0.4));
    // With 0.2 seconds left the fade is 0.5, so the box is drawn at 0.425 and the text at 0.5.
    ui.fillRect(l.toast.min, l.toast.max, {0.1f, 0.1f, 0.1f, 0.85f * a}, 30 * u);
    centredText(ui, l.toast.centre(), 26 * u, {1, 1, 1, a}, toast);
  }

  if (NativeDialogs::exitDialogShowing()) {
    // Darkens the whole window, matching the fact that presses anywhere are held back from the
    // game.
    ui.fillRect({0, 0}, w, {0, 0, 0, 0.55f});
    ui.fillRect(l.dialog.min, l.dialog.max, {0.96f, 0.96f, 0.96f, 1}, 14 * u);
    centredText(ui, {l.dialog.centre().x, l.dialog.min.y + 70 * u}, 32 * u, {0.1f, 0.1f, 0.12f, 1},
                "Do you want to exit the game?", true);
    button(ui, l.dialogYes, {0.8f, 0.25f, 0.2f, 1}, "Yes", u);
    button(ui, l.dialogNo, {0.25f, 0.5f, 0.85f, 1}, "No", u);
  }

  const AdPanel& panel = AdMediation::panel();
  if (panel.kind != AdPanelKind::None) {
    const bool video = panel.kind == AdPanelKind::RewardedVideo;
    ui.fillRect({0, 0}, w, video ? Color{0.08f, 0.05f, 0.15f, 0.97f} : Color{0.05f, 0.08f, 0.12f, 0.97f});
    const Vec2 c = w * 0.5f;
    centredText(ui, {c.x, c.y - 90 * u}, 64 * u, Color::white(), video ? "Rewarded video" : "Advertisement", true);
    centredText(ui, {c.x, c.y}, 28 * u, {0.8f, 0.8f, 0.85f, 1}, "Placement " + std::to_string(panel.placement));
    // Rounding up shows 5 for 4.2 seconds left, and 0 only once the time has run out; a negative
    // rest counts as 0.
    const int left = static_cast<int>(std::ceil(std::max(0.0, panel.secondsLeft)));
    centredText(ui, {c.x, c.y + 60 * u}, 30 * u, {1, 0.85f, 0.3f, 1},
                (video ? "Reward in " : "Closes in ") + std::to_string(left) + " s");
    // The circle just fills the 60-unit close box, but press() tests the box, so its corners count
    // as well.
    ui.fillCircle(l.panelClose.centre(), 30 * u, {1, 1, 1, 0.9f});
    // The two bytes are the multiplication sign in UTF-8, used as the close cross.
    centredText(ui, l.panelClose.centre(), 40 * u, {0.1f, 0.1f, 0.1f, 1}, "\xC3\x97", true);
  }
}

}  // namespace engine
