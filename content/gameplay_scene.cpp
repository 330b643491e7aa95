#include "content/gameplay_scene.hpp"
#include "content/vehicles.hpp"

#include <string>

#include "engine/animation/animation.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/animator_controller.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/fx/minimap_marker.hpp"
#include "engine/fx/screen_fader.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/vehicle/car_controller.hpp"
#include "engine/vehicle/driving_canvas.hpp"
#include "level/enemy_ai_ranking.hpp"
#include "level/facebook_share_score.hpp"
#include "level/game_play.hpp"
#include "level/game_setup.hpp"
#include "level/hudscript.hpp"
#include "level/level_spawner.hpp"
#include "level/move_towards.hpp"
#include "player/civillian_loading.hpp"
#include "player/flying_bus_script.hpp"
#include "player/ground_detector.hpp"
#include "player/player_car_controller.hpp"
#include "player/race_handler.hpp"
#include "player/smooth_follow.hpp"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

namespace {

GameObject* object(Scene& s, const std::string& name, GameObject* parent = nullptr, Vec3 local = {0, 0, 0}) {
  GameObject* g = s.createObject(name);
  if (parent) g->transform().setParent(&parent->transform(), false);
  g->transform().setLocalPosition(local);
  return g;
}

// A solid (or trigger) box that is also drawn.
GameObject* box(Scene& s, const std::string& name, const char* tag, Vec3 center, Vec3 size, Color color,
                bool trigger = false, GameObject* parent = nullptr) {
  GameObject* g = object(s, name, parent, center);
  if (tag) g->setTag(tag);
  auto* c = g->addComponent<engine::BoxCollider>();
  c->size = size;
  c->isTrigger = trigger;
  g->addComponent<engine::MeshRenderer>(engine::Primitive::Box, size, color);
  return g;
}

engine::Camera* camera(Scene& s, const std::string& name, float depth, bool on, GameObject* parent = nullptr) {
  GameObject* g = object(s, name, parent);
  auto* cam = g->addComponent<engine::Camera>();
  cam->depth = depth;
  cam->setEnabled(on);
  return cam;
}

// --- widgets ---
GameObject* widget(Scene& s, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                   bool active = true) {
  GameObject* g = object(s, name, parent);
  engine::rectTransformOf(*g).place(anchor, pos, size);
  g->setActive(active);
  return g;
}
GameObject* panel(Scene& s, const std::string& name, GameObject* parent, bool active, Color color = {0, 0, 0, 0}) {
  GameObject* g = object(s, name, parent);
  engine::rectTransformOf(*g).stretch();
  if (color.a > 0) {
    auto* img = g->addComponent<engine::Image>();
    img->color = color;
  }
  g->setActive(active);
  return g;
}
engine::Text* label(Scene& s, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                    const std::string& text, float fontSize = 28) {
  auto* t = widget(s, name, parent, anchor, pos, size)->addComponent<engine::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = engine::TextAnchor::MiddleCenter;
  return t;
}
engine::Button* button(Scene& s, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                       const std::string& caption, engine::Component* target, const std::string& op,
                       bool active = true) {
  GameObject* g = widget(s, name, parent, anchor, pos, size, active);
  auto* img = g->addComponent<engine::Image>();
  img->color = {0.15f, 0.45f, 0.85f, 0.9f};
  auto* b = g->addComponent<engine::Button>();
  if (target) b->onClick.addCall(target, op);
  label(s, "Text", g, {0.5f, 0.5f}, {0, 0}, size, caption, 24);
  return b;
}
engine::Button* holdButton(Scene& s, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos,
                            const std::string& caption, engine::Component* target, const std::string& down,
                            const std::string& up) {
  GameObject* g = widget(s, name, parent, anchor, pos, {110, 110});
  g->addComponent<engine::Image>()->color = {0.2f, 0.2f, 0.2f, 0.7f};
  auto* b = g->addComponent<engine::Button>();
  if (target) {
    b->onDown.addCall(target, down);
    b->onUp.addCall(target, up);
  }
  label(s, "Text", g, {0.5f, 0.5f}, {0, 0}, {110, 110}, caption, 24);
  return b;
}
engine::Image* bar(Scene& s, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Color color) {
  GameObject* g = widget(s, name, parent, anchor, pos, {300, 24});
  auto* img = g->addComponent<engine::Image>();
  img->type = engine::Image::Type::Filled;
  img->color = color;
  return img;
}

// A passenger's walk: idle until "walking", then forward on root motion.
engine::AnimatorControllerPtr passengerController() {
  auto c = std::make_shared<engine::AnimatorController>();
  c->parameter("walking", engine::AnimatorParameterType::Trigger);
  c->state("Idle", 1.0f, true);
  c->state("Walk", 1.0f, true).rootVelocity = Vec3(0, 0, 2.5f);
  c->fromAnyState("Walk").when("walking");
  return c;
}

struct Vehicle {
  GameObject* root;
  game::FlyingBusScript* flight;
  game::RaceHandler* race;
};

// One player vehicle: body, wings, trails, flying controls and the ground probe.
Vehicle vehicle(Scene& s, int n, Color color, engine::Template wreckTemplate, engine::Template explosionTemplate) {
  GameObject* car = object(s, "PlayerCar" + std::to_string(n), nullptr, {0, 94.0f, 0});
  car->setTag("Player");
  auto* body = car->addComponent<engine::Rigidbody>();
  body->mass = 1200;
  body->drag = 0.2f;
  body->angularDrag = 2.0f;
  // Held still until the count-down releases it.
  body->constraints = engine::RigidbodyConstraints::FreezeAll;
  auto* shape = car->addComponent<engine::BoxCollider>();
  shape->size = {2.0f, 0.8f, 4.2f};
  shape->center = {0, 0.6f, 0};  // the wheels carry it above the road
  car->addComponent<game::PlayerCarController>();
  car->addComponent<engine::MinimapMarker>()->color = color;
  GameObject* chassis = object(s, "ChassisJoint(Clone)", car, {0, 0.6f, 0});
  chassis->addComponent<engine::MeshRenderer>(engine::Primitive::Box, Vec3(2.0f, 1.0f, 4.2f), color);
  object(s, "Cabin", chassis, {0, 0.8f, -0.3f})
      ->addComponent<engine::MeshRenderer>(engine::Primitive::Box, Vec3(1.8f, 0.7f, 2.2f), Color{0.2f, 0.25f, 0.3f, 1});
  GameObject* wings = object(s, "Wings", car, {0, 0.2f, 0});
  wings->addComponent<engine::MeshRenderer>(engine::Primitive::Box, Vec3(7.0f, 0.12f, 1.6f), Color{0.9f, 0.9f, 0.95f, 1});
  wings->transform().setLocalScale(Vec3(0.2f));
  GameObject* trails = object(s, "Trails", car, {0, 0, -2.6f});
  trails->addComponent<engine::MeshRenderer>(engine::Primitive::Box, Vec3(0.4f, 0.4f, 3.0f), Color{1, 0.6f, 0.1f, 0.6f});
  trails->setActive(false);
  GameObject* point = object(s, "FlyTowardsPoint", car, {0, 0, 3.0f});

  auto* flight = car->addComponent<game::FlyingBusScript>();
  flight->setEnabled(false);  // the HUD's fly button switches it on
  flight->FlyTowardsPoint = point;
  flight->trails = trails;
  auto* race = car->addComponent<game::RaceHandler>();
  race->wings = wings;
  race->wreck = wreckTemplate;
  race->explosion = explosionTemplate;

  // The flying controls ride with the vehicle and show in fly mode.
  GameObject* flying = object(s, "FlyingCanvas", car);
  flying->addComponent<engine::Canvas>()->sortingOrder = 5;
  GameObject* leverObj = widget(s, "LiftLever", flying, {0.08f, 0.5f}, {0, 0}, {70, 360});
  leverObj->addComponent<engine::Image>()->color = {0.1f, 0.1f, 0.1f, 0.6f};
  auto* lever = leverObj->addComponent<engine::Slider>();
  lever->direction = engine::RangeWidget::Direction::BottomToTop;
  lever->setValueWithoutNotify(0.5f);
  flight->liftControls = lever;
  holdButton(s, "Up", flying, {0.18f, 0.65f}, {0, 0}, "UP", flight, "upPressed", "upReleased");
  holdButton(s, "Down", flying, {0.18f, 0.35f}, {0, 0}, "DOWN", flight, "dwnPressed", "dwnReleased");
  holdButton(s, "Forward", flying, {0.9f, 0.3f}, {0, 0}, "GO", flight, "fwdPressed", "fwdReleased");
  holdButton(s, "Brake", flying, {0.78f, 0.18f}, {0, 0}, "STOP", flight, "bwdPressed", "bwdReleased");
  holdButton(s, "Left", flying, {0.62f, 0.18f}, {0, 0}, "<", flight, "lftPressed", "lftReleased");
  holdButton(s, "Right", flying, {0.7f, 0.3f}, {0, 0}, ">", flight, "rightPressed", "rightReleased");
  auto* meter = bar(s, "FlyingTimeBar", flying, {0.5f, 0.92f}, {0, 0}, {0.3f, 0.8f, 1, 1});
  flying->setActive(false);

  GameObject* probe = object(s, "GroundDetector", car, {0, 0.1f, 0});
  auto* ground = probe->addComponent<game::GroundDetector>();
  ground->flyingTimeBar = meter;
  ground->flyingTime = 0.04f;  // 25 s of airtime, and as long to recharge once spent

  car->setActive(false);  // the spawner activates the chosen one
  return {car, flight, race};
}

}  // namespace

