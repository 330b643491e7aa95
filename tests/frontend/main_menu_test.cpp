// The main menu of both layouts, its first-load bar and music, and the loading scene.
#include "engine/audio/audio.hpp"
#include "engine/core/settings.hpp"
#include "frontend/bg_music.hpp"
#include "frontend/level_selection.hpp"
#include "frontend/loading_first_scene.hpp"
#include "frontend/loading_scene.hpp"
#include "frontend/main_menu.hpp"
#include "frontend/menus.hpp"
#include "frontend/mission_selection.hpp"
#include "services/json_d.hpp"
#include "services/json_interstitials.hpp"
#include "state/constants.hpp"
#include "state/game_data.hpp"
#include "tests/frontend/ad_probe.hpp"
#include "tests/frontend/frontend_fixture.hpp"

namespace frontend_test {
namespace {

using game::MainMenu;

// The builder runs at each load of "MainMenu" and refills the pointers below, so they refer to the
// menu built last. After another scene has loaded they must not be used until the menu is opened
// again.
class MainMenuTest : public FrontendTest {
 protected:
  // Build index 0 is the menu, with the next scene in build order after it.
  void SetUp() override {
    // The base creates the world that addScene needs, so it has to run first.
    FrontendTest::SetUp();
    addScene("MainMenu", [this](engine::Scene& s) { buildMenu(s); });
    addScene("Carousel");
    addScene("Gameplay");
    addScene("LoadingScene");
  }
  void buildMenu(engine::Scene& s) {
    // Read when the scene loads, not when it is registered, so a test can set withFeed any time
    // before openMenu.
    if (withFeed) feed = make(s, "MoreGames")->addComponent<game::JSON_D>();
    engine::GameObject* music = make(s, "BackgroundMusic");
    music->addComponent<game::bgMusic>();
    engine::GameObject* root = make(s, "Menu");
    menu = root->addComponent<MainMenu>();
    menu->backGorundMusic = music;
    menu->loadingScreen = make(s, "LoadingScreen");
    menu->loadingScreen->setActive(false);
    menu->exitDialogue = make(s, "ExitDialogue");
    menu->UIobjects = {make(s, "MainPanel")};
    menu->coinsText = makeText(s, "CoinsText");
    menu->coinsTextMain = makeText(s, "CoinsTextMain");
    menu->RewardedVideoObjects = {make(s, "FreeCoins")};
    menu->BonusUnlockStuff = make(s, "BonusUnlockStuff");
    for (int i = 0; i < 2; ++i) {
      engine::Button* b = makeButton(s, "Bonus" + std::to_string(i + 1));
      // Starts locked, so a button found open can only have been opened by the menu.
      b->interactable = false;
      make(s, "Text", &b->gameObject());
      make(s, "Lock", &b->gameObject());
      menu->BonusLevels.push_back(b);
    }
    engine::GameObject* loading = make(s, "LoadingPanel");
    bar = makeImage(s, "LoadingBar", loading);
    // Half full on purpose: a bar that shows a single step after the first frame must have been
    // reset to 0.
    bar->setFillAmount(0.5f);
    // Not on the panel itself: the bar keeps filling behind a hidden panel.
    first = make(s, "Loading")->addComponent<game::LoadingFirstScene>();
    first->loadingbar = bar;
    first->loadingPanel = loading;
    first->AdIconPanel = make(s, "AdIconPanel");
    first->AdIconPanel->setActive(false);
  }
  // The load is applied in the stepped frame, and the loading bar already takes its first step in
  // it. Tests that count bar steps therefore start from one.
  void openMenu() {
    engine().loadScene(0);
    step();
  }
  // Looks in the persistent scene too, since the music lives on there when the active scene
  // changes. Objects already marked for destruction are left out, as they can still be listed
  // until they are gone.
  int musicObjects() {
    int n = 0;
    for (engine::Scene* s : {&engine().activeScene(), &engine().persistentScene()})
      s->forEachNamed("BackgroundMusic", [&](engine::GameObject* g) {
        n += g->isDestroying() ? 0 : 1;
        return true;
      });
    return n;
  }
  bool withFeed = false;
  game::JSON_D* feed = nullptr;
  MainMenu* menu = nullptr;
  game::LoadingFirstScene* first = nullptr;
  engine::Image* bar = nullptr;
  // The test framework constructs members before SetUp, so the record also covers what the menu
  // asks for while opening. Tests interested only in a later action call clear() first.
  AdProbe ads;
};

// The amount is 1000 and the floor of 0 is applied after the sum: -300 with "+" gives 700, where
// clamping first would give 1000. An unknown sign adds nothing but still lifts a negative balance
// to 0.
TEST_F(MainMenuTest, CoinsAlterationNeverLeavesANegativeBalance) {
  struct Case {
    int before;
    const char* sign;
    int after;
  };
  const Case cases[] = {{500, "-", 0},  {1500, "-", 500}, {500, "+", 1500},
                        {500, "*", 500}, {-300, "", 0},   {-300, "+", 700}};
  openMenu();
  for (const Case& c : cases) {
    setPref(game::keys::cashPref, c.before);
    menu->CoinsAlteration(c.sign);
    EXPECT_EQ(pref(game::keys::cashPref), c.after) << c.before << " with \"" << c.sign << "\"";
  }
}

TEST_F(MainMenuTest, BonusLevelsOpenOnlyWhenTheFlagIsExactlyOne) {
  // -1 stands for a key that was never written. It has to come first, because the store keeps the
  // value set by an earlier round.
  for (int flag : {-1, 0, 2, 1}) {
    SCOPED_TRACE("bonus_unlock " + std::to_string(flag));
    if (flag >= 0) setPref(game::keys::bonusUnlock, flag);
    // Loading again builds a new menu, so each round's flag is read from the start.
    openMenu();
    step();
    const bool open = flag == 1;
    EXPECT_EQ(menu->BonusUnlockStuff->activeSelf(), !open);
    for (auto& b : menu->BonusLevels) {
      EXPECT_EQ(b->interactable, open);
      EXPECT_EQ(b->transform().find("Lock")->gameObject().activeSelf(), !open);
    }
  }
}

TEST_F(MainMenuTest, BonusPlaySkipsTheSelectionScreens) {
  openMenu();
  menu->PlayBonus(3);
  EXPECT_EQ(game::MissionSelection::MissionSelect, 1);
  EXPECT_EQ(game::LevelSelection::LevelSelect, 3);
  EXPECT_EQ(game::Constants::selectedLevel, 3);
  EXPECT_TRUE(menu->loadingScreen->activeSelf());
  // Every scene seen on the way is recorded, so even a short stop in "LoadingScene" would show up
  // in the count below.
  std::vector<std::string> seen;
  world->stepUntil([&] {
    seen.push_back(engine().activeScene().name());
    return seen.back() == "Gameplay";
  }, 1.0);
  EXPECT_EQ(seen.back(), "Gameplay");
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "LoadingScene"), 0);
}

