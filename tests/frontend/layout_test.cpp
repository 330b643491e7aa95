// The menu screens as a player sees them: every shown button lies on the screen, clear of the ad
// banner strip along the bottom, and no two shown buttons cover each other, so each one can be
// pressed where it is drawn.
#include <string>
#include <vector>

#include "content/build_list.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "frontend/mission_selection.hpp"
#include "tests/frontend/frontend_fixture.hpp"

namespace frontend_test {
namespace {

// The banner strip the desktop client draws over the bottom of every screen.
constexpr float kBannerHeight = 60;

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::vector<engine::Button*> shownButtons() {
  std::vector<engine::Button*> shown;
  for (engine::Button* b : engine::findObjectsOfType<engine::Button>())
    if (b->isActiveAndEnabled()) shown.push_back(b);
  return shown;
}

void expectLaidOut(const std::string& screen) {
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
    expectLaidOut(scene);
  }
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
