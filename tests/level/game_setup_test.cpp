/*
 * Builds a small robot level in code and runs it through its outcomes: crash, time up, success,
 * pause and moving on to the next level. load() writes the selection statics first and then loads
 * the scene, because the level reads them as it starts. The tests then press Play, step frames and
 * compare dialogs, statics and stored values. Much of the state is static and can carry over
 * between two loads in one test, so the order of writing it and loading matters.
 */
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/ui/text.hpp"
#include "frontend/level_selection.hpp"
#include "frontend/mission_selection.hpp"
#include "level/game_play.hpp"
#include "level/game_setup.hpp"
#include "level/move_towards.hpp"
#include "tests/support/test_world.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

// A robot-elimination scene: "MainCamera" with GameSetup and GamePlay, five spawn points, five
// robots, the dialogs and labels, and optionally a walker on a two-point path.
struct RobotLevel {
  // The objects belong to the scene; these pointers only borrow them. They turn stale when the
  // scene is loaded anew, until the builder fills them again.
  GameSetup* setup = nullptr;
  GameObject* player = nullptr;
  std::vector<GameObject*> robots;
  GameObject *crash = nullptr, *gameOver = nullptr, *timeUp = nullptr, *success = nullptr, *statement = nullptr,
             *pause = nullptr, *robotControls = nullptr;
  engine::Text *timeText = nullptr, *cashText = nullptr;
  MoveTowards* walker = nullptr;

  void build(engine::Scene& scene, bool withWalker, bool timed, float sceneMaxTime) {
    auto dialog = [&](const char* name) {
      GameObject* g = scene.createObject(name);
      g->setActive(false);
      return g;
    };
    player = scene.createObject("Player");
    std::vector<GameObject*> spawns;
    for (int i = 0; i < 5; ++i) {
      GameObject* s = scene.createObject("Spawn" + std::to_string(i));
      s->transform().setPosition(Vec3(10.0f * i, 0, 3));
      spawns.push_back(s);
      GameObject* r = dialog(("Robot" + std::to_string(i)).c_str());
      robots.push_back(r);
    }
    crash = dialog("crash");
    gameOver = dialog("gameOver");
    timeUp = dialog("timeUp");
    success = dialog("success");
    statement = dialog("statement");
    pause = dialog("pause");
    robotControls = dialog("robotControls");
    timeText = scene.createObject("timeText")->addComponent<engine::Text>();
    cashText = scene.createObject("cashText")->addComponent<engine::Text>();

    GameObject* cam = scene.createObject("MainCamera");
    setup = cam->addComponent<GameSetup>();
    for (auto* s : spawns) setup->PlayerSpawnPoints.emplace_back(s);
    for (auto* r : robots) setup->enemyRobots.emplace_back(r);
    setup->player = player;
    setup->crashDialogue = crash;
    setup->gameOverDialogue = gameOver;
    setup->timeUpDialogue = timeUp;
    setup->successDialogue = success;
    setup->missionStatementDialogue = statement;
    setup->pauseDialogue = pause;
    setup->robotControls = robotControls;
    setup->timeText = timeText;
    setup->cashText = cashText;
    setup->isTimeCount = timed;
    setup->maxTime = sceneMaxTime;
    cam->addComponent<GamePlay>();

    if (withWalker) {
      GameObject* path = scene.createObject("Path");
      for (int i = 0; i < 2; ++i) {
        GameObject* p = scene.createObject("P" + std::to_string(i));
        p->transform().setParent(&path->transform());
        p->transform().setPosition(Vec3(0, 0, 4.0f * (i + 1)));
      }
      GameObject* w = scene.createObject("Walker");
      walker = w->addComponent<MoveTowards>();
      walker->MovingPoints = path;
      walker->isMove = true;
    }
  }
};

class GameSetupTest : public ::testing::Test {
 protected:
  test::TestWorld world;
  RobotLevel level;

  void load(int selected, bool withWalker = false, bool timed = true, float sceneMaxTime = 90) {
    LevelSelection::LevelSelect = selected;
    // Five levels make a mission: level 5 gives 4 / 5 + 1 = 1 and level 8 gives 7 / 5 + 1 = 2.
    // Level 0 gives 1 as well, because -1 / 5 is 0 in integer division.
    MissionSelection::MissionSelect = (selected - 1) / 5 + 1;
    // The builder runs when the scene is loaded, which btn_next() can cause again later, so the
    // options are captured by value.
    world.engine().addScene("levels", [this, withWalker, timed, sceneMaxTime](engine::Scene& s) {
      // A fresh struct drops the robots of an earlier load; build() only appends to that list.
      level = RobotLevel{};
      level.build(s, withWalker, timed, sceneMaxTime);
    });
    world.engine().loadScene("levels");
    world.step();
  }
};