// Index 1 is "Carousel" in this build list, so arriving there shows that Play goes by build order
// and not by a fixed scene name.
TEST_F(MainMenuTest, PlayLoadsTheNextSceneInBuildOrder) {
  openMenu();
  menu->btn_play();
  EXPECT_TRUE(MainMenu::isBackToMainMenu);
  EXPECT_TRUE(menu->loadingScreen->activeSelf());
  EXPECT_EQ(sceneAfterFrame(), "Carousel");
}

TEST_F(MainMenuTest, SecondVisitHidesTheLoadingPanelAndKeepsOneMusicObject) {
  openMenu();
  EXPECT_TRUE(first->loadingPanel->activeSelf());
  EXPECT_EQ(musicObjects(), 1);
  menu->btn_play();
  step(2);
  EXPECT_EQ(musicObjects(), 1) << "the music plays on through the other screens";

  // The builder makes a second "BackgroundMusic" beside the one that lived on. The count is taken
  // a frame after the first checks, once the surplus object has had time to go.
  engine().loadScene("MainMenu");
  step();
  EXPECT_FALSE(first->loadingPanel->activeSelf()) << "hidden from the first frame of the second visit";
  EXPECT_FLOAT_EQ(bar->fillAmount(), game::LoadingFirstScene::slowStep) << "the bar still fills behind it";
  step();
  EXPECT_EQ(musicObjects(), 1);
}

