/*
 * Plays the real "levels" scene from mission statement to outcome, covering the escort, splitting
 * robots, the player's forms, the dialogs and the screen layout. RobotLevels selects a level,
 * loads the scene and finds its GameSetup, through which the tests start, pause and resume play.
 * Progress and outcomes pass through static fields of GamePlay, GameSetup and HealthManager, and
 * later frames turn them into dialogs. That is why the tests step, or wait with a limit, before
 * they look at the outcome.
 */
#include <gtest/gtest.h>

#include "combat/bullet_script.hpp"
#include "combat/enemy_ai.hpp"
#include "combat/health_manager.hpp"
#include "content/build_list.hpp"
#include "content/combat_templates.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/ui/text.hpp"
#include "level/game_play.hpp"
#include "level/game_setup.hpp"
#include "level/move_towards.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "player/robot_transformation.hpp"
#include "state/constants.hpp"
#include "tests/support/screen_layout.hpp"
#include "tests/support/test_world.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

// The real "levels" scene at a level of the selection.
struct RobotLevels {
  test::TestWorld world;
  GameSetup* setup = nullptr;
  explicit RobotLevels(int level) {
    // The scene is loaded by name, so the build list has to be registered first, and the level
    // selected before the scene is built.
    content::registerBuildList(world.engine());
    // Five levels make a mission: level 5 gives 4 / 5 + 1 = 1 and level 6 gives 5 / 5 + 1 = 2.
    state::select({.mission = (level - 1) / 5 + 1, .level = level});
    world.engine().loadScene("levels");
    world.step();
    setup = engine::findObjectOfType<GameSetup>();
  }
  // expectOnly sees just what is listed here, so a new dialog has to be added or it could stay
  // open unnoticed.
  std::vector<engine::Ref<GameObject>> dialogs() const {
    return {setup->missionStatementDialogue, setup->successDialogue, setup->timeUpDialogue, setup->crashDialogue,
            setup->gameOverDialogue, setup->pauseDialogue, setup->howToPlay};
  }
  // Exactly one dialog is up, and it is this one.
  void expectOnly(const engine::Ref<GameObject>& shown) const {
    // An empty Ref equals none of the dialogs, so expectOnly({}) checks that all of them are
    // closed.
    for (const auto& d : dialogs()) EXPECT_EQ(isShown(d), d == shown) << d->name();
  }
  // Fires one shot from close in front of the robot and runs the frame in which it hits. A full
  // robot splits from it, while a half falls.
  void fell(GameObject& robot) {
    GameObject* gun = GameObject::create("Gun");
    gun->setTag("Player");
    gun->transform().setPosition(robot.transform().position() + Vec3(0, 1.5f, -1.5f));
    BulletScript::fire(content::combat::bullet(), gun->transform(), *gun, 0);
    world.step();
  }
};

TEST(RobotLevelsTest, WalkerWaitsForPlayAndTheStatementStandsAlone) {
  RobotLevels r(3);
  ASSERT_TRUE(r.setup);
  auto* walker = engine::findObjectOfType<MoveTowards>();
  const Vec3 start = walker->transform().position();
  // Ten seconds of frames, ample time for the walker to show any movement before play starts.
  r.world.step(600);
  EXPECT_EQ(walker->transform().position(), start) << "no escort before play";
  r.expectOnly(r.setup->missionStatementDialogue);
  EXPECT_EQ(engine::findObjectsOfType<EnemyAI>().size(), 3u);
  EXPECT_EQ(Constants::totalEnemies, 3);
  r.setup->btn_Play();
  r.world.step();
  r.expectOnly({});
  r.setup->Pause();
  r.expectOnly(r.setup->pauseDialogue);
  r.setup->Resume();
  walker->moveSpeed = 20;  // the escort alone, quickly, to the end of its street
  ASSERT_TRUE(r.world.stepUntil([&] { return isShown(r.setup->successDialogue); }, 40));
  EXPECT_TRUE(r.world.log().contains("Reached"));
  r.expectOnly(r.setup->successDialogue);
}

TEST(RobotLevelsTest, EveryFallenRobotIsATarget) {
  RobotLevels r(2);
  r.setup->btn_Play();
  // The escort reaching its end would also complete the level, so it is stopped here.
  engine::findObjectOfType<MoveTowards>()->isMove = false;  // the kills alone decide
  const auto robots = engine::findObjectsOfType<EnemyAI>();
  ASSERT_EQ(robots.size(), 2u);
  ASSERT_EQ(GamePlay::maxTarget, 2);
  r.fell(robots[0]->gameObject());  // splits: two more targets
  // The broken robot no longer counts and its two halves do, so 2 - 1 + 2 = 3.
  EXPECT_EQ(GamePlay::maxTarget, 3);
  r.world.step();
  EXPECT_EQ(r.setup->targetText->text, "3") << "the label counts the halves";
  // The first round fells the two halves and splits the second robot, and the next fells the new
  // halves; the third is a spare. By then the maximum is 4.
  for (int round = 0; round < 3; ++round) {
    for (EnemyAI* ai : engine::findObjectsOfType<EnemyAI>())
      if (ai->isAlive && !ai->gameObject().isDestroying()) r.fell(ai->gameObject());
    // Fallen halves stay in the scene for a while, which is why the loop above skips those no
    // longer alive.
    r.world.step(10);
  }
  EXPECT_EQ(GamePlay::targetCount, GamePlay::maxTarget);
  ASSERT_TRUE(r.world.stepUntil([&] { return isShown(r.setup->successDialogue); }, 5));
  r.expectOnly(r.setup->successDialogue);
}

