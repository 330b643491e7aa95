// The menus on the keyboard, played through the real scenes of the build list: every button a
// player can press shows a key of its own, and Esc goes wherever the screen's own way back goes.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "content/build_list.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "frontend/mission_selection.hpp"
#include "services/json_interstitials.hpp"
#include "tests/frontend/ad_probe.hpp"
#include "tests/frontend/frontend_fixture.hpp"

namespace frontend_test {
namespace {

using engine::KeyCode;

// The buttons keys can reach now: shown, and not behind a modal dialog.
std::vector<engine::Button*> reachableButtons() {
  std::vector<engine::Button*> out;
  for (engine::Widget* w : engine::Canvas::keyReachableWidgets())
    if (auto* b = dynamic_cast<engine::Button*>(w); b && b->isActiveAndEnabled()) out.push_back(b);
  return out;
}

// What a player sees of a screen: its scene and the buttons they can reach.
std::string fingerprint(engine::Engine& engine) {
  std::string s = engine.activeScene().name() + ":";
  for (engine::Button* b : reachableButtons()) s += " " + b->name();
  return s;
}

// A way into a screen: a scene, the mission it shows, then keys pressed one after another.
struct Visit {
  const char* scene;
  std::vector<KeyCode> keys;
  int mission = 1;
};

std::string describe(const Visit& v) {
  std::string s = std::string(v.scene) + " of mission " + std::to_string(v.mission);
  for (KeyCode k : v.keys) s += " +key" + std::to_string(static_cast<int>(k));
  return s;
}

class MenuKeys : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    content::registerBuildList(engine());
    setPref("showConsent", 1);
    // The first visit of the main menu loads the more-games feed; later visits find it ready.
    engine().loadScene("MainMenu");
    ASSERT_TRUE(world->stepUntil(
        [] {
          return engine::GameObject::find("AdIconPanel") != nullptr &&
                 game::JSON_Interstitials::exitInterstitialinitialized;
        },
        30.0));
  }
  void press(KeyCode key) {
    input().tapKey(key);
    step(3);
  }
  void go(const Visit& v) {
    game::MissionSelection::MissionSelect = v.mission;
    engine().loadScene(v.scene);
    step(3);
    ASSERT_EQ(engine().activeScene().name(), v.scene);
    for (KeyCode k : v.keys) press(k);
  }
  void expectEveryButtonKeyed(const std::string& where) {
    const std::vector<engine::Button*> buttons = reachableButtons();
    ASSERT_FALSE(buttons.empty()) << where;
    std::map<KeyCode, std::string> owner;
    for (engine::Button* b : buttons) {
      if (b->shortcut == KeyCode::None) {
        ADD_FAILURE() << where << ": " << b->name() << " shows no key";
        continue;
      }
      auto [it, fresh] = owner.emplace(b->shortcut, b->name());
      EXPECT_TRUE(fresh) << where << ": " << b->name() << " and " << it->second << " share a key";
    }
  }
};

TEST_F(MenuKeys, EveryButtonOfEveryMenuScreenShowsAKeyOfItsOwn) {
  const std::vector<Visit> visits = {
      {"MainMenu", {}},
      {"MainMenu", {KeyCode::X}},  // the exit dialogue
      {"MainMenu", {KeyCode::P}},  // privacy
      {"PlayerSelection", {}},
      {"PlayerSelection", {KeyCode::V}},  // the coin offer
      {"MissionSelection", {}},
      {"MissionSelection", {KeyCode::U}},  // unlock everything
      {"LevelSelection", {}, 1},
      {"LevelSelection", {}, 2},
      {"LevelSelection", {}, 4},
      {"LevelSelection", {KeyCode::U}, 3},  // the video that opens a level
      {"levelSelection", {}},
      {"levelSelection", {KeyCode::Return}},  // the vehicle cards
      {"levelSelection", {KeyCode::Return, KeyCode::Alpha1}},  // the missions
      {"levelSelection", {KeyCode::Return, KeyCode::Alpha1, KeyCode::Alpha1}},  // mission 1's levels
      {"levelSelection", {KeyCode::X}},  // the exit dialogue
      {"Story1", {}},
      {"Story1", {KeyCode::Return}},  // the briefing board after the slides
  };
  for (const Visit& v : visits) {
    go(v);
    expectEveryButtonKeyed(describe(v));
  }
}

TEST_F(MenuKeys, TheConsentDialogsButtonsHaveKeysAndNothingBehindItDoes) {
  setPref("showConsent", 0);
  go({"MainMenu", {}});
  ASSERT_NE(engine::GameObject::find("ConsentDialog"), nullptr);
  expectEveryButtonKeyed("the consent dialog");
  for (engine::Button* b : reachableButtons())
    EXPECT_TRUE(b->transform().isChildOf(engine::GameObject::find("ConsentDialog")->transform())) << b->name();
}

