#include "tests/support/screen_layout.hpp"

#include <gtest/gtest.h>

#include "engine/ui/text.hpp"

namespace test {

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::vector<engine::Button*> shownButtons() {
  std::vector<engine::Button*> shown;
  for (engine::Button* b : engine::findObjectsOfType<engine::Button>())
    if (b->isActiveAndEnabled()) shown.push_back(b);
  return shown;
}

void expectLaidOut(const std::string& screen, bool withTexts) {
  const std::vector<engine::Button*> buttons = shownButtons();
  ASSERT_FALSE(buttons.empty()) << screen;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const engine::Rect r = buttons[i]->screenRect();
    const std::string name = screen + " " + buttons[i]->name();
    EXPECT_GE(r.x, 0) << name << " runs off the left edge";
    EXPECT_LE(r.x + r.width, engine::kReferenceScreen.x) << name << " runs off the right edge";
    EXPECT_LE(r.y + r.height, engine::kReferenceScreen.y) << name << " runs off the top";
    EXPECT_GE(r.y, kBannerHeight) << name << " sits under the banner";
    for (size_t j = i + 1; j < buttons.size(); ++j)
      EXPECT_FALSE(overlaps(r, buttons[j]->screenRect())) << name << " and " << buttons[j]->name() << " overlap";
  }
  if (!withTexts) return;
  for (engine::Text* t : engine::findObjectsOfType<engine::Text>()) {
    if (!t->isActiveAndEnabled() || t->text.empty()) continue;
    // A button's own caption sits on it.
    bool caption = false;
    for (engine::Transform* p = &t->transform(); p && !caption; p = p->parent())
      caption = p->gameObject().getComponent<engine::Button>() != nullptr;
    if (caption) continue;
    for (engine::Button* b : buttons)
      EXPECT_FALSE(overlaps(t->screenRect(), b->screenRect()))
          << screen << " text " << t->name() << " (\"" << t->text << "\") runs under " << b->name();
  }
}

}  // namespace test