TEST(RobotLevelsTest, PlayerWornDownShowsGameOverAlone) {
  RobotLevels r(1);
  r.setup->btn_Play();
  auto* health = GameObject::findWithTag("Player")->getComponent<HealthManager>();
  // No frame runs before the increment, so the two calls add up: 100 - 150 + 20 = -30. Health is
  // not held at zero, and the gain is too small to save the player.
  health->ApplyDamage(150);
  r.setup->HealthIncrement(20);  // the health reaches the robot's own
  EXPECT_FLOAT_EQ(health->currentHealth, -30);
  ASSERT_TRUE(r.world.stepUntil([&] { return isShown(r.setup->gameOverDialogue); }, 5));
  r.expectOnly(r.setup->gameOverDialogue);
  EXPECT_TRUE(HealthManager::playerDead);
}

TEST(RobotLevelsTest, ThePlayerIsTheRobotWhoseFormsAndControlsReportToTheSetUp) {
  RobotLevels r(1);
  auto* forms = engine::findObjectOfType<RobotTransformation>();
  ASSERT_TRUE(forms);
  EXPECT_EQ(GameObject::findWithTag("Player"), forms->basicRobot.get());
  EXPECT_EQ(r.setup->player.get(), forms->basicRobot.get());
  // The setup component sits on the camera object, so anything that looks the camera up by name
  // depends on this one.
  EXPECT_EQ(r.setup->gameObject().name(), "MainCamera");
  EXPECT_FALSE(isShown(r.setup->robotControls)) << "no controls over the mission statement";
  r.setup->btn_Play();
  r.world.step();
  ASSERT_TRUE(isShown(r.setup->robotControls));
  auto* carBtn = r.setup->robotControls->transform().find("CarBtn");
  ASSERT_TRUE(carBtn);
  // Goes through the button's own click event and not a direct call, so the wiring from button to
  // transformation is tested as well.
  carBtn->gameObject().getComponent<engine::Button>()->onClick.invoke();
  EXPECT_FALSE(isShown(r.setup->robotControls)) << "the morph hides the controls";
  // The morph takes time, and the car's controls appear only when it is done, hence the wait.
  ASSERT_TRUE(r.world.stepUntil([&] { return isShown(r.setup->carControls); }, 7));
  EXPECT_TRUE(RobotTransformation::isTransformed);
  EXPECT_FALSE(isShown(r.setup->robotControls));
  // The "Player" tag has to move along with the form, because lookups by tag must now find the car
  // and not the robot.
  EXPECT_TRUE(GameObject::findWithTag("Player") == forms->carRobot.get());
  // Pause takes every set away and Resume brings back the car's, not the robot's.
  r.setup->Pause();
  EXPECT_FALSE(isShown(r.setup->carControls));
  r.setup->Resume();
  EXPECT_TRUE(isShown(r.setup->carControls));
  EXPECT_FALSE(isShown(r.setup->robotControls));
  // The car form shows the health it took on the one bar.
  auto* carHealth = forms->carRobot->getComponent<HealthManager>();
  carHealth->currentHealth = 40;
  r.world.step();
  // The bar divides by 100, so 40 shows as 0.4.
  EXPECT_FLOAT_EQ(carHealth->healthProgress->fillAmount(), 0.4f);
}

TEST(RobotLevelsTest, EachScreenOfTheLayoutKeepsItsButtonsApartAndClearOfItsTexts) {
  // Each screen the player meets, as it comes up: what is shown must not cover what can be
  // pressed; in play the sticks count too.
  const test::Layout kPlay{.texts = true, .sticks = true};
  {
    RobotLevels r(2);
    test::expectLaidOut("mission statement", {.texts = true});
    r.setup->btn_Play();
    r.world.step();
    test::expectLaidOut("robot controls", kPlay);
    for (const char* form : {"CarBtn", "HeliBtn", "BikeBtn"}) {
      auto* forms = engine::findObjectOfType<RobotTransformation>();
      forms->Transformation(std::string(form) == "CarBtn" ? "car" : std::string(form) == "HeliBtn" ? "heli" : "bike");
      // Controls are hidden during a morph, so the layout is judged only after it has finished.
      ASSERT_TRUE(r.world.stepUntil([&] { return !forms->morphing(); }, 7));
      test::expectLaidOut(std::string(form) + " form's controls", kPlay);
      forms->Transformation(RobotTransformation::transformationMode);  // back to the robot
      ASSERT_TRUE(r.world.stepUntil([&] { return !forms->morphing(); }, 7));
    }
    r.setup->HowToPlay();
    r.world.step();
    test::expectLaidOut("how to play", {.texts = true});
    // Closes the how-to-play page first, so that the pause dialog is measured by itself.
    r.setup->Resume();
    r.setup->Pause();
    r.world.step();
    test::expectLaidOut("pause", {.texts = true});
  }
  struct Outcome {
    const char* name;
    void (*cause)();
  };
  // Each outcome is brought about by setting the static field that the game watches, which avoids
  // playing a level through. The lambdas capture nothing, so they convert to plain function
  // pointers.
  for (const Outcome o : {Outcome{"success", [] { GameSetup::isLevelFinish = true; }},
                          Outcome{"time up", [] { GameSetup::timePassed = 0; }},
                          Outcome{"crash", [] { GameSetup::isCrashed = true; }},
                          Outcome{"game over", [] { GameSetup::gameOver = true; }}}) {
    // A new scene for each outcome keeps the dialog of the previous one off the screen being
    // measured.
    RobotLevels r(1);
    r.setup->btn_Play();
    r.world.step();
    o.cause();
    // Gives the setup time to notice the change and bring up its dialog before the layout is
    // measured.
    r.world.step(2);
    test::expectLaidOut(o.name, {.texts = true});
  }
}

}  // namespace
}  // namespace game
