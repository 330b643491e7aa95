/*
 * Judges the user interface now up by the screen rectangles of its widgets and reports what it
 * finds as gtest failures. expectLaidOut first gathers a list of controls, then holds the edges,
 * the other controls, the pictures and the texts against that one list, so what gets into the list
 * decides what is checked. expectViewClear needs no controls and compares pictures with a fixed
 * box. Heights grow upwards: y 0 is the bottom edge, where the banner lies.
 */
#include "tests/support/screen_layout.hpp"

#include <gtest/gtest.h>

#include "app/help_overlay.hpp"

#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"

namespace test {

// The comparisons are strict, so rectangles that only share an edge do not overlap: one from x 0
// to 10 and one starting at x 10 fail the test 10 < 10.
bool overlaps(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::vector<engine::Button*> shownButtons() {
  std::vector<engine::Button*> shown;
  for (engine::Button* b : engine::findObjectsOfType<engine::Button>())
    if (b->isActiveAndEnabled()) shown.push_back(b);
  return shown;
}

namespace {

// One is the other or holds it.
bool related(engine::Transform& a, engine::Transform& b) {
  // Each walk starts at the object itself, so two widgets on one object are related; siblings
  // under a common parent are not.
  for (engine::Transform* p = &a; p; p = p->parent())
    if (p == &b) return true;
  for (engine::Transform* p = &b; p; p = p->parent())
    if (p == &a) return true;
  return false;
}

}  // namespace

void expectLaidOut(const std::string& screen, Layout how) {
  std::vector<engine::Widget*> controls;
  if (how.sticks) {
    for (engine::Widget* w : engine::Canvas::allVisibleWidgets())
      if (w->handlesPointer()) controls.push_back(w);
  } else {
    for (engine::Button* b : shownButtons()) controls.push_back(b);
  }
  // Without this an empty list would pass every loop below. The assertion leaves only this
  // function, so the calling test goes on.
  ASSERT_GE(controls.size(), how.atLeast) << screen;
  for (size_t i = 0; i < controls.size(); ++i) {
    const engine::Rect r = controls[i]->screenRect();
    const std::string name = screen + " " + controls[i]->gameObject().name();
    EXPECT_GE(r.x, 0) << name << " runs off the left edge";
    EXPECT_LE(r.x + r.width, engine::kReferenceScreen.x) << name << " runs off the right edge";
    EXPECT_LE(r.y + r.height, engine::kReferenceScreen.y) << name << " runs off the top";
    EXPECT_GE(r.y, how.banner ? kBannerHeight : 0) << name << (how.banner ? " sits under the banner" : " runs off the bottom");
    if (how.helpHint) {
      EXPECT_FALSE(overlaps(r, app::kHelpHintBox)) << name << " lies under the \"F1: keys\" hint";
    }
    // Starting at i + 1 compares each pair once and never a control with itself.
    for (size_t j = i + 1; j < controls.size(); ++j)
      EXPECT_FALSE(overlaps(r, controls[j]->screenRect()))
          << name << " and " << controls[j]->gameObject().name() << " overlap";
  }
  if (how.pictures) {
    for (engine::Widget* w : engine::Canvas::allVisibleWidgets()) {
      auto* g = dynamic_cast<engine::Graphic*>(w);
      // Texts are graphics too, but have their own rule further down.
      if (!g || dynamic_cast<engine::Text*>(g) || g->color.a <= 0) continue;
      // A control's own look, or the backdrop of a panel its controls stand on.
      bool part = false;
      for (engine::Widget* c : controls)
        part = part || related(g->transform(), c->transform());
      if (part) continue;
      for (engine::Widget* c : controls)
        EXPECT_FALSE(overlaps(g->screenRect(), c->screenRect()))
            << screen << " " << g->gameObject().name() << " lies under " << c->gameObject().name();
    }
  }
  if (!how.texts) return;
  for (engine::Text* t : engine::findObjectsOfType<engine::Text>()) {
    if (!t->isActiveAndEnabled() || t->text.empty()) continue;
    // A control's own caption sits on it.
    bool caption = false;
    // Only upwards: a text inside a control is its caption, while a text that holds a control is
    // still checked.
    for (engine::Transform* p = &t->transform(); p && !caption; p = p->parent())
      for (engine::Widget* c : controls) caption = caption || &c->transform() == p;
    if (caption) continue;
    for (engine::Widget* c : controls)
      EXPECT_FALSE(overlaps(t->screenRect(), c->screenRect()))
          << screen << " text " << t->gameObject().name() << " (\"" << t->text << "\") runs under " << c->gameObject().name();
  }
}

void expectViewClear(const std::string& screen) {
  for (engine::Widget* w : engine::Canvas::allVisibleWidgets()) {
    auto* g = dynamic_cast<engine::Graphic*>(w);
    // Any alpha above 0 counts, so a nearly invisible panel fails as well.
    if (!g || dynamic_cast<engine::Text*>(g) || g->color.a <= 0) continue;
    const engine::Rect r = g->screenRect();
    EXPECT_FALSE(overlaps(r, kViewMiddle)) << screen << ": " << g->gameObject().name() << " at " << r.x << ", " << r.y
                                           << " (" << r.width << " x " << r.height << ") covers the middle of the view";
  }
}

}  // namespace test