TEST_F(MainMenuTest, LoadingBarFillsSlowlyUntilTheFeedsAreReady) {
  openMenu();
  EXPECT_FLOAT_EQ(bar->fillAmount(), game::LoadingFirstScene::slowStep) << "reset to 0, then one step";
  step(1000);
  // The 1001 steps are these 1000 frames and the one in openMenu. The tolerance absorbs the
  // rounding of so many small float additions.
  EXPECT_NEAR(bar->fillAmount(), 1001 * game::LoadingFirstScene::slowStep, 1e-3);
  EXPECT_FALSE(first->AdIconPanel->activeSelf());
  // 2101 steps in all fill the bar, while 1001 did not, so slowStep must lie between about 1/2101
  // and 1/1001. A smaller step would leave the bar short here.
  step(1100);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
  EXPECT_TRUE(first->AdIconPanel->activeSelf());
  EXPECT_FALSE(first->loadingPanel->activeSelf());
}

TEST_F(MainMenuTest, LoadingBarFillsInFiftyFramesOnceBothFeedsAreReady) {
  withFeed = true;
  openMenu();
  // The builder never wires json_d, so this shows that the component found the feed by itself.
  // Otherwise the flag set below could belong to an object the bar does not read.
  ASSERT_EQ(first->json_d.get(), feed);
  step(10);
  EXPECT_NEAR(bar->fillAmount(), 11 * game::LoadingFirstScene::slowStep, 1e-4) << "one feed is not enough";
  feed->initialized = true;
  step(10);
  EXPECT_NEAR(bar->fillAmount(), 21 * game::LoadingFirstScene::slowStep, 1e-4) << "one feed is not enough";
  // A static flag, so it outlives the scene and relies on the fixture's reset to be off again for
  // the slow-fill test.
  game::JSON_Interstitials::initializedInterstitials = true;
  // The fast step is near 0.02. The 21 slow steps came to less than 0.021, so 48 fast ones reach
  // at most about 0.96 + 0.021 = 0.981, and two more pass 1.
  step(48);
  EXPECT_FALSE(first->AdIconPanel->activeSelf());
  step(2);
  EXPECT_TRUE(first->AdIconPanel->activeSelf());
  EXPECT_FALSE(first->loadingPanel->activeSelf());
}

TEST_F(MainMenuTest, CoinLabelsShowCashPref) {
  setPref(game::keys::cashPref, 1234);
  openMenu();
  step();
  EXPECT_EQ(menu->coinsText->text, "Your Coins : 1234");
  EXPECT_EQ(menu->coinsTextMain->text, "\t1234");
}

TEST_F(MainMenuTest, EveryBackKeyPressAsksForTheExitDialogThenTheExitAd) {
  openMenu();
  ads.clear();
  for (int press = 1; press <= 2; ++press) {
    input().tapKey(engine::kBackKey);
    step();
    // The record is not cleared between presses, so the second press must leave exactly two
    // entries: one request per press, with none skipped or doubled.
    EXPECT_EQ(ads.pluginCalls(), std::vector<std::string>(press, "showExitDialog"));
    // Round brackets matter here: they make press copies of placement 0, while braces would make a
    // list of the two numbers press and 0.
    EXPECT_EQ(ads.interstitials(), std::vector<int>(press, 0));
  }
}

TEST_F(MainMenuTest, RewardedVideoPaysWhileTheMenuIsUp) {
  setPref(game::keys::cashPref, 5);
  openMenu();
  ads.completeRewardedVideo();
  // The video pays 250 on top of the 5 already held.
  EXPECT_EQ(pref(game::keys::cashPref), 255);
  EXPECT_FALSE(menu->RewardedVideoObjects[0]->activeSelf());

  engine().loadScene("Carousel");
  // The old menu is only destroyed once this frame applies the load; a video finished before it
  // would still find a listener.
  step();
  ads.completeRewardedVideo();
  EXPECT_EQ(pref(game::keys::cashPref), 255) << "a menu that is gone no longer listens";
}

TEST_F(MainMenuTest, ExitDialogNoBringsTheMenuBack) {
  openMenu();
  // Hidden by hand so that btn_no has something to bring back; the builder leaves the exit
  // dialogue showing for the same check.
  menu->UIobjects[0]->setActive(false);
  menu->btn_no();
  EXPECT_FALSE(menu->exitDialogue->activeSelf());
  EXPECT_TRUE(menu->UIobjects[0]->activeSelf());
  menu->btn_yes();
  EXPECT_TRUE(engine().quitRequested());
}

