// The player vehicles of the "Gameplay" scene, one per paint of the garage: body, wings, trails,
// the flying controls that ride with the vehicle and the ground probe. The spawner activates the
// chosen one.
#include <string>

#include "content/combat_templates.hpp"
#include "content/gameplay_parts.hpp"
#include "content/scene_objects.hpp"
#include "content/vehicles.hpp"
#include "content/widgets.hpp"
#include "engine/fx/minimap_marker.hpp"
#include "engine/model/model.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/slider.hpp"
#include "player/flying_bus_script.hpp"
#include "player/ground_detector.hpp"
#include "player/player_car_controller.hpp"
#include "player/race_handler.hpp"

namespace content::gameplay {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using namespace scene_objects;

namespace {

// In the order of the car controller's wheels.
constexpr const char* kWheelNames[4] = {"Wheel.FL", "Wheel.FR", "Wheel.RL", "Wheel.RR"};

// What a wreck leaves behind.
GameObject* burntCar() {
  GameObject* g = GameObject::create("BurntCar");
  g->addComponent<engine::MeshRenderer>(engine::Primitive::Box, Vec3(2, 0.8f, 4.2f),
                                        Color{0.1f, 0.1f, 0.1f, 1});
  return g;
}

// The flying controls ride with the vehicle and show in fly mode.
void flyingControls(engine::Scene& s, GameObject* car, game::FlyingBusScript* flight) {
  using namespace widgets;
  GameObject* flying = node(s, "FlyingCanvas", car);
  flying->addComponent<engine::Canvas>()->sortingOrder = 5;
  GameObject* leverObj = widget(flying, "LiftLever", {0.08f, 0.5f}, {0, 0}, {70, 360});
  leverObj->addComponent<engine::Image>()->color = {0.1f, 0.1f, 0.1f, 0.6f};
  auto* lever = leverObj->addComponent<engine::Slider>();
  lever->direction = engine::RangeWidget::Direction::BottomToTop;
  lever->setValueWithoutNotify(0.5f);
  flight->liftControls = lever;
  using Flight = game::FlyingBusScript;
  auto pad = [&](const char* name, engine::Vec2 anchor, const char* caption, void (Flight::*down)(),
                 void (Flight::*up)()) {
    bindHold(holdButton(flying, name, caption, anchor, {0, 0}), flight, down, up);
  };
  // Climb and dive by the lever on the left; steering in a row on the right, the throttle and
  // the brake stacked at the edge, every pad a thumb's width from the next.
  pad("Up", {0.18f, 0.65f}, "UP", &Flight::upPressed, &Flight::upReleased);
  pad("Down", {0.18f, 0.35f}, "DOWN", &Flight::dwnPressed, &Flight::dwnReleased);
  pad("Left", {0.64f, 0.18f}, "<", &Flight::lftPressed, &Flight::lftReleased);
  pad("Right", {0.76f, 0.18f}, ">", &Flight::rightPressed, &Flight::rightReleased);
  pad("Forward", {0.92f, 0.38f}, "GO", &Flight::fwdPressed, &Flight::fwdReleased);
  pad("Brake", {0.92f, 0.18f}, "STOP", &Flight::bwdPressed, &Flight::bwdReleased);
  // Under the level's clock, between the health bar and the scores; the clock's seconds are over
  // it, so its name goes under it.
  image(flying, "FlyingTimeTrack", {0.535f, 0.85f}, {0, 0}, {308, 32}, {0, 0, 0, 0.55f});
  auto* meter = bar(flying, "FlyingTimeBar", {0.535f, 0.85f}, {0, 0}, {0.3f, 0.8f, 1, 1});
  label(flying, "FlyingTimeLabel", "FLIGHT", {0.535f, 0.85f}, {0, -34}, {120, 24}, 18);
  flying->setActive(false);

  GameObject* probe = node(s, "GroundDetector", car, {0, 0.1f, 0});
  auto* ground = probe->addComponent<game::GroundDetector>();
  ground->flyingTimeBar = meter;
  ground->flyingTime = 0.04f;  // 25 s of airtime, and as long to recharge once spent
}

Vehicle vehicle(engine::Scene& s, int n, Color color) {
  GameObject* car = node(s, "PlayerCar" + std::to_string(n), nullptr, {0, 94.0f, 0});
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
  // The paint stays on the chassis joint (the robot's car form takes it from there); the model
  // is what is drawn, its wheels posed by the car physics.
  GameObject* chassis = node(s, "ChassisJoint(Clone)", car, {0, 0.6f, 0});
  chassis->addComponent<engine::MeshRenderer>(engine::Primitive::Box, Vec3(2.0f, 1.0f, 4.2f), color)
      ->setEnabled(false);
  const std::string model = kVehicleModels[n - 1];
  dressCar(*car, *car->getComponent<game::PlayerCarController>(), model);
  // The flight mode unfolds the wings by scaling this node.
  GameObject* wings = node(s, "Wings", car, {0, 0.2f, 0});
  engine::attachModel(*wings, model + "_wings");
  wings->transform().setLocalScale(Vec3(0.2f));
  // The flight trail: glowing puffs left in the air behind the tail as the vehicle flies on.
  GameObject* trails = node(s, "Trails", car, {0, 0.5f, -2.4f});
  combat::Puffs trail{1, 0.9f, 50, 0.4f, 0.45f, 0, {0.6f, 0.85f, 1, 0.9f}, {0.2f, 0.4f, 1, 0},
                      engine::ParticleEffect::Blend::Additive, engine::ParticleEffect::Space::World};
  trail.loop = true;
  combat::addPuffs(*trails, trail);
  trails->setActive(false);
  GameObject* point = node(s, "FlyTowardsPoint", car, {0, 0, 3.0f});

  auto* flight = car->addComponent<game::FlyingBusScript>();
  flight->setEnabled(false);  // the HUD's fly button switches it on
  flight->FlyTowardsPoint = point;
  flight->trails = trails;
  auto* race = car->addComponent<game::RaceHandler>();
  race->wings = wings;
  race->wreck = burntCar;
  race->explosion = combat::explosion();
  race->splash = combat::splash();

  flyingControls(s, car, flight);

  car->setActive(false);  // the spawner activates the chosen one
  return {car, flight, race};
}

}  // namespace

GameObject* dressCar(GameObject& car, engine::CarController& controller, const std::string& model) {
  GameObject* look = engine::attachModel(car, model);
  if (!look) return nullptr;
  // Standing on its springs the car physics holds each wheel 0.23 m under its place in the model
  // (the origin rides 0.28 m over the road), so the body goes down as far and sits on its wheels
  // as it does in the garage, not 0.6 m over the road. The wheels are posed by the physics.
  constexpr float kSprungSag = 0.23f;
  look->transform().setLocalPosition(look->transform().localPosition() - engine::Vec3(0, kSprungSag, 0));
  for (size_t i = 0; i < controller.wheelObjects.size(); ++i)
    if (engine::Transform* w = look->transform().find(kWheelNames[i])) controller.wheelObjects[i] = &w->gameObject();
  return look;
}

std::vector<Vehicle> buildPlayerVehicles(engine::Scene& s) {
  std::vector<Vehicle> cars;
  for (int i = 0; i < kVehicleCount; ++i) cars.push_back(vehicle(s, i + 1, kVehicleColours[i]));
  return cars;
}

}  // namespace content::gameplay
