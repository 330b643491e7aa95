/*
 * Plays the real level scene frame by frame and checks what the HUD, the spawner and the saved
 * values come to. A typical test loads a level, runs 10.5 seconds to get past the opening and its
 * count-down, calls a HUD handler or taps a key, then reads back panels, texts, preferences and
 * the recorded ad calls. Handlers are called directly, so some effects show at once and others
 * need a further step. Preferences, ad calls and the selection are static, so cases that share a
 * world set or clear what they depend on.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.hpp"
#include "engine/animation/animator_controller.hpp"
#include "engine/core/resources.hpp"
#include "engine/fx/screen_fader.hpp"
#include "engine/vehicle/car_controller.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/ad_mediation.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "state/game_data.hpp"
#include "tests/level/gameplay_fixture.hpp"
#include "tests/support/screen_layout.hpp"

namespace game::testing {
namespace {

using engine::AdMediation;
using engine::Prefs;

// Counts the requests recorded since the last clearCalls(), so a repeated request shows up as 2.
// The failed and completed panels use placement 2, the pause and time-up panels placement 3.
int interstitials(int placement) {
  int n = 0;
  for (const auto& c : AdMediation::calls()) n += c.operation == "showInterstitial" && c.argument == placement;
  return n;
}
// The lookup sees active objects only, so a camera whose object is hidden or absent counts as off,
// the same as one that is disabled.
bool cameraOn(const char* name) {
  auto* g = engine::GameObject::find(name);
  auto* c = g ? g->getComponent<engine::Camera>() : nullptr;
  return c && c->enabled();
}

// The framework builds a new fixture for each test, so a test starts with a fresh world. Cases
// looped over inside one test share that world and reload the scene instead.
class HudTest : public ::testing::Test {
 protected:
  GameplayLevel g;
};

TEST_F(HudTest, OpeningTimeline) {
  g.load(1);
  auto* body = g.car->getComponent<engine::Rigidbody>();
  auto* fader = g.hud->imgFader->getComponent<engine::ScreenFader>();
  auto* pedals = g.hud->CarKitCanvas->getComponent<engine::Canvas>();
  engine::GameObject* outline = engine::GameObject::find("CountdownOutline");
  ASSERT_TRUE(outline);
  struct Step {
    double at;
    bool details, fading, pedalsOn, frozen;
    const char* countdown;
  };
  // Samples lie a tenth of a second on either side of the changes at 3 and 6 seconds and just
  // after each count, so a frame of rounding cannot move one across a change. The car stays frozen
  // through "GO!" and is released only when the text goes.
  const Step steps[] = {
      {2.9, true, false, false, true, ""},   {3.1, false, true, false, true, ""},
      {5.9, false, true, false, true, ""},   {6.1, false, false, true, true, "3"},
      {7.1, false, false, true, true, "2"},  {8.1, false, false, true, true, "1"},
      {9.1, false, false, true, true, "GO!"}, {10.1, false, false, true, false, ""},
  };
  double now = 1.0 / 60;  // the load frame
  for (const auto& s : steps) {
    // Steps just the gap since the previous sample. The load has already used one frame, so the
    // first gap is 2.9 s less 1/60 s, or 173 frames, and the total comes to 174 frames, exactly
    // 2.9 s.
    g.seconds(s.at - now);
    now = s.at;
    EXPECT_EQ(g.showing(g.hud->missionDetails), s.details) << s.at;
    EXPECT_EQ(cameraOn("MissionDetailsCamera"), s.details) << s.at;
    EXPECT_EQ(fader->enabled(), s.fading) << s.at;
    EXPECT_EQ(pedals->enabled(), s.pedalsOn) << s.at;
    EXPECT_EQ(body->constraints == engine::RigidbodyConstraints::FreezeAll, s.frozen) << s.at;
    EXPECT_EQ(g.hud->countdown->text, s.countdown) << s.at;
    // Its dark outline says the same.
    for (auto* copy : outline->getComponentsInChildren<engine::Text>()) EXPECT_EQ(copy->text, s.countdown) << s.at;
  }
  EXPECT_TRUE(cameraOn("Main Camera"));
  EXPECT_FALSE(g.showing(&g.hud->countdown->gameObject()));
}

// The count stands at "3" from about 6 to 7 seconds. Five paused seconds must not use any of that
// up: 6.5 s before the pause and 0.6 s after it make 7.1 s of play, where "2" is due.
TEST_F(HudTest, PauseHoldsTheCountDown) {
  g.load(1);
  g.seconds(6.5);
  EXPECT_EQ(g.hud->countdown->text, "3");
  g.hud->PauseGame();
  EXPECT_TRUE(g.showing(g.hud->pauseScreen));
  EXPECT_EQ(interstitials(3), 1);
  EXPECT_TRUE(AdMediation::bannerShowing());
  g.seconds(5);
  EXPECT_EQ(g.hud->countdown->text, "3");
  g.hud->ResumeGame();
  EXPECT_FALSE(AdMediation::bannerShowing());
  g.seconds(0.6);
  EXPECT_EQ(g.hud->countdown->text, "2");
}

// Esc is the phone's back key: in play it pauses and on the pause panel it resumes; a vehicle
// panel goes back to play; the outcome panels keep to their own buttons.
TEST_F(HudTest, TheBackKeyPausesAndResumes) {
  g.load(1);
  g.seconds(10.5);
  auto& input = g.world.engine().system<engine::InputSystem>();
  // The tap is queued first and the step then runs the frame that reads it. Frames still run at
  // time scale 0, which is how the second tap can end the pause.
  auto back = [&] {
    input.tapKey(engine::KeyCode::Escape);
    g.world.step();
  };
  back();
  EXPECT_TRUE(g.showing(g.hud->pauseScreen));
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_EQ(interstitials(3), 1) << "as the pause button does";
  // The pause panel is modal: only its own buttons take keys (and show them).
  auto reachableButtons = [] {
    std::vector<std::string> names;
    // Takes the widgets in the order the canvas gives them and keeps the buttons, so the
    // comparisons below check both which buttons keys can reach and their order.
    for (engine::Widget* w : engine::Canvas::keyReachableWidgets())
      if (dynamic_cast<engine::Button*>(w)) names.push_back(w->gameObject().name());
    return names;
  };
  EXPECT_EQ(reachableButtons(), (std::vector<std::string>{"ResumeBtn", "MenuBtn"}));
  back();
  EXPECT_FALSE(g.showing(g.hud->pauseScreen));
  EXPECT_EQ(engine::Time::timeScale(), 1);

  g.hud->CarTwoPressed();
  g.world.step();
  EXPECT_EQ(reachableButtons(), std::vector<std::string>{"BackBtn"});
  back();
  EXPECT_FALSE(g.showing(g.hud->panelcar2));
  EXPECT_FALSE(g.showing(g.hud->pauseScreen)) << "back to play, not on to the pause";
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

// Each outcome gets its own world, since a level already completed or failed would change how the
// next panel behaves. The panels are opened through member pointers, so one loop covers the three
// of them.
TEST(HudBackKey, LeavesTheOutcomePanelsToTheirOwnButtons) {
  struct Outcome {
    const char* what;
    void (hudscript::*show)();
  };
  for (const Outcome o : {Outcome{"failed", &hudscript::DisplayLevelFailed}, Outcome{"time up", &hudscript::TimeUpFailed},
                          Outcome{"complete", &hudscript::DisplayLevelComplete}}) {
    GameplayLevel g;
    g.load(2);
    g.seconds(10.5);
    (g.hud->*o.show)();
    g.world.engine().system<engine::InputSystem>().tapKey(engine::KeyCode::Escape);
    g.world.step();
    EXPECT_FALSE(g.showing(g.hud->pauseScreen)) << o.what;
  }
}

TEST_F(HudTest, CompletionPaysAndPicksTheMotivation) {
  struct Case {
    int cashBefore;
    int level;
    int cashAfter;
    const char* motivation;  // "" = left as it was
    int levelOpen, missionOpen;
  };
  // Each win pays 50, so 120 becomes 170. Winning level 3 opens level 4 and no mission; level 10
  // is the last of mission 2, so it opens level 11 and mission 3. In the last row the balance is
  // 20 short of the int limit and 50 is added, which would overflow by 30.
  const Case cases[] = {
      {120, 3, 170, "", 4, 0},
      {0, 1, 50, "you are better than 20%", 2, 0},
      {360, 10, 410, "you are better than 80%", 11, 3},
      // A balance at the limit stays there instead of wrapping round to a negative one.
      {2147483647 - 20, 4, 2147483647, "you are better than 80%", 5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    // The world is shared by the cases, so the level and mission opened by one would still be
    // stored for the next. The wipe has to come before the cash is set, or it would erase that
    // too.
    Prefs::deleteAll();
    Prefs::setInt("cash", c.cashBefore);
    AdMediation::clearCalls();
    g.load(c.level);
    g.hud->DisplayLevelComplete();
    EXPECT_EQ(g.hud->ScoreText->text, "Score Earned: 50");
    EXPECT_EQ(Prefs::getInt("cash"), c.cashAfter);
    EXPECT_EQ(g.hud->motivationText->text, c.motivation);
    EXPECT_EQ(Prefs::getInt("LevelOpen"), c.levelOpen);
    EXPECT_EQ(Prefs::getInt("MissionOpen"), c.missionOpen);
    EXPECT_TRUE(g.showing(g.hud->levelComplete));
    EXPECT_FALSE(g.showing(g.hud->gameScreen));
    EXPECT_EQ(interstitials(2), 1);
    // The wallet text is read after a frame has run, unlike the score and the saved cash, which
    // are checked straight after the call.
    g.world.step();
    EXPECT_EQ(g.hud->CashWallet[0]->text, "Total Score: " + std::to_string(c.cashAfter));
  }
}

TEST_F(HudTest, OutcomeFlags) {
  g.load(2);
  // Fail, revive by video, fail again: the panel and the interstitial come back.
  g.hud->DisplayLevelFailed();
  EXPECT_TRUE(g.showing(g.hud->levelFailed));
  EXPECT_FALSE(g.showing(g.hud->gameScreen));
  // A second failure without a revive in between is ignored, so the count stays at 1.
  g.hud->DisplayLevelFailed();
  EXPECT_EQ(interstitials(2), 1);
  // Health is emptied first so that the 10 checked below can only have come from the revive.
  g.race->currentHealth = 0;
  AdMediation::finishPanel();  // the player closes the interstitial, then asks for a video
  // Asking for the video revives nothing yet; the panel has to be finished before the reward takes
  // effect. The revive also rearms the failure, which is why the next one shows its panel and
  // brings the second interstitial.
  g.hud->showRewardedVideo();
  AdMediation::finishPanel();
  EXPECT_FALSE(g.showing(g.hud->levelFailed));
  EXPECT_TRUE(g.showing(g.hud->gameScreen));
  EXPECT_EQ(g.race->currentHealth, 10);
  g.hud->DisplayLevelFailed();
  EXPECT_TRUE(g.showing(g.hud->levelFailed));
  EXPECT_EQ(interstitials(2), 2);

  // Completion after a failure completes, and the failed panel stays.
  g.hud->DisplayLevelComplete();
  EXPECT_TRUE(g.showing(g.hud->levelComplete));
  EXPECT_TRUE(g.showing(g.hud->levelFailed));
  // Nothing fails a completed level.
  g.hud->RestartGameAfterRewarded();
  // The restart above has taken down the failed panel that the completion left up, so a panel
  // showing after these two calls would have been opened by them.
  g.hud->DisplayLevelFailed();
  g.hud->TimeUpFailed();
  EXPECT_FALSE(g.showing(g.hud->levelFailed));
  EXPECT_FALSE(g.showing(g.hud->timesUp));
}

// Unlike a failure, running out of time is final: the restart after a video leaves timeupOnce set,
// so the second call returns without asking for another interstitial.
TEST_F(HudTest, TimeUpIsShownOnceAndNotRevived) {
  g.load(2);
  g.hud->TimeUpFailed();
  EXPECT_TRUE(g.showing(g.hud->timesUp));
  EXPECT_EQ(interstitials(3), 1);
  g.hud->RestartGameAfterRewarded();
  g.hud->TimeUpFailed();
  EXPECT_EQ(interstitials(3), 1);
  EXPECT_TRUE(g.hud->timeupOnce);
}

// A level's clock starts at "GO!" and runs out whether or not the sound is on; a level decided
// in time stops it; a level without one never runs out.
TEST_F(HudTest, TheLevelClock) {
  struct Case {
    const char* what;
    float limit;
    int sound;
    bool completeFirst, timesUp;
  };
  const Case cases[] = {
      {"runs out", 20, 1, false, true},
      {"runs out muted", 20, 0, false, true},
      {"stopped by completion", 20, 1, true, false},
      {"no clock", 0, 1, false, false},
  };
  for (const Case& c : cases) {
    // Edits a copy of level 1's record and registers it under the same name. This has to happen
    // before the load, which reads the record; each case writes its own limit over the previous
    // one.
    auto record = *engine::Resources::loadJson(levelDetails::resourceName(1));
    record["timeLimit"] = c.limit;
    engine::Resources::registerJson(levelDetails::resourceName(1), record);
    gameData::SetSoundStatus(c.sound);
    g.load(1);
    g.seconds(10.5);  // the opening and its count-down
    EXPECT_EQ(g.showing(&g.hud->timeText->gameObject()), c.limit > 0) << c.what;
    if (c.limit > 0) {
      EXPECT_EQ(g.hud->timeText->text, "TIME " + std::to_string(int(c.limit))) << c.what;
    }
    g.seconds(c.limit / 2);
    if (c.completeFirst) g.hud->DisplayLevelComplete();
    // The two waits add up to the limit plus 2.5 s. With a limit of 20 that is 10 s, the optional
    // win, then 12.5 s, well past the end of a clock that was still running. With no limit it is
    // just 2.5 s of play.
    g.seconds(c.limit / 2 + 2.5);
    EXPECT_EQ(g.showing(g.hud->timesUp), c.timesUp) << c.what;
    EXPECT_EQ(g.hud->timeupOnce, c.timesUp) << c.what;
    if (c.completeFirst) {
      // The win comes halfway, so about 10 of the 20 seconds must be left even after the second
      // wait.
      EXPECT_NEAR(g.hud->remTime, c.limit / 2, 1) << "the clock ran on after the level was won";
    }
  }
}

// The top of the screen in a flight against the clock, the fullest it gets: the health, time and
// flight bars and every word there each have room of their own.
std::string at(engine::Widget* w) {
  // Position and size are cut to whole pixels, so a box at 12.7, 8.2 reads as 12,8. This is for
  // failure messages only; the overlap check uses the exact rectangles.
  const engine::Rect r = w->screenRect();
  return std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.width)) + "x" +
         std::to_string(int(r.height));
}

TEST_F(HudTest, TheTopBarsAndTheirWordsKeepApartInAFlightAgainstTheClock) {
  g.load(6);
  g.seconds(10.5);
  g.hud->OnFlyBtnPressed();
  g.world.step();
  std::vector<engine::Widget*> shown;
  for (const char* name : {"HealthBarTrack", "HealthLabel", "TimeBar", "TimeText", "FlyingTimeTrack", "FlyingTimeLabel",
                           "MilesText", "CashText"}) {
    bool found = false;
    for (engine::Widget* w : engine::Canvas::allVisibleWidgets())
      if (w->gameObject().name() == name) {
        shown.push_back(w);
        found = true;
      }
    // A missing name fails the test but does not end it, so the widgets that were found are still
    // compared. Without this check a renamed or hidden bar would drop out of the comparison
    // unnoticed.
    EXPECT_TRUE(found) << name << " is not shown";
  }
  // Starting j after i compares each pair once and never a widget with itself; eight widgets make
  // 28 pairs.
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j)
      EXPECT_FALSE(test::overlaps(shown[i]->screenRect(), shown[j]->screenRect()))
          << shown[i]->gameObject().name() << " and " << shown[j]->gameObject().name() << " overlap: " << at(shown[i])
          << " and " << at(shown[j]);
}

TEST_F(HudTest, NextLoadsTheNextLevelAndAfterTheLastOneTheMenu) {
  g.load(19);
  g.hud->onNextPressed();
  EXPECT_EQ(LevelSelection::LevelSelect, 20);
  // The selection moves on at once, but the scene change needs frames to take effect. The
  // fixture's loading scene is empty, so the test ends up there and level 20 is loaded by hand
  // below.
  g.world.step(3);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "LoadingScene");

  g.load(20);
  g.hud->DisplayLevelComplete();
  EXPECT_EQ(g.hud->motivationText->text, "All four missions complete! The bonus levels are open.");
  EXPECT_EQ(engine::Prefs::getInt("bonus_unlock", 0), 1);
  g.hud->onNextPressed();
  EXPECT_EQ(LevelSelection::LevelSelect, 20) << "there is no level 21";
  g.world.step(3);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
}

TEST_F(HudTest, FlyThenDrive) {
  g.load(1);
  g.seconds(10.5);
  auto* wings = g.race->wings.get();
  g.hud->OnFlyBtnPressed();
  EXPECT_TRUE(g.flight->enabled());
  EXPECT_TRUE(g.showing(g.hud->CarFlyingCanvas));
  EXPECT_TRUE(cameraOn("FlyingCamera"));
  EXPECT_FALSE(cameraOn("Main Camera"));
  EXPECT_TRUE(g.car->transform().find("Trails")->gameObject().activeSelf());
  // One second leaves the wings partly unfolded, between their folded scale of 0.2 and full size.
  // Switching to driving at this point tests a fold that starts midway.
  g.seconds(1);
  const float halfway = wings->transform().localScale().x;
  EXPECT_GT(halfway, 0.3f);
  EXPECT_LT(halfway, 0.9f);
  // Moves the lift slider off its middle so that the return to 0.5 on leaving flight can be seen.
  g.flight->liftControls->setValue(0.9f);
  g.hud->OnDrivingModePressed();
  EXPECT_FALSE(g.flight->enabled());
  EXPECT_FLOAT_EQ(g.flight->liftControls->value(), 0.5f);
  EXPECT_FALSE(cameraOn("FlyingCamera"));
  EXPECT_TRUE(cameraOn("Main Camera"));
  EXPECT_FALSE(g.car->transform().find("Trails")->gameObject().activeSelf());
  g.seconds(0.5);
  EXPECT_LT(wings->transform().localScale().x, halfway);  // folding from where it had got to
  // Together with the half second above this gives the fold 2.5 s, enough to settle at 0.2.
  g.seconds(2);
  EXPECT_NEAR(wings->transform().localScale().x, 0.2f, 1e-4f);
}

TEST_F(HudTest, PunchCombo) {
  g.load(1);
  // A small controller with known timings: a trigger starts its blow from any state, the blow
  // plays for 0.2 s and then falls back to Idle. The handler can then be checked by the name of
  // the current state.
  auto ctl = std::make_shared<engine::AnimatorController>();
  for (const char* t : {"punch", "kick", "DoublePunch", "throw"}) ctl->parameter(t, engine::AnimatorParameterType::Trigger);
  ctl->state("Idle", 1, true);
  for (auto [state, trigger] : {std::pair{"Punch", "punch"}, std::pair{"Kick", "kick"}, std::pair{"DoublePunch", "DoublePunch"}}) {
    ctl->state(state, 0.2f, false).to("Idle").afterExitTime(1);
    ctl->fromAnyState(state).when(trigger);
  }
  auto* anim = g.car->addComponent<engine::Animator>();
  anim->controller = ctl;
  // The animator needs a frame to enter Idle, which the loop requires before each press.
  g.world.step();
  // The fourth press starts the combo over, so the count ends at 1 and not at 4.
  const char* expected[] = {"Punch", "Kick", "DoublePunch", "Punch"};
  for (const char* state : expected) {
    ASSERT_EQ(anim->currentStateName(), "Idle");
    g.hud->PunchBtnPressed();
    g.world.step();
    EXPECT_EQ(anim->currentStateName(), state);
    // A press during the blow is ignored and does not advance the combo.
    const int count = g.hud->punchBtnPressedCount;
    g.hud->PunchBtnPressed();
    EXPECT_EQ(g.hud->punchBtnPressedCount, count);
    // Twice the length of a blow, so the animator is back in Idle for the next press.
    g.seconds(0.4);
  }
  EXPECT_EQ(g.hud->punchBtnPressedCount, 1);
}

TEST_F(HudTest, ControlSetFollowsTheForm) {
  g.load(1);
  struct Case {
    bool transformed;
    const char* mode;
    bool robot, bike, car, heli;
  };
  // The mode counts only once transformed: the first row asks for "heli" but still gets the
  // robot's set. A mode that no set answers to, such as "boat", hides all four.
  const Case cases[] = {{false, "heli", true, false, false, false},
                        {true, "heli", false, false, false, true},
                        {true, "bike", false, true, false, false},
                        {true, "car", false, false, true, false},
                        {true, "boat", false, false, false, false}};
  for (const auto& c : cases) {
    RobotTransformation::isTransformed = c.transformed;
    RobotTransformation::transformationMode = c.mode;
    g.hud->ShowUI();
    // activeSelf reads the set's own flag, so the result does not depend on whether a parent is
    // hidden.
    EXPECT_EQ(g.hud->robotControls->activeSelf(), c.robot) << c.mode;
    EXPECT_EQ(g.hud->bikeControls->activeSelf(), c.bike) << c.mode;
    EXPECT_EQ(g.hud->carControls->activeSelf(), c.car) << c.mode;
    EXPECT_EQ(g.hud->heliControls->activeSelf(), c.heli) << c.mode;
  }
  g.hud->HideUI();
  EXPECT_FALSE(g.hud->heliControls->activeSelf());
}

TEST_F(HudTest, MissingLevelGoesBackToTheMenu) {
  // One level past the last and one before the first. Neither has a record, so the load logs an
  // error and the menu follows within two frames.
  for (int level : {21, 0}) {
    g.world.log().clear();
    g.load(level);
    EXPECT_TRUE(g.world.log().contains(engine::LogLevel::Error, "Level " + std::to_string(level) + " has no level details"));
    g.world.step(2);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu") << level;
  }
}

// Index 7 has no vehicle. The selection itself is corrected to 0, so later readers of it agree
// with the car in the scene. Object names count from one: index 0 is PlayerCar1 and index 2 is
// PlayerCar3.
TEST_F(HudTest, UnknownVehicleFallsBackToTheFirst) {
  g.load(1, 7);
  EXPECT_TRUE(g.world.log().contains(engine::LogLevel::Error, "Selected vehicle 7"));
  EXPECT_EQ(Constants::selectedCharacter, 0);
  EXPECT_EQ(g.car->name(), "PlayerCar1");
  EXPECT_EQ(g.hud->player.get(), g.car);
}

TEST_F(HudTest, SpawnerPlacesTheLevel) {
  // Leftovers from an earlier level, set so that the zeros checked after the load prove a reset.
  Constants::pickupCount = 4;
  Constants::enemiesKilled = 3;
  g.load(7, 2);  // a race with two rivals, the third vehicle
  EXPECT_EQ(Constants::selectedLevel, 7);
  EXPECT_EQ(Constants::pickupCount, 0);
  EXPECT_EQ(Constants::enemiesKilled, 0);
  EXPECT_EQ(g.car->name(), "PlayerCar3");
  EXPECT_TRUE(g.showing(g.spawner->finishPos));   // no pickups: the finish shows at once
  EXPECT_FALSE(g.showing(g.spawner->pickupPoint));
  EXPECT_TRUE(g.spawner->rivals[0]->activeSelf());
  EXPECT_TRUE(g.spawner->rivals[1]->activeSelf());
  EXPECT_FALSE(g.spawner->rivals[2]->activeSelf());
  EXPECT_EQ(g.spawner->instructions->text, g.spawner->levelDef->mainString);
  // The object is found although its camera is off while driving, because the search goes by the
  // object's active state and not by the camera's.
  auto* follow = engine::GameObject::find("FlyingCamera")->getComponent<SmoothFollow>();
  EXPECT_EQ(follow->target.get(), g.car);

  // The race's course: a waypoint and a rank point at each of its points, in order, the spare
  // waypoints on the last point and the spare rank points out of the race; the rivals at the
  // level's pace, ahead of and behind the player on the grid.
  const auto& route = g.spawner->levelDef->raceRoute;
  const auto waypoints = engine::GameObject::find("Waypoints Container")->transform().children();
  for (size_t k = 0; k < waypoints.size(); ++k) {
    // Past the end the index stays on the last point: with five points, the seventh waypoint is at
    // route[4]. The route must hold at least one point, since size() - 1 wraps round on an empty
    // one.
    EXPECT_EQ(waypoints[k]->position(), route[std::min(k, route.size() - 1)]) << "waypoint " << k + 1;
    engine::GameObject* gate = engine::GameObject::find("RankPoint" + std::to_string(k + 1));  // active ones only
    EXPECT_EQ(gate != nullptr, k < route.size()) << "rank point " << k + 1;
    if (gate) {
      EXPECT_NEAR(engine::distance(gate->transform().position(), route[k] + engine::Vec3(0, 16, 0)), 0, 1e-3f) << k + 1;
    }
  }
  // The second rival is 4 slower than the level's pace, which the first one keeps.
  const float pace[] = {g.spawner->levelDef->rivalSpeed, g.spawner->levelDef->rivalSpeed - 4};
  for (int i = 0; i < 2; ++i)
    EXPECT_FLOAT_EQ(g.spawner->rivals[size_t(i)]->getComponent<engine::CarAIController>()->cruiseSpeed, pace[i]);
  // Taken into the car's own space, where positive z is forward, so the check holds whichever way
  // the grid faces.
  const engine::Vec3 grid = g.car->transform().inverseTransformPoint(g.spawner->rivals[0]->transform().position());
  EXPECT_GT(grid.z, 0) << "the fastest rival starts ahead";
  // The pickup point is itself hidden in a race, so activeInHierarchy would be false whatever the
  // stack's state. activeSelf shows that the stack was switched off too.
  EXPECT_FALSE(g.spawner->pickupPoint->transform().find("CargoStack")->gameObject().activeSelf());

  // The load looks the spawner up again, so the next check reads the new scene's pickup point.
  // Here the stack has to be visible, with its parents active as well.
  g.load(4);  // cargo: crates wait at the stop
  EXPECT_TRUE(g.spawner->pickupPoint->transform().find("CargoStack")->gameObject().activeInHierarchy());
}

}  // namespace
}  // namespace game::testing
