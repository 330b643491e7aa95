// The robot hero of the "Gameplay" scene: the walking robot and its bike, car and helicopter
// forms, each a complete object, and a morph rig per vehicle that plays the change with its own
// camera. Every named child the transformation reads is here.
#include <array>

#include "combat/health_manager.hpp"
#include "content/combat_templates.hpp"
#include "content/hero_bodies.hpp"
#include "content/hero_parts.hpp"
#include "content/model_looks.hpp"
#include "content/scene_objects.hpp"
#include "engine/animation/animator.hpp"
#include "engine/ui/image.hpp"
#include "engine/fx/minimap_marker.hpp"
#include "engine/fx/third_person_user_control.hpp"
#include "engine/physics/character_body.hpp"
#include "engine/physics/collider.hpp"
#include "engine/vehicle/bike_controller.hpp"
#include "engine/vehicle/car_controller.hpp"
#include "engine/vehicle/helicopter_controller.hpp"
#include "level/checkpoint_reached_check.hpp"
#include "level/hudscript.hpp"
#include "player/hero_character.hpp"
#include "player/player_car_controller.hpp"
#include "player/robot_play.hpp"
#include "player/robot_transformation.hpp"
#include "player/smooth_follow.hpp"

namespace content::gameplay::heroes {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using namespace scene_objects;

namespace {

const Color kSteel{0.55f, 0.6f, 0.7f, 1}, kDark{0.2f, 0.22f, 0.26f, 1}, kGlow{0.2f, 0.8f, 1, 1};
constexpr float kRobotScale = 1.8f;  // a robot about 3.2 m tall

void health(GameObject* form, const Hud& hud) {
  auto* h = form->addComponent<game::HealthManager>();
  h->behaviour = game::BehaviourAction::player;
  h->healthProgress = hud.health;
  h->smokeParticles = combat::smoke();
}

game::RobotPlay* guns(engine::Scene& s, GameObject* form, game::RobotPlay::Player kind, int speed,
                      std::initializer_list<Vec3> muzzles) {
  auto* play = form->addComponent<game::RobotPlay>();
  play->playerForm = kind;
  play->FireSpeed = speed;
  play->bulletPrefab = combat::bullet();
  int i = 0;
  for (const Vec3& m : muzzles) play->bulletSpawnPoints.emplace_back(node(s, "Muzzle" + std::to_string(++i), form, m));
  return play;
}

// Where the rig stands when this vehicle turns back, and where the robot then appears.
void vehicleRefs(engine::Scene& s, GameObject* form) {
  node(s, "TransRef", form, {0, 0, 0});
  node(s, "BasicRobotRef", form, {2.5f, 0, 0});
}

// Each vehicle form's moving parts, dressed in its model: built once for the form its physics
// moves and once, standing still, for the morph rig that unfolds it.
struct BikeParts {
  GameObject *frame, *frontWheel, *rearWheel;
};
BikeParts bikeParts(engine::Scene& s, GameObject* g) {
  GameObject* frame = node(s, "Frame", g);
  frame->addComponent<engine::MeshRenderer>(engine::Primitive::Box, Vec3(0.4f, 0.5f, 1.6f), kSteel)->center = {0, 0.9f, 0};
  node(s, "Seat", frame, {0, 1.2f, -0.3f})->addComponent<engine::MeshRenderer>(engine::Primitive::Box, Vec3(0.35f, 0.15f, 0.6f), kDark);
  BikeParts p{frame, bodies::bone(s, "FrontWheel", g, {0, 0.35f, 0.72f}, Vec3(0.15f, 0.7f, 0.7f), kDark),
              bodies::bone(s, "RearWheel", g, {0, 0.35f, -0.72f}, Vec3(0.15f, 0.7f, 0.7f), kDark)};
  looks::dress(*g, "robot_bike");
  return p;
}

// "Paint" parts take the colour of the vehicle chosen in the carousel. Returns the wheels in the
// car physics' order.
std::array<GameObject*, 4> carParts(engine::Scene& s, GameObject* g) {
  bodies::bone(s, "Paint", g, {0, 0.6f, 0}, Vec3(2.0f, 1.0f, 4.2f), kSteel);
  bodies::bone(s, "Cabin", g, {0, 1.4f, -0.3f}, Vec3(1.8f, 0.7f, 2.2f), kDark);
  node(s, "Paint", g, {0, 1.82f, -0.3f})->addComponent<engine::MeshRenderer>(engine::Primitive::Box, Vec3(1.9f, 0.1f, 2.3f), kSteel);
  std::array<GameObject*, 4> wheels{};
  if (!looks::dress(*g, "robot_car")) return wheels;
  looks::hidePrimitives(*g, true);
  const char* names[] = {"CarTrim/Wheel.FL", "CarTrim/Wheel.FR", "CarTrim/Wheel.RL", "CarTrim/Wheel.RR"};
  for (size_t i = 0; i < wheels.size(); ++i)
    if (engine::Transform* w = g->transform().find(names[i])) wheels[i] = &w->gameObject();
  return wheels;
}

struct HeliParts {
  GameObject *hull, *mainRotor, *tailRotor;
};
HeliParts heliParts(engine::Scene& s, GameObject* g) {
  GameObject* tilt = bodies::bone(s, "Hull", g, {0, 0, 0}, Vec3(2.2f, 1.6f, 4.0f), kSteel, {0, 0.9f, 0});
  bodies::bone(s, "Tail", tilt, {0, 1.2f, -3.2f}, Vec3(0.4f, 0.4f, 3.0f), kSteel);
  HeliParts p{tilt, bodies::bone(s, "MainRotor", tilt, {0, 2.0f, 0}, Vec3(9, 0.08f, 0.4f), kDark),
              bodies::bone(s, "TailRotor", tilt, {0.3f, 1.3f, -4.6f}, Vec3(0.05f, 1.6f, 0.2f), kDark)};
  looks::dress(*g, "robot_heli");
  return p;
}

GameObject* walkingRobot(engine::Scene& s, GameObject* root, const Hud& hud) {
  GameObject* robot = node(s, "PlayerRobot", root);
  robot->setTag("Player");
  auto* body = robot->addComponent<engine::Rigidbody>();
  body->mass = 400;
  body->constraints = engine::RigidbodyConstraints::FreezeAll;  // until the count-down ends
  auto* capsule = robot->addComponent<engine::CapsuleCollider>();
  capsule->radius = 0.8f;
  capsule->height = 3.3f;
  capsule->center = {0, 1.65f, 0};
  robot->addComponent<engine::CharacterBody>()->stepHeight = 0.5f;
  auto* anim = robot->addComponent<engine::Animator>();
  anim->controller = bodies::robotController(kRobotScale);
  anim->applyRootMotion = true;
  robot->addComponent<engine::ThirdPersonUserControl>();
  auto* hero = robot->addComponent<game::HeroCharacter>();
  hero->groundCheckDistance = 0.8f;
  hero->hud = hud.hud;
  health(robot, hud);
  guns(s, robot, game::RobotPlay::Player::robot, 3500, {{0.6f, 2.3f, 0.9f}, {-0.6f, 2.3f, 0.9f}});
  robot->addComponent<engine::MinimapMarker>()->color = kGlow;
  const bodies::Skeleton sk = bodies::humanoid(s, robot, kRobotScale, kSteel, kDark);
  sk.head->getComponent<engine::MeshRenderer>()->color = kGlow;
  looks::dress(*robot, "robot_hero", kRobotScale);
  // Where each vehicle unfolds (ahead of the robot) and which way its rig faces.
  for (const char* mode : {"bike", "car", "heli"}) {
    node(s, std::string(mode) + "Ref", robot, {0, 0, 2.5f});
    node(s, std::string(mode) + "TransRef", robot, {0, 0, 0});
  }
  // The delivery in the robot's arms, and the view that films the arrival.
  GameObject* arms = node(s, "BoyInArms", sk.torso, {0, 0.4f * kRobotScale, 0.45f * kRobotScale});
  arms->setTag("boyInArms");
  auto* box = node(s, "CH_Civilian_Male_03_LOD0", arms)->addComponent<engine::MeshRenderer>(
      engine::Primitive::Box, Vec3(0.7f, 0.5f, 0.7f), Color{0.85f, 0.55f, 0.2f, 1});
  box->setEnabled(false);
  engine::Camera* cam = camera(s, "Camera", 4.5f, false, robot);
  cam->transform().setLocalPosition({0, 5, -9});
  cam->transform().setLocalEulerAngles({15, 0, 0});
  auto* follow = cam->gameObject().addComponent<game::SmoothFollow>();
  follow->distance = 9;
  follow->height = 5;
  follow->setEnabled(false);
  auto* carry = robot->addComponent<game::CheckpointReachedCheck>();
  carry->pizzaPickPointReached = true;
  carry->setEnabled(false);  // the spawner switches it on where the robot carries the delivery
  return robot;
}

GameObject* bike(engine::Scene& s, GameObject* root, const Hud& hud) {
  GameObject* g = node(s, "RobotBike", root);
  g->setTag("Player");
  auto* box = g->addComponent<engine::BoxCollider>();
  box->size = {0.5f, 0.8f, 2.0f};
  box->center = {0, 0.8f, 0};
  g->addComponent<engine::Rigidbody>()->mass = 250;
  auto* b = g->addComponent<game::PlayerBikeController>();  // driving it earns miles
  const BikeParts parts = bikeParts(s, g);
  b->leanObject = parts.frame;
  b->frontWheelObject = parts.frontWheel;
  b->rearWheelObject = parts.rearWheel;
  health(g, hud);
  guns(s, g, game::RobotPlay::Player::vehicle, 4000, {{0.3f, 1.0f, 1.1f}, {-0.3f, 1.0f, 1.1f}});
  vehicleRefs(s, g);
  g->addComponent<engine::MinimapMarker>()->color = kGlow;
  g->setActive(false);
  return g;
}

GameObject* car(engine::Scene& s, GameObject* root, const Hud& hud) {
  GameObject* g = node(s, "RobotCar", root);
  g->setTag("Player");
  auto* body = g->addComponent<engine::Rigidbody>();
  body->mass = 1200;
  body->drag = 0.2f;
  body->angularDrag = 2.0f;
  auto* shape = g->addComponent<engine::BoxCollider>();
  shape->size = {2.0f, 0.8f, 4.2f};
  shape->center = {0, 0.6f, 0};
  // The player's car, as the vehicle levels' cars are: driving it earns miles.
  g->addComponent<game::PlayerCarController>();
  const std::array<GameObject*, 4> wheels = carParts(s, g);
  auto* physics = g->getComponent<engine::CarController>();
  for (size_t i = 0; i < wheels.size(); ++i) physics->wheelObjects[i] = wheels[i];
  // The cabin is part of the body: a shot at head height meets the car rather than passing
  // through its roof.
  auto* cabin = g->addComponent<engine::BoxCollider>();
  cabin->size = {1.8f, 0.85f, 2.2f};  // up to the roof panel
  cabin->center = {0, 1.45f, -0.3f};
  health(g, hud);
  guns(s, g, game::RobotPlay::Player::vehicle, 4000, {{0.8f, 1.0f, 2.3f}, {-0.8f, 1.0f, 2.3f}});
  vehicleRefs(s, g);
  g->addComponent<engine::MinimapMarker>()->color = kGlow;
  g->setActive(false);
  return g;
}

GameObject* helicopter(engine::Scene& s, GameObject* root, const Hud& hud) {
  GameObject* g = node(s, "RobotHeli", root);
  g->setTag("Player");
  auto* hull = g->addComponent<engine::BoxCollider>();
  hull->size = {2.2f, 1.8f, 5.5f};
  hull->center = {0, 0.9f, 0};
  g->addComponent<engine::Rigidbody>()->mass = 1500;
  auto* h = g->addComponent<engine::HelicopterController>();
  h->ceilingHeight = 84;  // the top of the district's flight band
  const HeliParts parts = heliParts(s, g);
  h->tiltObject = parts.hull;
  h->mainRotor = parts.mainRotor;
  h->tailRotor = parts.tailRotor;
  health(g, hud);
  guns(s, g, game::RobotPlay::Player::vehicle, 5000, {{1.2f, 0.6f, 2.5f}, {-1.2f, 0.6f, 2.5f}});
  vehicleRefs(s, g);
  g->addComponent<engine::MinimapMarker>()->color = kGlow;
  g->setActive(false);
  return g;
}

enum class Form { bike, car, heli };

// The morph of one vehicle: the robot's shape folds into the vehicle's on the spot.
GameObject* rig(engine::Scene& s, GameObject* root, const char* name, Form form, float toVehicle) {
  GameObject* g = node(s, name, root);
  GameObject* mesh = node(s, "BodyMesh", g);
  GameObject* robotShape = node(s, "RobotShape", mesh);
  bodies::humanoid(s, robotShape, kRobotScale, kSteel, kDark);
  looks::dress(*robotShape, "robot_hero", kRobotScale);
  GameObject* vehicleShape = node(s, "VehicleShape", mesh);
  if (form == Form::bike) bikeParts(s, vehicleShape);
  if (form == Form::car) carParts(s, vehicleShape);
  if (form == Form::heli) heliParts(s, vehicleShape);
  vehicleShape->transform().setLocalScale(Vec3(0.02f));
  mesh->setActive(false);
  engine::Camera* cam = camera(s, "childCamera", 6, false, g);
  cam->transform().setLocalPosition({6, 5, -8});
  cam->transform().lookAt(g->transform().position() + Vec3(0, 1.5f, 0));
  cam->gameObject().setActive(false);
  auto* anim = g->addComponent<engine::Animator>();
  anim->controller = bodies::morphController(toVehicle, 5);
  anim->setEnabled(false);
  g->setActive(false);
  return g;
}

}  // namespace

Robot buildRobot(engine::Scene& s, const Hud& hud) {
  GameObject* root = node(s, "RobotHero");
  auto* forms = root->addComponent<game::RobotTransformation>();
  forms->basicRobot = walkingRobot(s, root, hud);
  forms->bikeRobot = bike(s, root, hud);
  forms->carRobot = car(s, root, hud);
  forms->heliRobot = helicopter(s, root, hud);
  forms->bikeTransRobot = rig(s, root, "BikeTransRig", Form::bike, 5);
  forms->carTransRobot = rig(s, root, "CarTransRig", Form::car, 5);
  forms->heliTarnsRobot = rig(s, root, "HeliTransRig", Form::heli, 4);
  root->setActive(false);  // the spawner shows it in the robot levels
  auto gun = [](const engine::Ref<GameObject>& form) { return form->getComponent<game::RobotPlay>(); };
  return {root, forms, forms->basicRobot->getComponent<game::RobotPlay>(), gun(forms->bikeRobot), gun(forms->carRobot),
          gun(forms->heliRobot)};
}

}  // namespace content::gameplay::heroes