TEST_F(GameSetupTest, LevelEightSpawnsAtPointTwoWithThreeRobots) {
  GamePlay::targetCount = 0;
  // Level 8 is the third of its mission, index 2: it starts at spawn point 2 and robots 0 to 2 are
  // up.
  load(8);
  EXPECT_EQ(level.player->transform().position(), Vec3(20, 0, 3));
  EXPECT_EQ(GamePlay::maxTarget, 3);
  EXPECT_EQ(level.setup->maxTarget, 3);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(level.robots[i]->activeSelf(), i <= 2) << i;
  EXPECT_TRUE(level.statement->activeSelf());
  EXPECT_TRUE(GameSetup::adShow);
  EXPECT_TRUE(GameSetup::pauseActive);
}

TEST_F(GameSetupTest, ClockTextCountsDownFromTheLevelsTime) {
  GameSetup::levelNo = 4;  // a level of the first ten was completed: 150 s
  load(5);
  EXPECT_EQ(level.setup->maxTime, 150);
  level.setup->btn_Play();
  EXPECT_FALSE(level.statement->activeSelf());
  EXPECT_TRUE(level.robotControls->activeSelf());
  // 140.5 s pass: 9.5 s left.
  world.step(562, 0.25);
  // timePassed counts down and holds the time left: 150 - 562 * 0.25 = 9.5.
  EXPECT_NEAR(GameSetup::timePassed, 9.5f, 1e-3f);
  // The label shows whole seconds in three digits, with halves going to the even number: 9.5 reads
  // 010, and a second later 8.5 reads 008, not 009.
  EXPECT_EQ(level.timeText->text, "010/150");
  world.step(4, 0.25);
  EXPECT_EQ(level.timeText->text, "008/150");
  EXPECT_FALSE(level.timeUp->activeSelf());
}

TEST_F(GameSetupTest, UntimedFirstLevelKeepsTheScenesClock) {
  load(1, false, true, 90);
  EXPECT_EQ(level.setup->maxTime, 90);
}

TEST_F(GameSetupTest, TimeUpShowsOnceAndPauseStopsTheClock) {
  load(2, false, true, 5);
  level.setup->btn_Play();
  world.step(60);
  const float left = GameSetup::timePassed;
  level.setup->Pause();
  EXPECT_TRUE(level.pause->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0);
  level.setup->Resume();
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(level.pause->activeSelf());
  // Ten seconds are more than the roughly four left on the clock, so a running clock would have
  // brought up the time-up dialog.
  world.step(600);
  EXPECT_FLOAT_EQ(GameSetup::timePassed, left);  // the clock stays stopped after a pause
  EXPECT_FALSE(level.timeUp->activeSelf());
}

TEST_F(GameSetupTest, RunningOutOfTimeShowsTheTimeUpDialog) {
  load(2, false, true, 2);
  level.setup->btn_Play();
  world.step(150);
  EXPECT_TRUE(level.timeUp->activeSelf());
  EXPECT_FALSE(GameSetup::adShow);
  EXPECT_FALSE(level.robotControls->activeSelf());
  // A finish after the outcome pays nothing.
  GameSetup::isLevelFinish = true;
  world.step();
  EXPECT_FALSE(level.success->activeSelf());
  EXPECT_EQ(engine::Prefs::getInt("CashPref", 0), 0);
}

TEST_F(GameSetupTest, CrashWinsOverATimeUpInTheSameFrame) {
  load(2, false, true, 2);
  level.setup->btn_Play();
  world.step(110);  // 1.83 s: the next frames cross zero
  GameSetup::isCrashed = true;
  // In all 130 frames pass, about 2.17 s, so the 2 s limit would be crossed if the crash had not
  // ended the level first.
  world.step(20);
  EXPECT_TRUE(level.crash->activeSelf());
  EXPECT_FALSE(level.timeUp->activeSelf());
  EXPECT_FALSE(level.gameOver->activeSelf());
}

TEST_F(GameSetupTest, WalkerReachingTheEndCompletesOnce) {
  engine::Prefs::setInt("CashPref", 7);
  engine::Prefs::setInt("LevelOpen", 3);
  load(3, true, false);
  level.setup->btn_Play();
  ASSERT_TRUE(world.stepUntil([&] { return level.success->activeSelf(); }, 10));
  EXPECT_TRUE(world.log().contains("Reached"));
  EXPECT_FALSE(level.walker->isMove);
  // Two more seconds would show a reward paid on each frame: the 7 coins must have grown by 20
  // just once.
  world.step(120);
  EXPECT_EQ(engine::Prefs::getInt("CashPref", 0), 27);
  EXPECT_EQ(engine::Prefs::getInt("LevelOpen", 0), 4);
  EXPECT_EQ(engine::Prefs::getInt("MissionOpen", 0), 0);
  EXPECT_EQ(GameSetup::levelNo, 3);
  EXPECT_EQ(level.cashText->text, "27");
  // The walker stands at the last point of its path and does not walk again.
  EXPECT_EQ(level.walker->transform().position(), Vec3(0, 0, 8));
}