void buildGameplayScene(Scene& s) {
  // The setup wakes first: the HUD and the vehicle read the selection it settles.
  GameObject* spawnerObj = object(s, "LevelSpawner");
  auto* spawner = spawnerObj->addComponent<game::levelSpawner>();
  const Color grass{0.35f, 0.55f, 0.3f, 1}, road{0.25f, 0.25f, 0.27f, 1}, water{0.15f, 0.35f, 0.75f, 0.9f};

  // --- the city: ground, road, buildings, the premises volume and the water around it ---
  GameObject* ground = box(s, "Ground", "ground", {0, kGroundTop - 0.5f, 450}, {240, 1, 1100}, grass);
  ground->getComponent<engine::BoxCollider>()->walkable = true;
  object(s, "Road", ground, {0, 0.51f, 0})->addComponent<engine::MeshRenderer>(engine::Primitive::Box, Vec3(16, 0.02f, 1100), road);
  GameObject* city = object(s, "City");
  for (int i = 0; i < 24; ++i) {
    const float z = -60.0f + 45.0f * i;
    for (int side = -1; side <= 1; side += 2) {
      const float h = 20.0f + static_cast<float>((i * 37 + side * 11 + 50) % 50);
      box(s, "Building", "buildings", {side * 38.0f, kGroundTop + h / 2, z}, {24, h, 30},
          Color{0.55f + 0.01f * (i % 7), 0.55f, 0.6f, 1}, false, city);
    }
    if (i % 3 == 1)
      for (int side = -1; side <= 1; side += 2)
        box(s, "Block", "block", {side * 12.5f, kGroundTop + 0.5f, z}, {1, 1, 6}, Color{0.9f, 0.5f, 0.1f, 1}, false, city);
  }
  box(s, "CityPremises", "cityPremises", {0, 130, 450}, {240, 90, 1100}, Color{0, 0, 0, 0}, true);
  s.rootObjects().back()->getComponent<engine::MeshRenderer>()->setEnabled(false);
  for (int side = -1; side <= 1; side += 2) {
    box(s, "Water", "water", {side * 220.0f, kGroundTop - 1.5f, 450}, {200, 2, 1500}, water, true);
    box(s, "Water", "water", {0, kGroundTop - 1.5f, 450 + side * 650.0f}, {240, 2, 200}, water, true);
  }

  // --- markers, passengers, race course ---
  GameObject* pickup = box(s, "PickupPoint", "pickup", {0, 95, 80}, {8, 4, 3}, Color{1, 0.85f, 0.1f, 0.5f}, true);
  pickup->addComponent<engine::MinimapMarker>()->color = Color::yellow();
  // Tall enough to catch a vehicle flying over the finish as well as one driving through it.
  GameObject* finish = box(s, "FinishPoint", "Finish", {0, 94, 400}, {60, 200, 3}, Color{0.1f, 1, 0.3f, 0.35f}, true);
  finish->addComponent<engine::MinimapMarker>()->color = Color::green();
  std::vector<GameObject*> passengers;
  for (int i = 0; i < 3; ++i) {
    GameObject* p = object(s, "Passenger" + std::to_string(i + 1), nullptr, {-60.0f - 3.0f * i, 94.4f, -80});
    p->setTag("Civillian");
    p->addComponent<engine::MeshRenderer>(engine::Primitive::Capsule, Vec3(0.8f, 1.8f, 0.8f), Color{0.9f, 0.3f, 0.3f, 1});
    auto* capsule = p->addComponent<engine::CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    capsule->isTrigger = true;
    capsule->setEnabled(false);  // switched on when the vehicle stops for them
    auto* anim = p->addComponent<engine::Animator>();
    anim->controller = passengerController();
    anim->applyRootMotion = true;
    p->addComponent<game::CivillianLoading>();
    passengers.push_back(p);
  }
  GameObject* waypoints = object(s, "Waypoints Container", nullptr, {0, 94, 0});
  for (int i = 1; i <= 11; ++i) object(s, "Waypoint" + std::to_string(i), waypoints, {0, 0, 50.0f * i});
  for (int i = 1; i <= 5; ++i) {
    GameObject* cp = box(s, "RankPoint" + std::to_string(i), "RankCounter", {0, 110, 100.0f * i}, {80, 40, 2},
                         Color{0, 0, 0, 0}, true);
    cp->getComponent<engine::MeshRenderer>()->setEnabled(false);
  }

  // --- cameras ---
  engine::Camera* details = camera(s, "MissionDetailsCamera", 5, true);
  auto* detailsFollow = details->gameObject().addComponent<game::SmoothFollow>();
  detailsFollow->distance = 30;
  detailsFollow->height = 25;
  GameObject* kit = object(s, "CarKit_Car Camera");
  GameObject* pivot = object(s, "Pivot", kit);
  engine::Camera* carCam = camera(s, "Main Camera", 0, false, pivot);
  carCam->gameObject().setTag("MainCamera");
  auto* carFollow = carCam->gameObject().addComponent<engine::CarCamera>();
  carFollow->distance = 8;
  carFollow->height = 3;
  engine::Camera* flyingCam = camera(s, "FlyingCamera", 2, false);
  auto* flyFollow = flyingCam->gameObject().addComponent<game::SmoothFollow>();
  flyFollow->distance = 14;
  flyFollow->height = 5;
  flyFollow->rotationDamping = 2;
  flyFollow->heightDamping = 3;
  engine::Camera* pickupCam = camera(s, "PickupCamera", 3, false);
  auto* pickupFollow = pickupCam->gameObject().addComponent<game::SmoothFollow>();
  pickupFollow->distance = 12;
  pickupFollow->height = 6;
  camera(s, "FinishLineCamera", 4, false);

  // --- templates used at a wreck ---
  engine::Template wreckT = [] {
    GameObject* g = GameObject::create("BurntCar");
    g->addComponent<engine::MeshRenderer>(engine::Primitive::Box, Vec3(2, 0.8f, 4.2f), Color{0.1f, 0.1f, 0.1f, 1});
    return g;
  };
  engine::Template explosionT = [] {
    GameObject* g = GameObject::create("Explosion");
    g->addComponent<engine::MeshRenderer>(engine::Primitive::Sphere, Vec3(6), Color{1, 0.5f, 0.1f, 0.7f});
    engine::destroy(g, 1.5f);
    return g;
  };

  // --- the player vehicles ---
  std::vector<Vehicle> cars;
  for (int i = 0; i < kVehicleCount; ++i) cars.push_back(vehicle(s, i + 1, kVehicleColours[i], wreckT, explosionT));

  // --- rivals: driven along the course once the count-down ends ---
  std::vector<GameObject*> rivals;
  for (int i = 0; i < 3; ++i) {
    const float x = i == 1 ? 5.0f : -5.0f;
    GameObject* r = object(s, "RivalCar" + std::to_string(i + 1), nullptr, {x, 94.0f, -8.0f - 7.0f * (i / 2)});
    r->setTag("EnemyCar");
    auto* body = r->addComponent<engine::Rigidbody>();
    body->mass = 1200;
    body->angularDrag = 2;
    auto* shape = r->addComponent<engine::BoxCollider>();
    shape->size = {2.0f, 0.8f, 4.2f};
    shape->center = {0, 0.6f, 0};
    object(s, "Body", r, {0, 0.6f, 0})
        ->addComponent<engine::MeshRenderer>(engine::Primitive::Box, Vec3(2, 0.8f, 4.2f), Color{0.5f, 0.1f, 0.6f, 1});
    auto* ctl = r->addComponent<engine::CarController>();
    ctl->maxSpeed = 70;
    auto* ai = r->addComponent<engine::CarAIController>();
    ai->drivingEnabled = false;  // held until "GO!"
    ai->waypointContainer = waypoints;
    ai->loop = false;
    ai->cruiseSpeed = 55 + 5.0f * i;
    r->addComponent<game::EnemyAIRanking>();
    r->addComponent<engine::MinimapMarker>()->color = Color::red();
    r->setActive(false);  // the level's record says how many race
    rivals.push_back(r);
  }

  // --- the HUD ---
  GameObject* hudObj = object(s, "HUD");
  hudObj->addComponent<engine::Canvas>()->sortingOrder = 10;
  auto* hud = hudObj->addComponent<game::hudscript>();
  GameObject* game = panel(s, "GameScreen", hudObj, true);
  hud->gameScreen = game;
  auto* health = bar(s, "HealthBar", game, {0.2f, 0.94f}, {0, 0}, {0.9f, 0.2f, 0.2f, 1});
  hud->healthBarImg = health;
  hud->milesText = label(s, "MilesText", game, {0.85f, 0.94f}, {0, 0}, {300, 40}, "Miles: 0");
  hud->CashWallet.emplace_back(label(s, "CashText", game, {0.85f, 0.88f}, {0, 0}, {300, 40}, "Total Score: 0"));
  hud->countdown = label(s, "Countdown", game, {0.5f, 0.6f}, {0, 0}, {300, 120}, "", 96);
  button(s, "PauseBtn", game, {0.96f, 0.94f}, {0, 0}, {70, 70}, "II", hud, "PauseGame");
  hud->timeBar = bar(s, "TimeBar", game, {0.5f, 0.97f}, {0, 0}, {1, 1, 1, 1});
  hud->timeBar->gameObject().setActive(false);
  hud->lookText = widget(s, "LookText", game, {0.3f, 0.2f}, {0, 0}, {300, 40}, false);
  hud->moveText = widget(s, "MoveText", game, {0.7f, 0.2f}, {0, 0}, {300, 40}, false);
  hud->miniMap = widget(s, "MiniMap", game, {0.1f, 0.8f}, {0, 0}, {180, 180}, false);
  hud->robotControls = panel(s, "RobotControls", game, false);
  hud->bikeControls = panel(s, "BikeControls", game, false);
  hud->carControls = panel(s, "CarControls", game, false);
  hud->heliControls = panel(s, "HeliControls", game, false);
  hud->canvasList.emplace_back(game);

  GameObject* details_ = panel(s, "MissionDetails", hudObj, true, {0, 0, 0, 0.55f});
  hud->missionDetails = details_;
  auto* instructions = label(s, "Instructions", details_, {0.5f, 0.6f}, {0, 0}, {900, 120}, "", 36);
  button(s, "DoneBtn", details_, {0.5f, 0.3f}, {0, 0}, {220, 70}, "SKIP", hud, "OnDonePressed");

  GameObject* pause = panel(s, "PauseScreen", hudObj, false, {0, 0, 0, 0.6f});
  hud->pauseScreen = pause;
  button(s, "ResumeBtn", pause, {0.5f, 0.55f}, {0, 0}, {260, 70}, "RESUME", hud, "ResumeGame");
  button(s, "MenuBtn", pause, {0.5f, 0.4f}, {0, 0}, {260, 70}, "MENU", hud, "onMenuPressed");

  GameObject* failed = panel(s, "LevelFailed", hudObj, false, {0.3f, 0, 0, 0.6f});
  hud->levelFailed = failed;
  label(s, "Title", failed, {0.5f, 0.75f}, {0, 0}, {600, 80}, "LEVEL FAILED", 56);
  button(s, "RetryBtn", failed, {0.35f, 0.35f}, {0, 0}, {240, 70}, "RETRY", hud, "onRetryPressed");
  button(s, "MenuBtn", failed, {0.65f, 0.35f}, {0, 0}, {240, 70}, "MENU", hud, "onMenuPressed");
  engine::Button* revive = button(s, "ReviveBtn", failed, {0.5f, 0.5f}, {0, 0}, {320, 70}, "WATCH VIDEO", hud,
                                  "showRewardedVideo");

  GameObject* timesUp = panel(s, "TimesUp", hudObj, false, {0.3f, 0.2f, 0, 0.6f});
  hud->timesUp = timesUp;
  label(s, "Title", timesUp, {0.5f, 0.75f}, {0, 0}, {600, 80}, "TIME'S UP", 56);
  button(s, "RetryBtn", timesUp, {0.35f, 0.35f}, {0, 0}, {240, 70}, "RETRY", hud, "onRetryPressed");
  button(s, "MenuBtn", timesUp, {0.65f, 0.35f}, {0, 0}, {240, 70}, "MENU", hud, "onMenuPressed");

  GameObject* complete = panel(s, "LevelComplete", hudObj, false, {0, 0.25f, 0, 0.6f});
  hud->levelComplete = complete;
  label(s, "Title", complete, {0.5f, 0.8f}, {0, 0}, {600, 80}, "LEVEL COMPLETE", 56);
  hud->ScoreText = label(s, "ScoreText", complete, {0.5f, 0.65f}, {0, 0}, {600, 60}, "");
  hud->motivationText = label(s, "MotivationText", complete, {0.5f, 0.55f}, {0, 0}, {600, 60}, "");
  hud->completeReward = label(s, "CompleteReward", complete, {0.5f, 0.47f}, {0, 0}, {300, 50}, "");
  hud->hudtext = label(s, "HudText", complete, {0.5f, 0.42f}, {0, 0}, {300, 50}, "");
  button(s, "NextBtn", complete, {0.35f, 0.25f}, {0, 0}, {240, 70}, "NEXT", hud, "onNextPressed");
  button(s, "MenuBtn", complete, {0.65f, 0.25f}, {0, 0}, {240, 70}, "MENU", hud, "onMenuPressed");

  for (int i = 1; i <= 3; ++i) {
    GameObject* p = panel(s, "PanelCar" + std::to_string(i), hudObj, false, {0, 0, 0.2f, 0.7f});
    button(s, "BackBtn", p, {0.5f, 0.2f}, {0, 0}, {220, 70}, "BACK", hud, "CarPanelBack");
    (i == 1 ? hud->panelcar1 : i == 2 ? hud->panelcar2 : hud->panelcar3) = p;
  }
  GameObject* fader = panel(s, "ScreenFader", hudObj, true, {0, 0, 0, 1});
  auto* fade = fader->addComponent<engine::ScreenFader>();
  fade->duration = 3;
  fade->image()->setEnabled(false);
  fade->setEnabled(false);
  hud->imgFader = fader;
  auto sound = [&](const char* name, float length) {
    engine::AudioClip::add(engine::AudioClip::silent(name, length));
    auto* src = object(s, name, hudObj)->addComponent<engine::AudioSource>();
    src->clip = engine::AudioClip::load(name);
    return src;
  };
  hud->btnClicked = sound("click", 0.2f);
  hud->completeSound = sound("levelComplete", 2.0f);
  hud->failedSound = sound("levelFailed", 2.0f);
  hud->explosion = sound("explosion", 1.5f);

  // The driving controls; their canvas is switched on at the end of the count-down.
  GameObject* carKit = object(s, "CarKitCanvas");
  carKit->addComponent<engine::Canvas>()->sortingOrder = 8;
  carKit->getComponent<engine::Canvas>()->setEnabled(false);
  hud->CarKitCanvas = carKit;
  // The car package's driving canvas reads its pedals and steering buttons by name while held;
  // it drives the active car that has no AI driver, which is the player's.
  carKit->addComponent<engine::DrivingCanvas>()->setEnabled(false);
  holdButton(s, "GasBtn", carKit, {0.92f, 0.2f}, {0, 0}, "GAS", nullptr, "", "");
  holdButton(s, "BrakeBtn", carKit, {0.8f, 0.15f}, {0, 0}, "BRAKE", nullptr, "", "");
  holdButton(s, "LeftBtn", carKit, {0.08f, 0.18f}, {0, 0}, "<", nullptr, "", "");
  holdButton(s, "RightBtn", carKit, {0.2f, 0.18f}, {0, 0}, ">", nullptr, "", "");
  engine::Button* flyBtn = button(s, "FlyBtn", carKit, {0.9f, 0.55f}, {0, 0}, {150, 150}, "FLY", hud,
                                  "OnFlyBtnPressed", false);
  hud->CarFlyBtn = &flyBtn->gameObject();
  hud->canvasList.emplace_back(carKit);

  // --- the level's setup ---
  for (auto& c : cars) spawner->Players.emplace_back(c.root);
  spawner->missionDetailCam = &details->gameObject();
  spawner->FinishCamera = GameObject::find("FinishLineCamera");
  spawner->PickupCam = &pickupCam->gameObject();
  spawner->finishPos = finish;
  spawner->pickupPoint = pickup;
  for (auto* p : passengers) spawner->civillian.emplace_back(p);
  spawner->instructions = instructions;
  spawner->hud = hud;
  for (auto& c : cars) c.race->healthProgress = health;
  for (auto* r : rivals) spawner->rivals.emplace_back(r);
  (void)revive;
}

