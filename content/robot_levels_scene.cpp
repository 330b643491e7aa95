// The "levels" scene: the robot-elimination layout with its escorted walker, the robots, the
// set-up's dialogues and the HUD.
#include <string>

#include "combat/health_manager.hpp"
#include "content/combat_templates.hpp"
#include "content/enemies.hpp"
#include "content/gameplay_scene.hpp"
#include "content/scene_objects.hpp"
#include "content/widgets.hpp"
#include "engine/animation/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "level/facebook_share_score.hpp"
#include "level/game_play.hpp"
#include "level/game_setup.hpp"
#include "level/move_towards.hpp"
#include "player/smooth_follow.hpp"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using namespace scene_objects;
using namespace widgets;

namespace {

template <class T>
GameObject* setupButton(GameObject* parent, const std::string& name, Vec2 anchor, const std::string& caption,
                        T* target, void (T::*operation)(), Vec2 size = {240, 70}) {
  GameObject* b = button(parent, name, caption, anchor, {0, 0}, size, hudButton());
  bindClick(b, target, operation);
  return b;
}

// The world: ground, the player, the escorted walker and its street.
GameObject* buildWorld(engine::Scene& s) {
  GameObject* ground =
      solidBox(s, "Ground", "ground", {0, -0.5f, 0}, {400, 1, 400}, Color{0.4f, 0.5f, 0.35f, 1});
  ground->getComponent<engine::BoxCollider>()->walkable = true;

  GameObject* player = node(s, "Player", nullptr, {0, 1, 0});
  player->setTag("Player");
  player->addComponent<engine::MeshRenderer>(engine::Primitive::Capsule, Vec3(1, 2, 1),
                                             Color{0.2f, 0.4f, 0.9f, 1});
  // The enemy robots' shots find it and wear it down.
  player->addComponent<engine::BoxCollider>()->size = Vec3(1, 2, 1);
  player->addComponent<engine::Rigidbody>()->isKinematic = true;
  auto* health = player->addComponent<game::HealthManager>();
  health->smokeParticles = combat::smoke();

  // The escorted walker: following it to the end of its street finishes the level.
  GameObject* path = node(s, "WalkerPath");
  for (int i = 1; i <= 4; ++i) node(s, "Point" + std::to_string(i), path, {(i % 2) * 8.0f, 1, 20.0f * i});
  GameObject* walkerObj = node(s, "Walker", nullptr, {0, 1, 5});
  walkerObj->addComponent<engine::MeshRenderer>(engine::Primitive::Capsule, Vec3(1, 2, 1),
                                                Color{0.9f, 0.8f, 0.2f, 1});
  auto* clips = walkerObj->addComponent<engine::Animation>();
  clips->addClip("walk", 1.0f, true);
  clips->addClip("idle", 2.0f, true);
  clips->clip = "walk";
  auto* walker = walkerObj->addComponent<game::MoveTowards>();
  walker->MovingPoints = path;
  walker->isMove = true;
  return player;
}

// The set-up's screens: the mission statement, the HUD, the pause and outcome dialogues.
void buildScreens(GameObject* canvas, game::GameSetup* setup) {
  GameObject* statement = panel(canvas, "MissionStatement", {0, 0, 0, 0.6f});
  setup->missionStatementDialogue = statement;
  setup->missionStatement = label(statement, "Statement", "", {0.5f, 0.6f}, {0, 0}, {900, 100}, 36);
  setupButton(statement, "PlayBtn", {0.5f, 0.3f}, "PLAY", setup, &game::GameSetup::btn_Play);
  GameObject* hudPanel = hidden(panel(canvas, "GamePlayUI"));
  setup->GamePlayObjects.emplace_back(hudPanel);
  setup->levelNoText = label(hudPanel, "LevelNo", "", {0.1f, 0.94f}, {0, 0}, {200, 40}, 28);
  setup->player->getComponent<game::HealthManager>()->healthProgress =
      bar(hudPanel, "HealthBar", {0.1f, 0.87f}, {60, 0}, Color{0.2f, 0.85f, 0.3f, 1});
  setup->timeText = label(hudPanel, "TimeText", "", {0.5f, 0.94f}, {0, 0}, {200, 40}, 28);
  setup->targetText = label(hudPanel, "TargetText", "", {0.8f, 0.94f}, {0, 0}, {120, 40}, 28);
  setup->cashText = label(hudPanel, "CashText", "", {0.92f, 0.94f}, {0, 0}, {120, 40}, 28);
  // Pause and how-to-play belong to play: they are not there over the statement or an outcome.
  setup->pauseButton =
      setupButton(hudPanel, "PauseBtn", {0.97f, 0.85f}, "II", setup, &game::GameSetup::Pause, {70, 70});
  setupButton(hudPanel, "HowToPlayBtn", {0.97f, 0.74f}, "?", setup, &game::GameSetup::HowToPlay, {70, 70});
  setup->robotControls = hidden(panel(canvas, "RobotControls"));
  setup->bikeControls = hidden(panel(canvas, "BikeControls"));
  setup->carControls = hidden(panel(canvas, "CarControls"));
  setup->heliControls = hidden(panel(canvas, "HeliControls"));
  GameObject* pause = hidden(panel(canvas, "PauseDialogue", {0, 0, 0, 0.6f}));
  setup->pauseDialogue = pause;
  setupButton(pause, "ResumeBtn", {0.5f, 0.55f}, "RESUME", setup, &game::GameSetup::Resume);
  setupButton(pause, "MenuBtn", {0.5f, 0.4f}, "MENU", setup, &game::GameSetup::btn_main);
  auto outcome = [&](const char* name, const char* title, bool next) {
    GameObject* p = hidden(panel(canvas, name, {0, 0, 0, 0.6f}));
    label(p, "Title", title, {0.5f, 0.7f}, {0, 0}, {600, 80}, 56);
    if (next)
      setupButton(p, "NextBtn", {0.35f, 0.35f}, "NEXT", setup, &game::GameSetup::btn_next);
    else
      setupButton(p, "RetryBtn", {0.35f, 0.35f}, "RETRY", setup, &game::GameSetup::btn_restart);
    setupButton(p, "MenuBtn", {0.65f, 0.35f}, "MENU", setup, &game::GameSetup::btn_main);
    return p;
  };
  setup->successDialogue = outcome("SuccessDialogue", "MISSION COMPLETE", true);
  auto* share = canvas->addComponent<game::FacebookShareScore>();
  setupButton(setup->successDialogue.get(), "ShareBtn", {0.5f, 0.2f}, "SHARE", share,
              &game::FacebookShareScore::ShareScoreOnFB);
  setup->timeUpDialogue = outcome("TimeUpDialogue", "TIME'S UP", false);
  setup->crashDialogue = outcome("CrashDialogue", "CRASHED", false);
  setup->gameOverDialogue = outcome("GameOverDialogue", "GAME OVER", false);
  setup->howToPlay = hidden(panel(canvas, "HowToPlay", {0, 0, 0, 0.6f}));
  label(setup->howToPlay.get(), "Text",
        "Keep the walker safe to the end of its street and bring down the enemy robots before the clock runs out.",
        {0.5f, 0.6f}, {0, 0}, {900, 160}, 30);
  setupButton(setup->howToPlay.get(), "OkBtn", {0.5f, 0.3f}, "OK", setup, &game::GameSetup::Resume);
}

}  // namespace

