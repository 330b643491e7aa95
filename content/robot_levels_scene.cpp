// The "levels" scene: the robot-elimination layout with the robot and its forms as the player,
// its escorted walker, the enemy robots, the set-up's dialogues and the HUD with the robot's
// control sets, which report to the set-up as their hub.
#include <string>

#include "combat/health_manager.hpp"
#include "content/city_districts.hpp"
#include "content/city_life.hpp"
#include "content/combat_templates.hpp"
#include "content/enemies.hpp"
#include "content/gameplay_scene.hpp"
#include "content/hero_parts.hpp"
#include "content/model_looks.hpp"
#include "content/scene_objects.hpp"
#include "content/widgets.hpp"
#include "engine/animation/animation.hpp"
#include "engine/animation/animator.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/model/model.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "level/facebook_share_score.hpp"
#include "level/game_play.hpp"
#include "level/game_setup.hpp"
#include "level/move_towards.hpp"
#include "player/robot_cameras.hpp"
#include "player/robot_transformation.hpp"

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

// The arena stands at the robot district's height, so the helicopter form's band above it is
// the same sky as in the city's robot levels.
constexpr float kGround = gameplay::kDistrictGround;

// The world: the ground, and the escorted walker with its street.
void buildWorld(engine::Scene& s) {
  GameObject* ground = solidBox(s, "Ground", "ground", {0, kGround - 0.5f, 150}, {400, 1, 700},
                                Color{0.42f, 0.42f, 0.44f, 1});
  ground->getComponent<engine::BoxCollider>()->walkable = true;
  node(s, "Road", ground, {0, 0.51f, 0})
      ->addComponent<engine::MeshRenderer>(engine::Primitive::Box, Vec3(40, 0.02f, 700), Color{0.22f, 0.22f, 0.24f, 1});
  // The district's lower ground goes on round the street, out past the fog.
  const float beyond = districts::kGroundBeyond;
  groundAround(s, "Lowland", "ground", {-200, 200, -200, 500}, {-200 - beyond, 200 + beyond, -200 - beyond, 500 + beyond},
               kGround, districts::kLowland);

  // The arena is a street of the robot district: factory halls and workshops face each other
  // across it, well off the robots' posts and the walker's way. They are only seen, as the
  // district's own props are.
  GameObject* yard = node(s, "ArenaDressing");
  for (int i = 0; i < 12; ++i)
    for (int side = -1; side <= 1; side += 2) {
      GameObject* hall = node(s, "Hall", yard, {side * 72.0f, kGround, -60.0f + 44.0f * static_cast<float>(i)});
      hall->transform().setLocalEulerAngles({0, side * 90.0f, 0});
      engine::attachModel(*hall, (i + (side > 0)) % 3 ? "factory_hall" : "workshop");
    }

  // The escorted walker: following it to the end of its long street finishes the level too, but
  // slowly (about a hundred seconds), so bringing the robots down is the quicker way.
  GameObject* path = node(s, "WalkerPath");
  for (int i = 1; i <= 6; ++i)
    node(s, "Point" + std::to_string(i), path, {(i % 2) * 8.0f - 20, kGround + 1, 25.0f * i});
  GameObject* walkerObj = node(s, "Walker", nullptr, {-20, kGround + 1, 5});
  const Color jacket{0.9f, 0.8f, 0.2f, 1};
  auto* standIn = walkerObj->addComponent<engine::MeshRenderer>(engine::Primitive::Capsule, Vec3(1, 2, 1), jacket);
  // A person in a yellow jacket on the city's walking figure, feet on the street.
  GameObject* figure = node(s, "Figure", walkerObj, {0, -1, 0});
  if (engine::attachModel(*figure, "figure")) {
    standIn->setEnabled(false);
    looks::recolour(*figure, "figure", "Shirt", jacket);
    figure->addComponent<engine::Animator>()->controller = city_life::pedestrianController();
  }
  auto* clips = walkerObj->addComponent<engine::Animation>();
  clips->addClip("walk", 1.0f, true);
  clips->addClip("idle", 2.0f, true);
  clips->clip = "walk";
  auto* walker = walkerObj->addComponent<game::MoveTowards>();
  walker->MovingPoints = path;
  walker->moveSpeed = 1.5f;
  walker->isMove = true;
}