// Esc and a click on the screen's back button lead to the same screen, and that screen is another.
TEST_F(MenuKeys, EscGoesWhereTheScreensOwnBackButtonGoes) {
  struct Case {
    Visit visit;
    const char* backButton;  // the button Esc stands for
    const char* sceneAfter;
  };
  const Case cases[] = {
      {{"PlayerSelection", {}}, "Back", "MainMenu"},
      {{"PlayerSelection", {KeyCode::V}}, "Close", "PlayerSelection"},
      {{"MissionSelection", {}}, "Back", "PlayerSelection"},
      {{"MissionSelection", {KeyCode::U}}, "Cancel", "MissionSelection"},
      {{"LevelSelection", {}, 2}, "Back", "MissionSelection"},
      {{"LevelSelection", {KeyCode::U}, 2}, "Close", "LevelSelection"},
      // EXIT brings the exit dialogue and the more-games exit screen over it.
      {{"MainMenu", {KeyCode::X}}, "Close", "MainMenu"},
      {{"MainMenu", {KeyCode::X, KeyCode::Escape}}, "No", "MainMenu"},
      {{"MainMenu", {KeyCode::P, KeyCode::L}}, "Close", "MainMenu"},
      {{"levelSelection", {}}, "Back", "MainMenu"},
      {{"levelSelection", {KeyCode::Return}}, "Back", "levelSelection"},
      {{"levelSelection", {KeyCode::Return, KeyCode::Alpha1}}, "Back", "levelSelection"},
      {{"levelSelection", {KeyCode::Return, KeyCode::Alpha1, KeyCode::Alpha1}}, "Back", "levelSelection"},
      {{"levelSelection", {KeyCode::X}}, "No", "levelSelection"},
      {{"Story1", {KeyCode::Return}}, "Back", "LevelSelection"},
      {{"levels", {}}, "MenuBtn", "MainMenu"},
  };
  auto& events = engine().system<engine::EventSystem>();
  for (const Case& c : cases) {
    const std::string where = describe(c.visit);
    go(c.visit);
    const std::string before = fingerprint(engine());
    engine::Button* back = nullptr;
    for (engine::Button* b : reachableButtons())
      if (b->shortcut == KeyCode::Escape) {
        EXPECT_EQ(back, nullptr) << where << ": two buttons answer Esc";
        back = b;
      }
    ASSERT_NE(back, nullptr) << where << ": nothing answers Esc";
    EXPECT_EQ(back->name(), c.backButton) << where;

    ASSERT_TRUE(events.click(back->screenRect().center())) << where << ": the back button cannot be clicked";
    step(3);
    const std::string clicked = fingerprint(engine());

    go(c.visit);
    ASSERT_EQ(fingerprint(engine()), before) << where << ": the visit does not come out the same twice";
    AdProbe ads;
    press(KeyCode::Escape);

    EXPECT_EQ(engine().activeScene().name(), c.sceneAfter) << where;
    EXPECT_EQ(fingerprint(engine()), clicked) << where;
    EXPECT_NE(fingerprint(engine()), before) << where << ": Esc changed nothing";
    // A dialogue's back button takes the key: the main menu does not also ask to quit.
    for (const std::string& call : ads.pluginCalls()) EXPECT_NE(call, "showExitDialog") << where;
  }
}

TEST_F(MenuKeys, EscOnTheBareMainMenuAsksToQuitAndInARobotLevelPausesAndResumes) {
  go({"MainMenu", {}});
  {
    AdProbe ads;
    press(KeyCode::Escape);
    const auto calls = ads.pluginCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "showExitDialog"), calls.end());
  }
  go({"levels", {}});
  engine::GameObject* pause = nullptr;
  engine::Button* play = nullptr;
  for (engine::GameObject* root : engine().activeScene().rootObjects()) {
    if (engine::Transform* t = root->transform().find("PauseDialogue")) pause = &t->gameObject();
    if (engine::Transform* t = root->transform().find("MissionStatement/PlayBtn")) play = t->gameObject().getComponent<engine::Button>();
  }
  ASSERT_NE(play, nullptr);
  ASSERT_TRUE(play->press());  // past the mission statement, into play
  step(3);
  ASSERT_NE(pause, nullptr);
  ASSERT_FALSE(pause->activeSelf());
  press(KeyCode::Escape);
  EXPECT_TRUE(pause->activeSelf()) << "Esc in play pauses";
  press(KeyCode::Escape);
  EXPECT_FALSE(pause->activeSelf()) << "Esc on the pause dialogue resumes, as its RESUME does";
}

}  // namespace
}  // namespace frontend_test