void buildRobotLevelsScene(engine::Scene& s) {
  for (auto [name, length] : {std::pair{"levelComplete", 2.0f}, std::pair{"levelFailed", 2.0f},
                              std::pair{"gamePlay", 60.0f}, std::pair{"button", 0.2f}})
    engine::AudioClip::add(engine::AudioClip::silent(name, length));
  GameObject* player = buildWorld(s);

  GameObject* camObj = node(s, "MainCamera", nullptr, {0, 12, -14});
  camObj->setTag("MainCamera");
  camObj->addComponent<engine::Camera>();
  auto* follow = camObj->addComponent<game::SmoothFollow>();
  follow->target = player;
  follow->distance = 14;
  follow->height = 10;
  follow->rotationDamping = 3;
  follow->heightDamping = 3;

  GameObject* canvas = node(s, "Canvas");
  canvas->addComponent<engine::Canvas>();
  camObj->addComponent<engine::AudioSource>();
  auto* setup = camObj->addComponent<game::GameSetup>();
  camObj->addComponent<game::GamePlay>();
  setup->player = player;
  // The robots hold the far end of the street, facing the player, until they notice them.
  const engine::Template robot = enemies::robot(true);
  for (int i = 0; i < 5; ++i) {
    setup->PlayerSpawnPoints.emplace_back(
        node(s, "SpawnPoint" + std::to_string(i + 1), nullptr, {0, 1, -2.0f * i}));
    GameObject* r = engine::instantiate(robot, Vec3(-12.0f + 6 * i, 0, 130), engine::euler(0, 180, 0));
    r->setName("EnemyRobot" + std::to_string(i + 1));
    r->setActive(false);
    setup->enemyRobots.emplace_back(r);
  }
  buildScreens(canvas, setup);
  setup->isTimeCount = true;
  setup->maxTime = 150;
}

}  // namespace content
