// The menu screens as a player sees them (tests/support/screen_layout): every shown button on the
// screen, clear of the banner and of each other.
#include <string>
#include <vector>

#include "content/build_list.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "frontend/mission_selection.hpp"
#include "tests/frontend/frontend_fixture.hpp"
#include "tests/support/screen_layout.hpp"

namespace frontend_test {
namespace {

using test::expectLaidOut;
using test::kBannerHeight;
using test::overlaps;
using test::shownButtons;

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
