// The menu screens as a player sees them (tests/support/screen_layout): every shown button on the
// screen, clear of the banner and of each other.
#include <algorithm>
#include <string>
#include <vector>

#include "content/build_list.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "frontend/mission_selection.hpp"
#include "tests/frontend/frontend_fixture.hpp"
#include "tests/support/screen_layout.hpp"

namespace frontend_test {
namespace {

using test::expectLaidOut;
using test::kBannerHeight;
using test::overlaps;
using test::shownButtons;

// Where a centred label's words are, roughly: its glyphs, not its whole box.
engine::Rect inkOf(engine::Text& t) {
  const engine::Rect box = t.screenRect();
  size_t longest = 0, lines = 1, run = 0;
  for (char c : t.text) {
    if (c == '\n') {
      ++lines;
      run = 0;
    } else {
      longest = std::max(longest, ++run);
    }
  }
  const float w = std::min(box.width, 0.55f * t.fontSize * static_cast<float>(longest));
  const float h = std::min(box.height, 1.2f * t.fontSize * static_cast<float>(lines));
  return {box.x + (box.width - w) / 2, box.y + (box.height - h) / 2, w, h};
}

bool underButton(const engine::Component& c) {
  for (const engine::Transform* t = &c.transform(); t; t = t->parent())
    if (t->gameObject().getComponent<engine::Button>()) return true;
  return false;
}

// The words of captions beside buttons keep clear of them (on the top layer, over which no
// modal panel is drawn), and what scrolls in a view fits its height.
void expectCaptionsAndRowsClear(const std::string& screen) {
  const std::vector<engine::Widget*> top = engine::Canvas::keyReachableWidgets();
  auto onTop = [&](engine::Widget* w) { return std::find(top.begin(), top.end(), w) != top.end(); };
  const std::vector<engine::Button*> buttons = shownButtons();
  for (engine::Text* t : engine::findObjectsOfType<engine::Text>()) {
    if (!onTop(t) || t->text.empty() || underButton(*t)) continue;
    if (t->alignment != engine::TextAnchor::MiddleCenter) continue;
    const engine::Rect ink = inkOf(*t);
    for (engine::Button* b : buttons) {
      if (!onTop(b)) continue;
      EXPECT_FALSE(overlaps(ink, b->screenRect()))
          << screen << ": the words of " << t->name() << " \"" << t->text << "\" touch " << b->name();
    }
  }
  for (engine::ScrollRect* view : engine::findObjectsOfType<engine::ScrollRect>()) {
    if (!view->isActiveAndEnabled()) continue;
    const engine::Rect r = engine::rectTransformOf(view->gameObject()).screenRect();
    for (engine::Button* b : buttons) {
      if (!b->transform().isChildOf(view->transform())) continue;
      const engine::Rect br = b->screenRect();
      EXPECT_TRUE(br.y >= r.y - 0.5f && br.y + br.height <= r.y + r.height + 0.5f)
          << screen << ": " << b->name() << " is cut off by the edges of " << view->name();
    }
  }
}

class MenuLayout : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    content::registerBuildList(engine());
    // Consent answered: the dialog is meant to cover the menu, and is checked on its own.
    setPref("showConsent", 1);
  }
  engine::Scene& show(const std::string& scene) {
    engine().loadScene(scene);
    step(2);
    EXPECT_EQ(engine().activeScene().name(), scene);
    return engine().activeScene();
  }
};