TEST_F(MainMenuTest, MenuAsksForABannerTwice) {
  openMenu();
  EXPECT_EQ(ads.banners(), (std::vector<int>{0, 0}));
}

TEST_F(MainMenuTest, ExitAsksForTheExitScreenAndTheExitInterstitial) {
  openMenu();
  ads.clear();
  menu->Exit();
  EXPECT_EQ(ads.interstitials(), std::vector<int>{0}) << "requested even though the exit feed is not ready";
}

// ---------------------------------------------------------------- single-scene menu

class SingleSceneMenuTest : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    // open also loads the scene, so the builder has run and the pointers are set when SetUp
    // returns.
    open("levelSelection", [this](engine::Scene& s) {
      engine::GameObject* root = make(s, "Menus");
      click = root->addComponent<engine::AudioSource>();
      // The clip's name is what clicks() counts by in the audio recorder.
      click->clip = engine::AudioClip::silent("click", 0.05f);
      menu = root->addComponent<game::menus>();
      menu->btnClicked = click;
      menu->PackageName = "com.example.metro";
      menu->playBtn = makeButton(s, "PlayBtn");
      menu->privacyPolicyButton = make(s, "PrivacyPolicyButton");
      // The loop goes over the addresses of the menu's own fields, so each assignment wires the
      // menu itself. All the panels share one name, and tests must tell them apart by field.
      for (auto* panel : {&menu->playerSelection, &menu->missionSelection, &menu->mission1, &menu->mission2,
                          &menu->mission3, &menu->mission4, &menu->ExitDialogue}) {
        *panel = make(s, "Panel");
        (*panel)->setActive(false);
      }
    });
  }
  // A running total, so tests compare it with the value taken before the action.
  int clicks() { return engine().system<engine::AudioSystem>().recorder()->count("click"); }
  game::menus* menu = nullptr;
  engine::AudioSource* click = nullptr;
  AdProbe ads;
};

