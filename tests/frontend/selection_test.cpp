// The mission and level screens of both layouts: unlocks, repairs of the stored counters, and
// the choice handed to the level.
#include "engine/audio/audio.hpp"
#include "frontend/level_info.hpp"
#include "frontend/level_selection.hpp"
#include "frontend/menus.hpp"
#include "frontend/mission_info.hpp"
#include "frontend/mission_selection.hpp"
#include "state/constants.hpp"
#include "state/game_data.hpp"
#include "tests/frontend/ad_probe.hpp"
#include "tests/frontend/frontend_fixture.hpp"

namespace frontend_test {
namespace {

using game::LevelSelection;
using game::MissionSelection;

// A button with the lock overlays the screens expect: child 0 a label, 1 the lock, 2 a marker.
engine::Button* lockedButton(engine::Scene& s, const std::string& name) {
  engine::Button* b = FrontendTest::makeButton(s, name);
  // Closed at first, so a button found open was opened by the screen under test.
  b->interactable = false;
  // The helpers below find these children by index, so the order of the three calls matters.
  FrontendTest::makeText(s, "Text", &b->gameObject());
  FrontendTest::make(s, "Lock", &b->gameObject());
  FrontendTest::make(s, "LockMark", &b->gameObject());
  return b;
}

// True only when the button is disabled and its lock shows. With just one of the two it counts as
// not locked.
bool locked(engine::Button* b) {
  return !b->interactable && b->transform().getChild(1)->gameObject().activeSelf();
}

// Fixture for the level screen with five buttons. The stored LevelOpen and the chosen mission must
// be set before openLevels(), which reads and repairs them. Each call builds a new screen and
// replaces the pointer, so nothing taken from the old one may be used afterwards.
class LevelScreenTest : public FrontendTest {
 protected:
  void openLevels() {
    // The scene a chosen level leads to. Tests that open the screen repeatedly also use it to
    // leave between rounds.
    addScene("LoadingScene");
    open("LevelSelection", [this](engine::Scene& s) {
      screen = make(s, "Levels")->addComponent<LevelSelection>();
      // Index k - 1 holds level k in both lists. The null briefing keeps them in step, so
      // openButtons() can use one index for both.
      for (int k = 1; k <= 5; ++k) {
        screen->levelsContent.push_back(lockedButton(s, "Level" + std::to_string(k)));
        // Not every level has a briefing: level 2 has none.
        screen->briefings.push_back(k == 2 ? nullptr : make(s, "Briefing" + std::to_string(k)));
      }
      screen->loading = make(s, "Loading");
      screen->loading->setActive(false);
      screen->unlockLevelBtn = make(s, "UnlockLevel");
      screen->watchVideoPanel = make(s, "WatchVideoPanel");
    });
  }
  // Counts the open buttons and checks each one's overlays and briefing on the way. The checks do
  // not stop the count, so one mismatch still leaves a full total.
  int openButtons() const {
    int n = 0;
    for (size_t i = 0; i < screen->levelsContent.size(); ++i) {
      const auto& b = screen->levelsContent[i];
      // Either overlay counts as a lock: an open button must have both hidden, a closed one at
      // least one showing.
      const bool lockShown = b->transform().getChild(1)->gameObject().activeSelf() ||
                             b->transform().getChild(2)->gameObject().activeSelf();
      EXPECT_EQ(b->interactable, !lockShown) << b->name() << ": its locks must match its state";
      if (const engine::GameObject* briefing = screen->briefings[i].get()) {
        EXPECT_EQ(briefing->activeSelf(), b->interactable) << b->name() << ": its BRIEFING shows only while it is open";
      }
      n += b->interactable ? 1 : 0;
    }
    return n;
  }
  LevelSelection* screen = nullptr;
  AdProbe ads;
};

TEST_F(LevelScreenTest, OpenLevelsPerMissionFollowLevelOpen) {
  struct Case {
    int levelOpen, mission, openLevels;
    bool unlockOffer;
  };
  // Each mission has five levels and LevelOpen counts across all of them. With 7, mission 1 is
  // fully open, mission 2 has 7 - 5 = 2 and mission 3 has none. In mission 4, 25 - 15 = 10 is held
  // to the five buttons. The unlock offer shows while the mission still has a closed level.
  const Case cases[] = {
      {7, 1, 5, false}, {7, 2, 2, true}, {7, 3, 0, true},
      {1, 1, 1, true},  {20, 4, 5, false}, {25, 4, 5, false},
      {1, 0, 1, true},  // no mission chosen: the first, as the screen's title says
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("LevelOpen " + std::to_string(c.levelOpen) + ", mission " + std::to_string(c.mission));
    setPref(game::keys::levelOpen, c.levelOpen);
    MissionSelection::MissionSelect = c.mission;
    openLevels();
    step();
    EXPECT_EQ(openButtons(), c.openLevels);
    EXPECT_EQ(screen->unlockLevelBtn->activeSelf(), c.unlockOffer);
    // Leaves the screen, so the next case opens it afresh with its own stored values.
    engine().loadScene("LoadingScene");
    step();
  }
}

TEST_F(LevelScreenTest, StoredLevelOpenIsRepairedWhenTheScreenOpens) {
  // The allowed range is 1 to 25: lower values rise to 1, higher ones drop to 25, and both ends
  // stay as they are.
  const std::pair<int, int> cases[] = {{0, 1}, {-4, 1}, {1, 1}, {24, 24}, {25, 25}, {30, 25}};
  for (auto [stored, repaired] : cases) {
    SCOPED_TRACE("stored " + std::to_string(stored));
    setPref(game::keys::levelOpen, stored);
    openLevels();
    // Checked without a step, since the repair belongs to opening the screen. The stored value and
    // the screen's own copy must agree.
    EXPECT_EQ(pref(game::keys::levelOpen), repaired);
    EXPECT_EQ(screen->levelOpen, repaired);
    engine().loadScene("LoadingScene");
    step();
  }
  // The log names the value as it was stored, 30, and not the repaired 25.
  EXPECT_TRUE(log().contains("Open LevelOpen Level: 30"));
}

TEST_F(LevelScreenTest, LevelThreeIsTheGlobalLevelOfTheShownMission) {
  struct Case {
    int mission, levelOpen, level;
  };
  // Mission 2's third level is level 8; with no mission chosen the screen is the first mission's.
  const Case cases[] = {{2, 10, 8}, {0, 3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mission " + std::to_string(c.mission));
    MissionSelection::MissionSelect = c.mission;
    setPref(game::keys::levelOpen, c.levelOpen);
    // Each round must log its own level, not pass on a line left by the one before.
    log().clear();
    openLevels();
    step();
    // With LevelOpen 10 the second mission has all five levels open; with 3 the first mission has
    // just enough for its third.
    ASSERT_TRUE(screen->levelsContent[2]->interactable);
    // The number comes from the button's name and the mission adds the levels before it: 3 + 5 = 8
    // for mission 2.
    screen->OnBtnLevel("Level3");
    EXPECT_EQ(LevelSelection::LevelSelect, c.level);
    EXPECT_EQ(game::Constants::selectedLevel, c.level);
    EXPECT_TRUE(screen->loading->activeSelf());
    EXPECT_EQ(ads.interstitials().back(), 5);
    EXPECT_TRUE(log().contains("Level Slected" + std::to_string(c.level)));
    // The load takes effect with the next frame and ends this screen, so this check has to come
    // after those that use the screen.
    EXPECT_EQ(sceneAfterFrame(), "LoadingScene");
  }
}

TEST_F(LevelScreenTest, AButtonNameWithoutANumberLoadsNothing) {
  MissionSelection::MissionSelect = 1;
  openLevels();
  // Among these are a name with letters where the number belongs, one that stops after the word,
  // one shorter than the word, and one with a letter after the digit. A number has to fill the
  // whole rest of the name.
  for (const char* name : {"LevelX", "Level", "Lev", "Level3b", ""}) {
    SCOPED_TRACE(name);
    // Makes the count of one error below hold for each name by itself.
    log().clear();
    screen->OnBtnLevel(name);
    EXPECT_EQ(LevelSelection::LevelSelect, 0);
    EXPECT_TRUE(ads.interstitials().empty());
    EXPECT_EQ(log().count(engine::LogLevel::Error), 1);
    EXPECT_EQ(sceneAfterFrame(), "LevelSelection");
  }
  EXPECT_TRUE(screen->loading->activeSelf()) << "the overlay was shown before the name was read";
}

TEST_F(LevelScreenTest, ARewardedVideoOpensOneMoreLevelFromTheNextVisit) {
  MissionSelection::MissionSelect = 2;
  // Four of mission 2's five levels are open, since 9 - 5 = 4. One more completes the mission,
  // which leaves the unlock offer nothing to open.
  setPref(game::keys::levelOpen, 9);
  openLevels();
  step();
  EXPECT_EQ(openButtons(), 4);
  ads.completeRewardedVideo();
  EXPECT_EQ(pref(game::keys::levelOpen), 10);
  EXPECT_FALSE(screen->watchVideoPanel->activeSelf());
  step();
  EXPECT_FALSE(screen->unlockLevelBtn->activeSelf()) << "the offer follows the stored value at once";
  EXPECT_EQ(openButtons(), 4) << "the buttons follow the value read when the screen opened";
}

// ---------------------------------------------------------------- mission screen

class MissionScreenTest : public FrontendTest {
 protected:
  // Builds the mission screen with four locked missions. Counters and coins may be stored before
  // the call; a coin change made later is picked up on the next step.
  void openMissions() {
    addScene("LevelSelection");
    open("Missions", [this](engine::Scene& s) {
      engine::GameObject* root = make(s, "Missions");
      // Added before the screen component, so the object already has its audio source when the
      // screen starts.
      root->addComponent<engine::AudioSource>();
      screen = root->addComponent<MissionSelection>();
      screen->buttonSound = engine::AudioClip::silent("click", 0.1f);
      for (int m = 1; m <= 4; ++m) screen->levelsContent.push_back(lockedButton(s, "Mission" + std::to_string(m)));
      screen->loading = make(s, "Loading");
      screen->loading->setActive(false);
      screen->bg = make(s, "Background");
      screen->scroll = make(s, "Scroll");
      screen->btns = make(s, "Buttons");
      screen->coinsText = makeText(s, "CoinsText");
      screen->unLockLevelMainBtn = makeButton(s, "UnlockAll");
      screen->unLockLevelPanelBtn = makeButton(s, "Confirm");
      screen->RewardedVideoObjects = {make(s, "FreeCoins")};
      // The unlock test stores 999 and then 1000 coins to stand on both sides of this price.
      screen->unlockLevelsPrice = 1000;
    });
  }
  MissionSelection* screen = nullptr;
  AdProbe ads;
};

TEST_F(MissionScreenTest, StoredMissionOpenIsRepairedAndOpensThatManyMissions) {
  // The allowed range is 1 to 4, the number of missions.
  const std::pair<int, int> cases[] = {{0, 1}, {-2, 1}, {2, 2}, {4, 4}, {5, 4}, {9, 4}};
  for (auto [stored, repaired] : cases) {
    SCOPED_TRACE("stored " + std::to_string(stored));
    setPref(game::keys::missionOpen, stored);
    // The check below wants exactly one ad per opening, so the earlier rounds' ads must be gone.
    ads.clear();
    openMissions();
    EXPECT_EQ(ads.interstitials(), std::vector<int>{1});
    EXPECT_EQ(pref(game::keys::missionOpen), repaired);
    step();
    // The index starts at 0: a repaired value of 2 leaves indexes 0 and 1 open and locks 2 and 3.
    for (int m = 0; m < 4; ++m) EXPECT_EQ(locked(screen->levelsContent[m].get()), m >= repaired) << "mission " << m + 1;
    engine().loadScene("LevelSelection");
    step();
  }
}

TEST_F(MissionScreenTest, ChoosingAMissionSelectsItAndLoadsTheLevelScreen) {
  openMissions();
  screen->ChangeScene("Mission3");
  EXPECT_EQ(MissionSelection::MissionSelect, 3);
  EXPECT_EQ(game::Constants::selectedMission, 3);
  // The overlay must replace the rest of the screen at once, while the old scene is still up for a
  // frame.
  EXPECT_TRUE(screen->loading->activeSelf());
  EXPECT_FALSE(screen->bg->activeSelf());
  EXPECT_FALSE(screen->scroll->activeSelf());
  EXPECT_FALSE(screen->btns->activeSelf());
  EXPECT_EQ(sceneAfterFrame(), "LevelSelection");
}

TEST_F(MissionScreenTest, AMissionNameWithoutANumberLoadsNothing) {
  openMissions();
  // The number is spelled out, so there are no digits to read. The choice stays at 0 and the error
  // quotes the name.
  screen->ChangeScene("MissionFour");
  EXPECT_EQ(MissionSelection::MissionSelect, 0);
  EXPECT_TRUE(log().contains(engine::LogLevel::Error, "MissionFour"));
  EXPECT_EQ(sceneAfterFrame(), "Missions");
}

TEST_F(MissionScreenTest, UnlockingEverythingCostsThePriceAndHidesTheOfferNextFrame) {
  setPref(game::keys::cashPref, 999);
  openMissions();
  step();
  EXPECT_FALSE(screen->unLockLevelPanelBtn->interactable);
  // The coins change while the screen is open, so the button and the text can only be right if the
  // screen reads the stored amount again.
  setPref(game::keys::cashPref, 1000);
  step();
  EXPECT_TRUE(screen->unLockLevelPanelBtn->interactable);
  EXPECT_EQ(screen->coinsText->text, "Your Coins : 1000");

  screen->UnlockLevels();
  EXPECT_EQ(pref(game::keys::missionOpen), 4);
  // Four missions of five levels make 20, which is below the 25 that the level screen accepts.
  EXPECT_EQ(pref(game::keys::levelOpen), 20);
  EXPECT_EQ(pref(game::keys::cashPref), 0);
  // Paying stores the new counters but leaves the offer in place until the next frame compares
  // them again.
  EXPECT_TRUE(screen->unLockLevelMainBtn->gameObject().activeSelf());
  step();
  EXPECT_FALSE(screen->unLockLevelMainBtn->gameObject().activeSelf());
  EXPECT_TRUE(locked(screen->levelsContent[1].get())) << "new missions open when the screen is next entered";
}

TEST_F(MissionScreenTest, FreeCoinsVideoPaysAndHidesTheOffer) {
  setPref(game::keys::cashPref, 10);
  openMissions();
  ads.completeRewardedVideo();
  // The video pays 250 on top of the 10 already there.
  EXPECT_EQ(pref(game::keys::cashPref), 260);
  EXPECT_FALSE(screen->RewardedVideoObjects[0]->activeSelf());
}

// ---------------------------------------------------------------- single-scene layout

TEST_F(FrontendTest, SingleSceneButtonsOpenByTheStoredCountsAndALevelStartsTheLoad) {
  std::vector<engine::Button*> missionButtons, levelButtons;
  game::levelInfo* third = nullptr;
  // Stored before the scene opens, because the two initializers take their counts from here.
  setPref(game::keys::currentMission, 2);
  setPref(game::keys::currentLevel, 3);
  addScene("LoadingScene");
  open("Single", [&](engine::Scene& s) {
    make(s, "Menus")->addComponent<game::menus>();
    auto* missions = make(s, "Missions")->addComponent<game::missionInitializer>();
    auto* levels = make(s, "Levels")->addComponent<game::levelInitializer>();
    for (int i = 1; i <= 4; ++i) {
      engine::Button* b = makeButton(s, "Mission" + std::to_string(i));
      // As in the other layout, the buttons start closed, so the initializers have to open them.
      b->interactable = false;
      auto* info = b->gameObject().addComponent<game::missionInfo>();
      info->missionNum = i;
      missions->missions.push_back(info);
      missionButtons.push_back(b);
    }
    for (int i = 1; i <= 5; ++i) {
      engine::Button* b = makeButton(s, "Level" + std::to_string(i));
      b->interactable = false;
      auto* info = b->gameObject().addComponent<game::levelInfo>();
      // These are the second mission's levels, 6 to 10, numbered across the whole game.
      info->levelNumb = 5 + i;
      levels->levels.push_back(info);
      levelButtons.push_back(b);
      if (i == 3) third = info;
    }
  });
  step();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(missionButtons[i]->interactable, i < 2);
  // The stored level counts within the mission: 3 opens the first three buttons, levels 6 to 8.
  // Read as a number across the whole game, it would open none of them.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(levelButtons[i]->interactable, i < 3);

  // The third button carries level 5 + 3 = 8, and that number is handed on unchanged.
  third->StartGame();
  EXPECT_EQ(game::Constants::selectedLevel, 8);
  EXPECT_EQ(LevelSelection::LevelSelect, 8) << "the level setup reads the choice from here";
  EXPECT_EQ(MissionSelection::MissionSelect, 2);
  // This layout may take several frames to reach the loading scene, so the test waits up to a
  // second and does not look after a single frame.
  EXPECT_TRUE(world->stepUntil([&] { return engine().activeScene().name() == "LoadingScene"; }, 1.0));
}

}  // namespace
}  // namespace frontend_test