// The player: the robot with its bike, car and helicopter forms, free to move from the start
// (this layout has no count-down; its controls come with Play).
gameplay::heroes::Robot buildPlayer(engine::Scene& s) {
  const gameplay::heroes::Robot robot = gameplay::heroes::buildRobot(s, {nullptr, nullptr, nullptr});
  robot.root->setActive(true);
  if (auto* body = robot.forms->basicRobot->getComponent<engine::Rigidbody>())
    body->constraints = engine::RigidbodyConstraints::None;
  return robot;
}

// The set-up's screens: the mission statement, the HUD, the pause and outcome dialogues.
engine::Image* buildScreens(GameObject* canvas, game::GameSetup* setup) {
  GameObject* statement = panel(canvas, "MissionStatement", {0, 0, 0, 0.6f});
  setup->missionStatementDialogue = statement;
  setup->missionStatement = label(statement, "Statement", "", {0.5f, 0.6f}, {0, 0}, {900, 100}, 36);
  setupButton(statement, "PlayBtn", {0.5f, 0.3f}, "PLAY", setup, &game::GameSetup::btn_Play);
  // The way back to the menu before play starts; Esc is its key.
  keyed(setupButton(statement, "MenuBtn", {0.5f, 0.16f}, "MENU", setup, &game::GameSetup::btn_main),
        engine::KeyCode::Escape);
  GameObject* hudPanel = hidden(panel(canvas, "GamePlayUI"));
  setup->GamePlayObjects.emplace_back(hudPanel);
  // A dark strip under the top bar's numbers, so they read over a bright sky.
  image(hudPanel, "TopBarBacking", {0.5f, 1}, {0, -50}, {1280, 100}, {0, 0, 0, 0.35f});
  setup->levelNoText = label(hudPanel, "LevelNo", "", {0.1f, 0.94f}, {0, 0}, {200, 40}, 28);
  // The health bar on a dark track, named under it as the numbers are.
  image(hudPanel, "HealthBarTrack", {0.1f, 0.87f}, {60, 0}, {308, 32}, {0, 0, 0, 0.55f});
  engine::Image* healthBar = bar(hudPanel, "HealthBar", {0.1f, 0.87f}, {60, 0}, Color{0.2f, 0.85f, 0.3f, 1});
  label(hudPanel, "HealthCaption", "HEALTH", {0.1f, 0.87f}, {60, -28}, {300, 20}, 16)->color = {1, 0.85f, 0.35f, 1};
  setup->timeText = label(hudPanel, "TimeText", "", {0.5f, 0.94f}, {0, 0}, {200, 40}, 28);
  setup->targetText = label(hudPanel, "TargetText", "", {0.66f, 0.94f}, {0, 0}, {120, 40}, 28);
  setup->cashText = label(hudPanel, "CashText", "", {0.78f, 0.94f}, {0, 0}, {120, 40}, 28);
  // What the bare numbers count: the seconds, the robots still to bring down, the menus' coins.
  for (auto [x, caption] : {std::pair{0.5f, "TIME"}, std::pair{0.66f, "TARGETS"}, std::pair{0.78f, "COINS"}})
    label(hudPanel, std::string(caption) + "Caption", caption, {x, 0.94f}, {0, -30}, {120, 20}, 16)->color = {
        1, 0.85f, 0.35f, 1};
  // Pause and how-to-play belong to play: they are not there over the statement or an outcome.
  // They keep to the top bar, above every form's transform and fire buttons.
  setup->pauseButton =
      setupButton(hudPanel, "PauseBtn", {0.97f, 0.94f}, "II", setup, &game::GameSetup::Pause, {70, 70});
  // H for help: the key list's letters are the robot's controls.
  keyed(setupButton(hudPanel, "HowToPlayBtn", {0.91f, 0.94f}, "?", setup, &game::GameSetup::HowToPlay, {70, 70}),
        engine::KeyCode::H);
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
  keyed(setupButton(setup->successDialogue.get(), "ShareBtn", {0.5f, 0.2f}, "SHARE", share,
                    &game::FacebookShareScore::ShareScoreOnFB),
        engine::KeyCode::S);
  setup->timeUpDialogue = outcome("TimeUpDialogue", "TIME'S UP", false);
  setup->crashDialogue = outcome("CrashDialogue", "CRASHED", false);
  setup->gameOverDialogue = outcome("GameOverDialogue", "GAME OVER", false);
  setup->howToPlay = hidden(panel(canvas, "HowToPlay", {0, 0, 0, 0.6f}));
  label(setup->howToPlay.get(), "Text",
        "Bring down the enemy robots with the robot's guns before the clock runs out, or see the walker to the end of its street. BIKE, CAR and HELI change the robot's form.",
        {0.5f, 0.6f}, {0, 0}, {900, 160}, 30);
  setupButton(setup->howToPlay.get(), "OkBtn", {0.5f, 0.3f}, "OK", setup, &game::GameSetup::Resume);
  return healthBar;
}

}  // namespace

