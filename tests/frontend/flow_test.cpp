// The whole front end as a player meets it: launch on an empty data folder, consent, the loading
// bar, the vehicle carousel, a mission and a level, through "LoadingScene" into "Gameplay"; a
// second launch on the same folder; and the single-scene layout's own way to "LoadingScene".
#include <memory>

#include "content/build_list.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/event_system.hpp"
#include "frontend/level_selection.hpp"
#include "frontend/loading_first_scene.hpp"
#include "frontend/mission_selection.hpp"
#include "frontend/mission_story.hpp"
#include "frontend/player_selection.hpp"
#include "frontend/text_typing.hpp"
#include "state/constants.hpp"
#include "state/game_data.hpp"
#include "tests/frontend/ad_probe.hpp"
#include "tests/frontend/frontend_fixture.hpp"

namespace frontend_test {
namespace {

// One launch of the game on a data folder: the real build list, stepped by hand.
class Launch {
 public:
  explicit Launch(const std::filesystem::path& dataDir) {
    resetGameStatics();
    test::resetStatics();
    engine::EngineConfig config;
    config.dataDir = dataDir;
    config.seed = 1;
    engine_ = std::make_unique<engine::Engine>(config);
    content::registerBuildList(*engine_);
    engine_->loadScene(0);
    step();
  }
  ~Launch() {
    engine_.reset();
    resetGameStatics();
  }
  engine::Engine& engine() { return *engine_; }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_->frame(1.0 / 60.0);
  }
  const std::string& scene() { return engine_->activeScene().name(); }
  bool stepUntilScene(const std::string& name, double seconds = 5) {
    for (int i = 0; i < seconds * 60 && scene() != name; ++i) step();
    return scene() == name;
  }
  // An active object by its path below any root ("Canvas/MainPanel/Play" or "MainPanel/Play").
  engine::GameObject* object(const std::string& path) {
    for (engine::Scene* s : {&engine_->activeScene(), &engine_->persistentScene()})
      for (engine::GameObject* root : s->rootObjects()) {
        if (!root->activeInHierarchy()) continue;
        if (root->name() == path) return root;
        engine::Transform* t = nullptr;
        if (path.starts_with(root->name() + "/")) t = root->transform().find(path.substr(root->name().size() + 1));
        if (!t) t = root->transform().find(path);
        if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
      }
    return nullptr;
  }
  // Clicks the centre of the named button on the reference screen, as a pointer would, so
  // anything drawn over it would catch the click instead.
  bool click(const std::string& path) {
    engine::GameObject* g = object(path);
    if (!g) {
      ADD_FAILURE() << "no object " << path;
      return false;
    }
    auto* button = g->getComponent<engine::Button>();
    if (!button) {
      ADD_FAILURE() << path << " is not a button";
      return false;
    }
    const engine::Vec2 centre = button->screenRect().center();
    auto& events = engine_->system<engine::EventSystem>();
    EXPECT_EQ(events.buttonAt(centre), button) << path << " is covered or not interactable";
    const bool clicked = events.click(centre);
    step();
    return clicked;
  }