void buildRobotLevelsScene(Scene& s) {
  const Color grass{0.4f, 0.5f, 0.35f, 1};
  for (auto [name, length] : {std::pair{"levelComplete", 2.0f}, std::pair{"levelFailed", 2.0f},
                              std::pair{"gamePlay", 60.0f}, std::pair{"button", 0.2f}})
    engine::AudioClip::add(engine::AudioClip::silent(name, length));
  GameObject* ground = box(s, "Ground", "ground", {0, -0.5f, 0}, {400, 1, 400}, grass);
  ground->getComponent<engine::BoxCollider>()->walkable = true;

  GameObject* player = object(s, "Player", nullptr, {0, 1, 0});
  player->setTag("Player");
  player->addComponent<engine::MeshRenderer>(engine::Primitive::Capsule, Vec3(1, 2, 1), Color{0.2f, 0.4f, 0.9f, 1});

  // The escorted walker: following it to the end of its street finishes the level.
  GameObject* path = object(s, "WalkerPath");
  for (int i = 1; i <= 4; ++i) object(s, "Point" + std::to_string(i), path, {(i % 2) * 8.0f, 1, 20.0f * i});
  GameObject* walkerObj = object(s, "Walker", nullptr, {0, 1, 5});
  walkerObj->addComponent<engine::MeshRenderer>(engine::Primitive::Capsule, Vec3(1, 2, 1), Color{0.9f, 0.8f, 0.2f, 1});
  auto* clips = walkerObj->addComponent<engine::Animation>();
  clips->addClip("walk", 1.0f, true);
  clips->addClip("idle", 2.0f, true);
  clips->clip = "walk";
  auto* walker = walkerObj->addComponent<game::MoveTowards>();
  walker->MovingPoints = path;
  walker->isMove = true;

  GameObject* camObj = object(s, "MainCamera", nullptr, {0, 12, -14});
  camObj->setTag("MainCamera");
  camObj->addComponent<engine::Camera>();
  auto* follow = camObj->addComponent<game::SmoothFollow>();
  follow->target = player;
  follow->distance = 14;
  follow->height = 10;
  follow->rotationDamping = 3;
  follow->heightDamping = 3;

  GameObject* canvas = object(s, "Canvas");
  canvas->addComponent<engine::Canvas>();
  camObj->addComponent<engine::AudioSource>();
  auto* setup = camObj->addComponent<game::GameSetup>();
  camObj->addComponent<game::GamePlay>();
  setup->player = player;
  for (int i = 0; i < 5; ++i) {
    setup->PlayerSpawnPoints.emplace_back(object(s, "SpawnPoint" + std::to_string(i + 1), nullptr, {0, 1, -2.0f * i}));
    GameObject* robot = object(s, "EnemyRobot" + std::to_string(i + 1), nullptr, {15.0f + 4 * i, 1, 40});
    robot->setTag("EnemyRobot");
    robot->addComponent<engine::MeshRenderer>(engine::Primitive::Box, Vec3(1.5f, 3, 1.5f), Color{0.6f, 0.1f, 0.1f, 1});
    robot->setActive(false);
    setup->enemyRobots.emplace_back(robot);
  }
  GameObject* statement = panel(s, "MissionStatement", canvas, true, {0, 0, 0, 0.6f});
  setup->missionStatementDialogue = statement;
  setup->missionStatement = label(s, "Statement", statement, {0.5f, 0.6f}, {0, 0}, {900, 100}, "", 36);
  button(s, "PlayBtn", statement, {0.5f, 0.3f}, {0, 0}, {240, 70}, "PLAY", setup, "btn_Play");
  GameObject* hudPanel = panel(s, "GamePlayUI", canvas, false);
  setup->GamePlayObjects.emplace_back(hudPanel);
  setup->levelNoText = label(s, "LevelNo", hudPanel, {0.1f, 0.94f}, {0, 0}, {200, 40}, "");
  setup->timeText = label(s, "TimeText", hudPanel, {0.5f, 0.94f}, {0, 0}, {200, 40}, "");
  setup->targetText = label(s, "TargetText", hudPanel, {0.8f, 0.94f}, {0, 0}, {120, 40}, "");
  setup->cashText = label(s, "CashText", hudPanel, {0.92f, 0.94f}, {0, 0}, {120, 40}, "");
  GameObject* pauseBtn = &button(s, "PauseBtn", canvas, {0.97f, 0.85f}, {0, 0}, {70, 70}, "II", setup, "Pause")->gameObject();
  setup->pauseButton = pauseBtn;
  setup->robotControls = panel(s, "RobotControls", canvas, false);
  setup->bikeControls = panel(s, "BikeControls", canvas, false);
  setup->carControls = panel(s, "CarControls", canvas, false);
  setup->heliControls = panel(s, "HeliControls", canvas, false);
  GameObject* pause = panel(s, "PauseDialogue", canvas, false, {0, 0, 0, 0.6f});
  setup->pauseDialogue = pause;
  button(s, "ResumeBtn", pause, {0.5f, 0.55f}, {0, 0}, {240, 70}, "RESUME", setup, "Resume");
  button(s, "MenuBtn", pause, {0.5f, 0.4f}, {0, 0}, {240, 70}, "MENU", setup, "btn_main");
  auto outcome = [&](const char* name, const char* title, bool next) {
    GameObject* p = panel(s, name, canvas, false, {0, 0, 0, 0.6f});
    label(s, "Title", p, {0.5f, 0.7f}, {0, 0}, {600, 80}, title, 56);
    if (next) button(s, "NextBtn", p, {0.35f, 0.35f}, {0, 0}, {240, 70}, "NEXT", setup, "btn_next");
    else button(s, "RetryBtn", p, {0.35f, 0.35f}, {0, 0}, {240, 70}, "RETRY", setup, "btn_restart");
    button(s, "MenuBtn", p, {0.65f, 0.35f}, {0, 0}, {240, 70}, "MENU", setup, "btn_main");
    return p;
  };
  setup->successDialogue = outcome("SuccessDialogue", "MISSION COMPLETE", true);
  auto* share = canvas->addComponent<game::FacebookShareScore>();
  button(s, "ShareBtn", setup->successDialogue.get(), {0.5f, 0.2f}, {0, 0}, {240, 70}, "SHARE", share, "ShareScoreOnFB");
  setup->timeUpDialogue = outcome("TimeUpDialogue", "TIME'S UP", false);
  setup->crashDialogue = outcome("CrashDialogue", "CRASHED", false);
  setup->gameOverDialogue = outcome("GameOverDialogue", "GAME OVER", false);
  setup->howToPlay = panel(s, "HowToPlay", canvas, false, {0, 0, 0, 0.6f});
  setup->isTimeCount = true;
  setup->maxTime = 150;
}

}  // namespace content
