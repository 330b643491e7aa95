/*
 * Follows what happens once a level's goal is met: the score is shared through a web address, a
 * delivery at the finish marker ends the level, and a walker level is played from its play button
 * through to the next level. The inputs are mostly static selections, set before the scene loads
 * or the method runs. Results are read back from the opened addresses, the stored preferences and
 * which objects are active.
 */
#include <gtest/gtest.h>

#include "engine/graphics/camera.hpp"
#include "engine/physics/collider.hpp"
#include "engine/platform/application.hpp"
#include "level/checkpoint_reached_check.hpp"
#include "level/facebook_share_score.hpp"
#include "level/game_play.hpp"
#include "level/game_setup.hpp"
#include "tests/level/gameplay_fixture.hpp"

namespace game::testing {
namespace {

TEST(ShareTest, EveryQueryValueIsEncoded) {
  test::TestWorld world;
  world.loadEmptyScene();
  auto* share = engine::GameObject::create("Share")->addComponent<FacebookShareScore>();
  // The link has a query and a fragment of its own. Unencoded, its & would start a new parameter
  // of the outer address and its # would cut off everything after it.
  share->Link = "https://example.com/a?b=1&c=2#top";
  // The caption takes its number from this static, and the count runs straight into the next word:
  // 3 gives "3levels".
  GameSetup::levelNo = 3;
  share->ShareScoreOnFB();
  ASSERT_EQ(engine::Application::openedURLs().size(), 1u);
  const std::string url = engine::Application::openedURLs()[0];
  EXPECT_EQ(url.find("https://www.facebook.com/dialog/feed?app_id=0&link="), 0u) << url;
  EXPECT_NE(url.find("&link=https%3A%2F%2Fexample.com%2Fa%3Fb%3D1%26c%3D2%23top&picture="), std::string::npos) << url;
  EXPECT_NE(url.find("&caption=Hurrah%21%20I%20have%20completed%203levels&"), std::string::npos) << url;
  EXPECT_NE(url.find("&name=Metro%20Morph&"), std::string::npos) << url;
  EXPECT_NE(url.find("&redirect_uri="), std::string::npos) << url;
  EXPECT_EQ(url.find(' '), std::string::npos);
  // The keys keep their order.
  size_t at = 0;
  // Each search starts where the previous key was found, so a key that came too early would be
  // missed and fail the test.
  for (const char* key : {"app_id=", "link=", "picture=", "name=", "caption=", "description=", "redirect_uri="}) {
    const size_t next = url.find(key, at);
    ASSERT_NE(next, std::string::npos) << key;
    at = next;
  }
}

TEST(DeliveryTest, FinishSpotCompletesTwoSecondsLater) {
  GameplayLevel g;
  g.load(6);
  engine::GameObject* carrier = engine::GameObject::create("Robot");
  engine::GameObject* cam = engine::GameObject::create("Camera");
  cam->transform().setParent(&carrier->transform());
  auto* camera = cam->addComponent<engine::Camera>();
  // Starts disabled, so finding it enabled later shows that reaching the finish switched it on.
  camera->setEnabled(false);
  auto* check = carrier->addComponent<CheckpointReachedCheck>();
  g.world.step();

  // The handler is called by hand with the collider, so nothing has to be moved into contact. The
  // pickup point must leave both the marker and the camera as they were.
  check->onTriggerEnter(*g.spawner->pickupPoint->getComponent<engine::Collider>());  // not a finish
  EXPECT_TRUE(g.spawner->pickupPoint->activeSelf());
  EXPECT_FALSE(camera->enabled());

  // Made active first, as otherwise finding it inactive after the trigger would prove nothing.
  g.spawner->finishPos->setActive(true);
  check->onTriggerEnter(*g.spawner->finishPos->getComponent<engine::Collider>());
  EXPECT_FALSE(g.spawner->finishPos->activeSelf());
  EXPECT_TRUE(camera->enabled());
  // The checks at 1.9 and 2.1 seconds bracket the two-second delay, leaving room for a few frames
  // either way.
  g.seconds(1.9);
  EXPECT_FALSE(g.showing(g.hud->levelComplete));
  g.seconds(0.2);
  EXPECT_TRUE(g.showing(g.hud->levelComplete));
}

}  // namespace
}  // namespace game::testing

#include "engine/animation/animation.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/ui/button.hpp"

namespace game::testing {
namespace {

TEST(RobotLevelsSceneTest, WalkerLevelIsFinishedByFollowingIt) {
  test::TestWorld world;
  world.engine().addScene("MainMenu", {});
  world.engine().addScene("levels", content::buildRobotLevelsScene);
  // Level and mission are chosen before the load, since the scene is set up from them: the target
  // count is already 3 after one step.
  LevelSelection::LevelSelect = 3;
  MissionSelection::MissionSelect = 1;
  world.engine().loadScene("levels");
  world.step();
  auto* setup = engine::findObjectOfType<GameSetup>();
  ASSERT_TRUE(setup);
  EXPECT_EQ(GamePlay::maxTarget, 3);
  auto* play = engine::GameObject::find("PlayBtn")->getComponent<engine::Button>();
  ASSERT_TRUE(play->press());
  // The escort walks its long street in about a hundred seconds.
  ASSERT_TRUE(world.stepUntil([&] { return setup->successDialogue->activeSelf(); }, 130));
  EXPECT_EQ(engine::Prefs::getInt("CashPref"), 20);
  EXPECT_EQ(engine::GameObject::find("Walker")->getComponent<engine::Animation>()->playingClip(), "idle");
  // Finishing level 3 opens level 4, which is also the level that the next button selects below.
  EXPECT_EQ(engine::Prefs::getInt("LevelOpen"), 4);
  auto* next = setup->successDialogue->transform().find("NextBtn")->gameObject().getComponent<engine::Button>();
  ASSERT_TRUE(next->press());
  // The press only asks for the scene change; a few frames let it take effect before the active
  // scene is read.
  world.step(3);
  EXPECT_EQ(LevelSelection::LevelSelect, 4);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "levels");
}

}  // namespace
}  // namespace game::testing