 private:
  std::unique_ptr<engine::Engine> engine_;
};

TEST(FrontEndFlow, FromAnEmptyDataFolderToGameplayAndBack) {
  test::TempDir data;
  engine::LogCapture log;
  {
    AdProbe ads;
    Launch game(data.path());
    ASSERT_EQ(game.scene(), "MainMenu");
    ASSERT_NE(game.object("ConsentDialog"), nullptr) << "the consent dialog shows on the first run";
    EXPECT_FALSE(ads.initialized());

    ASSERT_TRUE(game.click("ConsentDialog/Background/OK"));
    EXPECT_EQ(game.object("ConsentDialog"), nullptr);
    EXPECT_TRUE(ads.initialized());
    EXPECT_TRUE(ads.consent());
    EXPECT_EQ(engine::Prefs::getInt("showConsent"), 1);
    EXPECT_EQ(engine::Prefs::getInt("setConsent"), 1);

    // The bar fills fast once the demo feeds are read, and reveals the ad icon panel with the
    // more-games row filled from the feed.
    int frames = 0;
    for (; frames < 2100 && !game.object("AdIconPanel"); ++frames) game.step();
    ASSERT_NE(game.object("AdIconPanel"), nullptr);
    EXPECT_LT(frames, 300) << "the feeds were never ready, so the bar filled at the slow rate";
    EXPECT_EQ(game.object("LoadingPanel"), nullptr);
    EXPECT_GT(game.object("AdIconPanel/IconView/IconRow")->transform().childCount(), 0);

    ASSERT_TRUE(game.click("MainPanel/Play"));
    ASSERT_TRUE(game.stepUntilScene("PlayerSelection"));

    // Earn coins with a video, buy the second vehicle with them, choose it.
    ads.setRewardedVideoAvailable(true);
    ASSERT_TRUE(game.click("EarnCoins"));
    ASSERT_TRUE(game.click("EarnCoinPanel/Watch"));
    ads.finishShownRewardedVideo();
    EXPECT_EQ(engine::Prefs::getInt("CashPref"), 250);
    game.step();
    ASSERT_TRUE(game.click("Right"));
    game.step();
    ASSERT_TRUE(game.click("Buy"));
    EXPECT_EQ(engine::Prefs::getInt("Player2Buy"), 1);
    EXPECT_EQ(engine::Prefs::getInt("CashPref"), 0);
    game.step();
    ASSERT_TRUE(game.click("Select"));
    EXPECT_EQ(game::Constants::selectedCharacter, 1);
    ASSERT_TRUE(game.stepUntilScene("MissionSelection"));

    game.step();
    ASSERT_TRUE(game.click("Scroll/Mission1"));
    ASSERT_TRUE(game.stepUntilScene("LevelSelection"));

    // A fresh store opens level 1 only; completing levels 1 and 2 opens level 3.
    game::gameData::UnlockProgress(1, 1);
    game::gameData::UnlockProgress(2, 1);
    game.engine().loadScene("LevelSelection");
    game.step(2);
    ASSERT_TRUE(game.click("Canvas/Level3"));
    EXPECT_EQ(ads.interstitials().back(), 5);
    ASSERT_TRUE(game.stepUntilScene("LoadingScene"));
    ASSERT_TRUE(game.stepUntilScene("Gameplay"));
    EXPECT_EQ(game::LevelSelection::LevelSelect, 3);
    EXPECT_EQ(game::Constants::selectedCharacter, 1);
    game.step(2);
    EXPECT_EQ(game::Constants::selectedLevel, 3) << "the level set itself up from the choice";
  }
  {
    AdProbe ads;
    log.clear();
    Launch again(data.path());
    EXPECT_EQ(again.object("ConsentDialog"), nullptr) << "answered on the first run";
    EXPECT_TRUE(ads.initialized());
    EXPECT_TRUE(ads.consent());
    EXPECT_TRUE(log.contains("Initailizing Mediata..."));
  }
}

TEST(FrontEndFlow, SingleSceneLayoutReachesTheLoadingSceneThroughItsPanels) {
  test::TempDir data;
  AdProbe ads;
  Launch game(data.path());
  ASSERT_TRUE(game.click("ConsentDialog/Background/OK"));
  for (int i = 0; i < 2100 && !game.object("AdIconPanel"); ++i) game.step();
  ASSERT_TRUE(game.click("MainPanel/Classic"));
  ASSERT_TRUE(game.stepUntilScene("levelSelection"));

  ASSERT_TRUE(game.click("PlayBtn"));
  EXPECT_EQ(game.object("PrivacyPolicyButton"), nullptr);
  EXPECT_FALSE(game.object("PlayerSelection/Card1/BuyBtn")) << "the first card is free: no BUY";
  ASSERT_TRUE(game.click("PlayerSelection/Card1/Select"));
  EXPECT_EQ(game::Constants::selectedCharacter, 0);
  ASSERT_TRUE(game.click("MissionSelection/Mission1"));
  EXPECT_EQ(game::Constants::selectedMission, 1);
  ASSERT_TRUE(game.click("Mission1Levels/Level1"));
  EXPECT_EQ(game::Constants::selectedLevel, 1);
  EXPECT_TRUE(game.stepUntilScene("LoadingScene"));
}

TEST(FrontEndFlow, ABriefingSceneTellsItsStoryThenTypesItsLevelsBriefing) {
  test::TempDir data;
  Launch game(data.path());
  // Level 1 of mission 4 is global level 16: once it is open, its briefing is offered beside its button.
  engine::Prefs::setInt(game::keys::levelOpen, 16);
  game::MissionSelection::MissionSelect = 4;
  game.engine().loadScene("LevelSelection");
  game.step(2);
  ASSERT_TRUE(game.click("Canvas/Briefing1"));
  ASSERT_TRUE(game.stepUntilScene("Story16"));
  EXPECT_NE(game.object("StoryCanvas/MissionStory/Slide1"), nullptr);
  EXPECT_EQ(game.object("BriefingBoard"), nullptr) << "the board waits for the slides";
  ASSERT_TRUE(game.click("StoryCanvas/MissionStory/Skip"));
  EXPECT_TRUE(game::MissionStory::GameStarted);
  game.step(60 * 3);
  engine::GameObject* board = game.object("Main Camera/BoardCanvas/BriefingBoard/StoryBoard");
  ASSERT_NE(board, nullptr);
  const std::string typed = board->getComponent<engine::Text>()->text;
  EXPECT_FALSE(typed.empty());
  EXPECT_TRUE(std::string(game::TextTyping::briefingFor(16)).starts_with(typed));
}

}  // namespace
}  // namespace frontend_test