TEST_F(SingleSceneMenuTest, PanelButtonsRequestTheirAdsAndLogTheirLines) {
  struct Case {
    const char* operation;
    int placement;  // -1: none
    const char* logLine;  // error level; null: none
  };
  // Log lines are matched exactly as the menu writes them, spelling included. missionSelectionBack
  // asks for an ad without logging, so the ad and the line are separate expectations.
  const Case cases[] = {
      {"OnplayBtn", 2, "interstitial On Selecetion ID called"},
      {"onMission3", 2, "interstitial On Selecetion ID called"},
      {"playerSelectionBack", 0, "interstitial On Selecetion ID called"},
      {"missionSelectionBack", 0, nullptr},
      {"levelSelectionBack", 0, "interstitial On Selecetion ID called"},
      {"OnExitPressed", 0, "interstitial On Exit called"},
      {"OnExitNo", -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    // Both records start afresh for each case, but the panels stay as the previous case left them.
    ads.clear();
    log().clear();
    const int before = clicks();
    // Called by name through the operations table, so the strings in the cases are checked along
    // with the methods.
    ASSERT_TRUE(menu->operations().call(*menu, c.operation, {}));
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(ads.interstitials(), c.placement < 0 ? std::vector<int>{} : std::vector<int>{c.placement});
    if (c.logLine) EXPECT_TRUE(log().contains(engine::LogLevel::Error, c.logLine));
    else EXPECT_EQ(log().count(engine::LogLevel::Error), 0);
  }
}

// The calls build on one another: each is checked against the panels left by those before it, so
// they cannot be reordered freely.
TEST_F(SingleSceneMenuTest, PanelsReplaceOneAnother) {
  menu->OnplayBtn();
  EXPECT_FALSE(menu->playBtn->gameObject().activeSelf());
  EXPECT_FALSE(menu->privacyPolicyButton->activeSelf());
  EXPECT_TRUE(menu->playerSelection->activeSelf());
  menu->onMission2();
  EXPECT_TRUE(menu->mission2->activeSelf());
  menu->levelSelectionBack();
  EXPECT_TRUE(menu->missionSelection->activeSelf());
  // Only mission2 was opened, but going back has to leave all four level panels hidden, whichever
  // one was showing.
  for (auto* panel : {&menu->mission1, &menu->mission2, &menu->mission3, &menu->mission4})
    EXPECT_FALSE((*panel)->activeSelf());
  menu->missionSelectionBack();
  EXPECT_FALSE(menu->missionSelection->activeSelf());
  EXPECT_TRUE(menu->playerSelection->activeSelf());
  menu->playerSelectionBack();
  EXPECT_FALSE(menu->playerSelection->activeSelf());
  EXPECT_TRUE(menu->playBtn->gameObject().activeSelf());
  EXPECT_TRUE(menu->privacyPolicyButton->activeSelf());
  menu->OnExitPressed();
  EXPECT_TRUE(menu->ExitDialogue->activeSelf());
  menu->OnExitNo();
  EXPECT_FALSE(menu->ExitDialogue->activeSelf());
  menu->OnExitYes();
  EXPECT_TRUE(engine().quitRequested());
}

TEST_F(SingleSceneMenuTest, StorePagesOpenWithTheirQueryEncoded) {
  // Set after the scene has opened, so the addresses have to be put together when the button is
  // pressed.
  engine::Settings::set("storeHost", "https://store.example");
  engine::Settings::set("developerName", "Metro Games & Co");
  const int before = clicks();
  menu->OnRateUsPressed();
  EXPECT_EQ(clicks(), before) << "rating makes no click";
  menu->more_apps();
  // A raw "&" in the developer name would end the id parameter after "Metro Games ", so it must
  // arrive as %26 and each space as %20.
  EXPECT_EQ(ads.openedAddresses(),
            (std::vector<std::string>{"https://store.example/store/apps/details?id=com.example.metro",
                                      "https://store.example/store/apps/developer?id=Metro%20Games%20%26%20Co"}));
}

TEST_F(FrontendTest, MusicObjectOutsideTheMainMenuRemovesItself) {
  // Takes build index 0, the main menu's place in the other tests, so that "Other" comes second
  // and cannot pass for the main menu by its position.
  addScene("Menu");
  open("Other", [](engine::Scene& s) { make(s, "BackgroundMusic")->addComponent<game::bgMusic>(); });
  step();
  EXPECT_EQ(engine::GameObject::find("BackgroundMusic"), nullptr);
}

TEST_F(FrontendTest, LoadingSceneLoadsGameplayOnItsOwn) {
  // The target has to be in the build list before the loader asks for it.
  addScene("Gameplay");
  open("LoadingScene", [](engine::Scene& s) { make(s, "Loader")->addComponent<game::loadingScene>(); });
  EXPECT_TRUE(world->stepUntil([&] { return engine().activeScene().name() == "Gameplay"; }, 1.0));
}

TEST_F(FrontendTest, SingleSceneMenuCanEraseTheStoreAndShowsCash) {
  // Made before the scene opens, so the banner and interstitial requested on opening are in its
  // record.
  AdProbe ads;
  setPref(game::keys::cash, 70);
  setPref(game::keys::levelOpen, 9);
  game::menus* menu = nullptr;
  open("levelSelection", [&](engine::Scene& s) {
    menu = make(s, "Menus")->addComponent<game::menus>();
    // Set in the builder, before the menu wakes, so the store is erased during opening.
    menu->clearPrefs = true;
    menu->Wallet = makeText(s, "Wallet");
    menu->playerSelectionWallet = makeText(s, "PlayerWallet");
  });
  EXPECT_FALSE(engine::Prefs::hasKey(game::keys::levelOpen));
  EXPECT_EQ(ads.banners(), std::vector<int>{0});
  EXPECT_EQ(ads.interstitials(), std::vector<int>{1});
  // Written after the erase, so the labels must follow the store while the menu is up. This menu
  // shows keys::cash, whereas MainMenu shows keys::cashPref.
  setPref(game::keys::cash, 42);
  step();
  EXPECT_EQ(menu->Wallet->text, "Cash: $42");
  EXPECT_EQ(menu->playerSelectionWallet->text, "Cash: $42");
}

}  // namespace
}  // namespace frontend_test