TEST_F(MenuLayout, EveryScreenOfTheMenuChainKeepsItsButtonsApartAndOnTheScreen) {
  for (const char* scene : {"MainMenu", "PlayerSelection", "MissionSelection"}) {
    show(scene);
    // The main menu opens a run, under the window's key hint of its first seconds.
    expectLaidOut(scene, {.helpHint = std::string(scene) == "MainMenu"});
    expectCaptionsAndRowsClear(scene);
  }
  // The main menu once its more-games row has filled.
  show("MainMenu");
  ASSERT_TRUE(world->stepUntil([] { return engine::GameObject::find("IconRow") != nullptr; }, 30.0));
  step(3);
  ASSERT_GT(engine::GameObject::find("IconRow")->transform().childCount(), 0) << "the demo feed fills the row";
  expectLaidOut("MainMenu with its more-games row", {.helpHint = true});
  expectCaptionsAndRowsClear("MainMenu with its more-games row");
  // The level screen offers briefings for some levels of each mission, under their buttons.
  for (int mission = 1; mission <= 4; ++mission) {
    game::MissionSelection::MissionSelect = mission;
    show("LevelSelection");
    expectLaidOut("LevelSelection of mission " + std::to_string(mission));
  }
}

TEST_F(MenuLayout, EveryPanelOfTheSingleSceneMenuKeepsItsButtonsApartAndOnTheScreen) {
  engine::Scene& scene = show("levelSelection");
  expectLaidOut("levelSelection");
  // Each panel covers the screen; shown one at a time over the rest, as the menu shows them.
  for (const char* panel : {"PlayerSelection", "MissionSelection", "Mission1Levels", "Mission4Levels"}) {
    engine::GameObject* g = engine::GameObject::find(panel);
    ASSERT_EQ(g, nullptr) << panel << " is hidden until the menu opens it";
    engine::Transform* t = nullptr;
    for (engine::GameObject* root : scene.rootObjects())
      if (!t) t = root->transform().find(panel);
    ASSERT_NE(t, nullptr) << panel;
    t->gameObject().setActive(true);
    step();
    std::vector<engine::Button*> inPanel;
    for (engine::Button* b : shownButtons())
      if (b->transform().isChildOf(*t)) inPanel.push_back(b);
    ASSERT_FALSE(inPanel.empty()) << panel;
    for (size_t i = 0; i < inPanel.size(); ++i) {
      const engine::Rect r = inPanel[i]->screenRect();
      EXPECT_GE(r.x, 0) << panel << " " << inPanel[i]->name();
      EXPECT_LE(r.x + r.width, engine::kReferenceScreen.x) << panel << " " << inPanel[i]->name() << " runs off";
      EXPECT_GE(r.y, kBannerHeight) << panel << " " << inPanel[i]->name();
      for (size_t j = i + 1; j < inPanel.size(); ++j)
        EXPECT_FALSE(overlaps(r, inPanel[j]->screenRect()))
            << panel << " " << inPanel[i]->name() << " and " << inPanel[j]->name() << " overlap";
    }
    // The cards and boxes of the panel, shown or not, fit the screen too.
    for (int c = 0; c < t->childCount(); ++c) {
      const engine::Rect r = engine::rectTransformOf(t->getChild(c)->gameObject()).screenRect();
      EXPECT_TRUE(r.x >= 0 && r.x + r.width <= engine::kReferenceScreen.x)
          << panel << " " << t->getChild(c)->gameObject().name() << " runs off the screen";
    }
    t->gameObject().setActive(false);
  }
}

TEST_F(MenuLayout, TheConsentDialogTakesEveryPressUntilItIsAnswered) {
  setPref("showConsent", 0);
  show("MainMenu");
  ASSERT_NE(engine::GameObject::find("ConsentDialog"), nullptr);
  auto& events = engine().system<engine::EventSystem>();
  int behind = 0;
  for (engine::Button* b : shownButtons()) {
    bool inDialog = false;
    for (engine::Transform* t = &b->transform(); t; t = t->parent())
      if (t->gameObject().name() == "ConsentDialog") inDialog = true;
    if (inDialog) continue;
    ++behind;
    EXPECT_EQ(events.buttonAt(b->screenRect().center()), nullptr) << b->name() << " takes presses behind the dialog";
  }
  EXPECT_GT(behind, 5);
}

}  // namespace
}  // namespace frontend_test