TEST_F(GameSetupTest, TheRewardHoldsAtTheCoinLimit) {
  // The reward of 20 would go 15 past the largest int from here, so the balance has to stop at the
  // limit.
  engine::Prefs::setInt("CashPref", 2147483647 - 5);
  load(3, true, false);
  level.setup->btn_Play();
  ASSERT_TRUE(world.stepUntil([&] { return level.success->activeSelf(); }, 10));
  EXPECT_EQ(engine::Prefs::getInt("CashPref", 0), 2147483647);
  level.setup->CoinsDeduction(-2147483647);  // a deduction the other way round holds as well
  EXPECT_EQ(engine::Prefs::getInt("CashPref", 0), 2147483647);
}

TEST_F(GameSetupTest, TargetTallyFinishesAfterThreeSeconds) {
  load(1, false, false);
  // Level 1 asks for one target.
  EXPECT_EQ(GamePlay::maxTarget, 1);
  level.setup->btn_Play();
  world.step(60);
  EXPECT_FALSE(GameSetup::isLevelFinish);
  GamePlay::targetCount = 1;
  // The tally waits 3 s once the target is met: 170 frames are 2.83 s, and 20 more make 3.17 s.
  world.step(170);
  EXPECT_FALSE(GameSetup::isLevelFinish);
  world.step(20);
  EXPECT_TRUE(GameSetup::isLevelFinish);
  world.step();
  EXPECT_TRUE(level.success->activeSelf());
}

TEST_F(GameSetupTest, NextAndDeductionButtons) {
  load(4, false, false);
  level.setup->CoinsDeduction(30);
  EXPECT_EQ(engine::Prefs::getInt("CashPref", 0), -30);  // no check, by design of the offer
  world.engine().addScene("MainMenu", {});
  // Loads "levels" again with the selection raised to 5. The builder then replaces the contents of
  // level, so pointers taken from it earlier are stale.
  level.setup->btn_next();
  EXPECT_EQ(LevelSelection::LevelSelect, 5);
  world.step(3);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "levels");
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The complete panel never opens behind the statement or without a robot down: not when the
// scene is opened with no level chosen (or a level past the last), nor when a goal is met before
// Play; it opens once Play is pressed.
TEST_F(GameSetupTest, NothingCompletesBeforeTheStatementIsReadOrARobotFalls) {
  world.engine().addScene("MainMenu", {});
  // Neither number is a level, one lies below the first and one past the last; both fall back to
  // level 1.
  for (const int chosen : {0, 21}) {
    SCOPED_TRACE(chosen);
    GamePlay::maxTarget = 0;  // as a fresh run has it
    load(chosen);
    EXPECT_EQ(LevelSelection::LevelSelect, 1) << "the first level is played";
    EXPECT_EQ(GamePlay::maxTarget, 1);
    EXPECT_TRUE(level.robots[0]->activeSelf());
    // Five seconds outlast the 3 s delay of the target tally, so a tally that was met by 0 targets
    // of 0 would have finished here.
    world.step(60 * 5);
    EXPECT_TRUE(level.statement->activeSelf());
    EXPECT_FALSE(level.success->activeSelf());
    level.setup->btn_Play();
    world.step(60 * 4);
    EXPECT_FALSE(level.success->activeSelf()) << "no robot is down yet";
  }

  load(2);
  GameSetup::isLevelFinish = true;  // a goal met while the statement shows
  // The flag has to wait while the statement is up; it is not lost, since success shows in the
  // first frame after Play.
  world.step(30);
  EXPECT_FALSE(level.success->activeSelf());
  EXPECT_TRUE(level.statement->activeSelf());
  level.setup->btn_Play();
  world.step();
  EXPECT_TRUE(level.success->activeSelf());
}

TEST_F(GameSetupTest, NextAfterTheLastLevelGoesToTheMenu) {
  world.engine().addScene("MainMenu", {});
  load(20, false, false);
  // There is no level 21, so the selection stays at 20.
  level.setup->btn_next();
  world.step(3);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
  EXPECT_EQ(LevelSelection::LevelSelect, 20);
}

TEST_F(GameSetupTest, BackKeyPausesAPlayingLevelOnly) {
  load(2, false, false);
  auto& input = world.engine().system<engine::InputSystem>();
  input.tapKey(engine::KeyCode::Escape);  // still on the mission statement: pauseActive
  world.step();
  EXPECT_FALSE(level.pause->activeSelf());
  level.setup->btn_Play();
  // A new tap is needed, as the first was used up by the frame in which the statement was still
  // showing.
  input.tapKey(engine::KeyCode::Escape);
  world.step();
  EXPECT_TRUE(level.pause->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0);
}

}  // namespace
}  // namespace game