void buildRobotLevelsScene(engine::Scene& s) {
  for (auto [name, length] : {std::pair{"levelComplete", 2.0f}, std::pair{"levelFailed", 2.0f},
                              std::pair{"gamePlay", 60.0f}, std::pair{"button", 0.2f}})
    engine::AudioClip::add(engine::AudioClip::silent(name, length));
  buildWorld(s);
  const gameplay::heroes::Robot robot = buildPlayer(s);

  // The set-up sits on the object named "MainCamera": here the chase camera of the robot's forms.
  game::FollowCamera2* chase = gameplay::heroes::chaseCamera(s, robot, nullptr);
  GameObject* camObj = &chase->gameObject();
  camObj->setName("MainCamera");
  camObj->transform().setPosition({0, kGround + 6, -10});
  camObj->addComponent<engine::AudioSource>();
  auto* setup = camObj->addComponent<game::GameSetup>();
  camObj->addComponent<game::GamePlay>();
  setup->player = robot.forms->basicRobot;

  GameObject* canvas = node(s, "Canvas");
  canvas->addComponent<engine::Canvas>();
  engine::Image* healthBar = buildScreens(canvas, setup);
  // Every form shows its health on the one bar.
  for (auto* form : {&robot.forms->basicRobot, &robot.forms->bikeRobot, &robot.forms->carRobot, &robot.forms->heliRobot})
    (*form)->getComponent<game::HealthManager>()->healthProgress = healthBar;
  gameplay::heroes::buildRobotControls(*setup, robot, chase);

  // The robots hold posts up the street, facing the player, each out of the others' hearing
  // (they notice the player within 45), so a level's robots come on one after another.
  const engine::Template enemy = enemies::robot(true);
  for (int i = 0; i < 5; ++i) {
    setup->PlayerSpawnPoints.emplace_back(
        node(s, "SpawnPoint" + std::to_string(i + 1), nullptr, {0, kGround + 0.1f, -2.0f * i}));
    const Vec3 post((i % 2 ? -10.0f : 10.0f), kGround, 90.0f + 55 * i);
    GameObject* r = engine::instantiate(enemy, post, engine::euler(0, 180, 0));
    r->setName("EnemyRobot" + std::to_string(i + 1));
    r->setActive(false);
    setup->enemyRobots.emplace_back(r);
  }
  setup->isTimeCount = true;
  setup->maxTime = 150;
}

}  // namespace content
