// The traffic of the "Gameplay" city: cars and police cars looping round the outer blocks, and
// the wrecks and explosions they leave when destroyed.
#include <cmath>
#include <string>
#include <vector>

#include "content/city_districts.hpp"
#include "content/city_life.hpp"
#include "content/combat_templates.hpp"
#include "content/gameplay_scene.hpp"
#include "content/model_looks.hpp"
#include "content/scene_objects.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/resources.hpp"
#include "engine/navigation/navigation.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "state/constants.hpp"
#include "state/level_details.hpp"
#include "world/add_force.hpp"
#include "world/car_destruction.hpp"
#include "world/cars_movement.hpp"
#include "world/dead_time.hpp"
#include "world/explosion.hpp"
#include "world/explosion_object.hpp"
#include "world/life_sleep.hpp"
#include "world/police_car_destroyer.hpp"
#include "world/police_lights.hpp"

namespace content::city_life {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using namespace scene_objects;

static_assert(kDistrictLoop.y == gameplay::kDistrictGround, "the district's loop lies on its ground");
static_assert(districts::kRobotDistrict.contains({kDistrictLoop.x0 - kRoadWidth, 0, kDistrictLoop.z0 - kRoadWidth}) &&
                  districts::kRobotDistrict.contains({kDistrictLoop.x1 + kRoadWidth, 0, kDistrictLoop.z1 + kRoadWidth}),
              "the district's loop lies in the district");

namespace {

// The traffic's sounds by name: the client plays the file content ships under it
// (content/sounds, made by tools/make_sounds.sh).
engine::AudioClipPtr clip(const std::string& name, float seconds) {
  auto c = engine::AudioClip::silent(name, seconds);
  engine::AudioClip::add(c);
  return c;
}

GameObject* box(GameObject* parent, const char* name, const Vec3& at, const Vec3& size, Color color) {
  GameObject* g = GameObject::create(name);
  g->transform().setParent(&parent->transform(), false);
  g->transform().setLocalPosition(at);
  g->addComponent<engine::MeshRenderer>(engine::Primitive::Box, size, color);
  return g;
}

// A part of a wreck: its own body, so the wreck comes apart.
GameObject* part(GameObject* parent, const char* name, const Vec3& at, const Vec3& size, Color color, float mass) {
  GameObject* g = box(parent, name, at, size, color);
  g->addComponent<engine::BoxCollider>()->size = size;
  g->addComponent<engine::Rigidbody>()->mass = mass;
  return g;
}

// A burnt-out car: body, doors, bonnet and wheels, every one with its rigid body; it lifts
// apart when it appears and is cleared away after half a minute.
GameObject* wreck(const char* name, Color paint, bool police) {
  GameObject* root = GameObject::create(name);
  root->addComponent<engine::MeshRenderer>(engine::Primitive::Box, Vec3(2, 0.9f, 4.2f), paint);
  root->addComponent<engine::BoxCollider>()->size = {2, 0.9f, 4.2f};
  root->addComponent<engine::Rigidbody>()->mass = 900;
  const Color burnt{0.12f, 0.11f, 0.1f, 1};
  for (int side = -1; side <= 1; side += 2) {
    GameObject* door = part(root, "Door", {side * 1.15f, 0.1f, 0.2f}, {0.12f, 0.8f, 1.6f}, burnt, 25);
    auto* push = door->addComponent<game::AddForce>();
    push->Force = {side * 900.0f, 600, 300};
    push->RandomForce = true;
    push->TurqueForce = {200, 200, 200};
    push->RandomTurque = true;
    for (int end = -1; end <= 1; end += 2)
      part(root, "Wheel", {side * 1.1f, -0.45f, end * 1.4f}, {0.3f, 0.7f, 0.7f}, Color{0.05f, 0.05f, 0.05f, 1}, 15);
  }
  auto* bonnet = part(root, "Bonnet", {0, 0.6f, 1.5f}, {1.8f, 0.1f, 1.1f}, burnt, 20);
  bonnet->addComponent<game::AddForce>()->Force = {0, 2500, 400};
  if (police) part(root, "LightBar", {0, 0.75f, -0.2f}, {1.2f, 0.15f, 0.3f}, Color{0.3f, 0.1f, 0.1f, 1}, 5);
  // The shell is the burnt model; the parts that fly off keep their own shapes.
  if (looks::dress(*root, "car_wreck")) looks::hidePrimitives(*root);
  root->addComponent<game::CarDestruction>();
  root->addComponent<game::DeadTime>()->LifeTime = 30;
  return root;
}

GameObject* debris() {
  GameObject* g = GameObject::create("Debris");
  g->addComponent<engine::MeshRenderer>(engine::Primitive::Box, Vec3(0.25f), Color{0.2f, 0.18f, 0.16f, 1});
  g->addComponent<engine::BoxCollider>()->size = Vec3(0.25f);
  g->addComponent<engine::Rigidbody>()->mass = 2;
  return g;
}

// The blast of a destroyed car: a fireball, a burst of debris and a bang, gone in three seconds.
GameObject* carExplosion() {
  GameObject* g = GameObject::create("CarExplosion");
  combat::explosionPuffs(*g);
  auto* burst = g->addComponent<game::ExplosionObject>();
  burst->Prefab = debris;
  burst->Num = 12;
  burst->Scale = 4;  // pieces of 1 to 3 times the template's size
  burst->RandomScale = true;
  burst->Force = {400, 900, 400};
  burst->LifeTimeObject = 2.5f;
  g->addComponent<game::Explosion>()->Sounds = {clip("car_explosion_1", 1.6f), clip("car_explosion_2", 1.9f)};
  g->addComponent<game::DeadTime>()->LifeTime = 3;
  return g;
}

const Color kPaints[] = {{0.8f, 0.15f, 0.12f, 1}, {0.15f, 0.35f, 0.8f, 1}, {0.9f, 0.8f, 0.2f, 1},
                         {0.2f, 0.6f, 0.3f, 1},   {0.85f, 0.85f, 0.85f, 1}, {0.3f, 0.3f, 0.35f, 1}};

void defineCarAgent() {
  engine::NavAgentType car;
  car.name = "Car";
  car.radius = 1.2f;
  car.height = 1.6f;
  car.speed = 9;
  car.acceleration = 14;  // brakes and turns at the corners rather than running wide
  car.angularSpeed = 240;
  car.stoppingDistance = 4;
  auto& nav = engine::Engine::current().system<engine::NavigationSystem>();
  // Roads and crossings only: a car never cuts across a pavement or the open ground.
  car.filter.areaMask = 0;
  for (const char* area : {"Road", "Crossing"})
    if (const int id = nav.areaFromName(area); id >= 0) car.filter.areaMask |= static_cast<uint16_t>(1u << id);
  nav.defineAgentType(car);
}

GameObject* trafficCar(engine::Scene& s, const std::string& name, GameObject* path, Color paint, bool police,
                       const char* tag) {
  GameObject* car = node(s, name, nullptr, path->transform().position());
  car->setTag(tag);
  auto* body = car->addComponent<engine::Rigidbody>();
  body->isKinematic = true;  // its agent drives it; what runs into it feels a car
  auto* shape = car->addComponent<engine::BoxCollider>();
  shape->size = {2, 1.4f, 4.2f};
  shape->center = {0, 0.7f, 0};
  box(car, "Body", {0, 0.55f, 0}, {2, 0.8f, 4.2f}, paint);
  box(car, "Cabin", {0, 1.2f, -0.3f}, {1.8f, 0.6f, 2.2f}, Color{0.2f, 0.25f, 0.3f, 1});
  car->addComponent<engine::NavMeshAgent>()->setAgentType("Car");
  auto* traffic = car->addComponent<game::CarsMovement>();
  traffic->PathNo = path;
  traffic->wreckedPrefab = engine::Resources::loadTemplate("TrafficCarWreck");
  if (police) {
    GameObject* bar = box(car, "LightBar", {0, 1.58f, -0.2f}, {1.2f, 0.15f, 0.3f}, Color{0.2f, 0.2f, 0.2f, 1});
    box(bar, game::PoliceLights::kRed, {-0.35f, 0.05f, 0}, {0.45f, 0.12f, 0.28f}, Color{1, 0.1f, 0.1f, 1});
    box(bar, game::PoliceLights::kBlue, {0.35f, 0.05f, 0}, {0.45f, 0.12f, 0.28f}, Color{0.1f, 0.2f, 1, 1});
    car->addComponent<game::PoliceLights>();
    auto* siren = car->addComponent<engine::AudioSource>();
    siren->clip = clip("police_siren", 2.4f);
    siren->loop = true;
    siren->playOnAwake = true;
    siren->spatialBlend = 1;
    siren->volume = 0.25f;
    car->addComponent<game::PoliceCarDestroyer>()->wreckedPrefab = engine::Resources::loadTemplate("PoliceCarWreck");
  }
  // Drawn by its model in its own paint; a police car's bar has the lamps its lights flash.
  if (looks::dress(*car, police ? "police_car" : "traffic_car")) {
    looks::hidePrimitives(*car, true);
    looks::recolour(*car, police ? "police_car" : "traffic_car", "Paint", paint);
  }
  return car;
}

// The cars of one loop round a block, spread along it, clockwise seen from above on the
// right-hand lane (the loop's inner one); the first is the police car. Each car's route starts
// at the corner ahead of it.
std::vector<GameObject*> loopCars(engine::Scene& s, GameObject* loop, const Loop& l, int count, float offset,
                                  int& carNo, const char* tag) {
  const float xa = l.x0 + kLane, xb = l.x1 - kLane, z0 = l.z0 + kLane, z1 = l.z1 - kLane;
  const Vec3 corners[] = {{xa, l.y, z0}, {xa, l.y, z1}, {xb, l.y, z1}, {xb, l.y, z0}};
  const float sides[] = {z1 - z0, xb - xa, z1 - z0, xb - xa};
  const float perimeter = sides[0] + sides[1] + sides[2] + sides[3];
  std::vector<GameObject*> cars;
  for (int c = 0; c < count; ++c, ++carNo) {
    float along = std::fmod(perimeter * static_cast<float>(c) / static_cast<float>(count) + offset, perimeter);
    int leg = 0;
    while (along >= sides[leg]) along -= sides[leg], leg = (leg + 1) % 4;
    const Vec3 at = glm::mix(corners[leg], corners[(leg + 1) % 4], along / sides[leg]);
    GameObject* path = node(s, "Car" + std::to_string(carNo + 1) + "Path", loop);
    path->transform().setPosition(corners[(leg + 1) % 4]);
    for (int i = 2; i <= 4; ++i) node(s, "Point", path)->transform().setPosition(corners[(leg + i) % 4]);
    const bool police = c == 0;
    GameObject* car = trafficCar(s, police ? "PoliceCar" : "TrafficCar", path,
                                 police ? Color{0.1f, 0.1f, 0.15f, 1} : kPaints[carNo % std::size(kPaints)], police, tag);
    car->transform().setPositionAndRotation(at, engine::lookRotation(corners[(leg + 1) % 4] - at));
    cars.push_back(car);
  }
  return cars;
}

}  // namespace

const char* trafficTag() {
  const int chosen = game::state::LevelSelection::LevelSelect;
  if (chosen < 1) return "block";  // nothing chosen: the level setup sends the player back to the menu
  const auto level = game::levelDetails::load(game::levelDetails::resourceName(chosen));
  return level && !level->isVehicleLevel() ? "EnemyCar" : "block";
}

void buildTraffic(engine::Scene& s, const Population& p, game::LifeSleep& sleep) {
  engine::Resources::registerTemplate("TrafficCarWreck", [] { return wreck("TrafficCarWreck", Color{0.2f, 0.17f, 0.15f, 1}, false); });
  engine::Resources::registerTemplate("PoliceCarWreck", [] { return wreck("PoliceCarWreck", Color{0.16f, 0.16f, 0.2f, 1}, true); });
  engine::Resources::registerTemplate("CarExplosion", carExplosion);
  defineCarAgent();
  const char* tag = trafficTag();
  GameObject* routes = node(s, "TrafficRoutes");
  int loopNo = 0, carNo = 0;
  const auto drive = [&](const Loop& l, float offset) {
    GameObject* loop = node(s, "Route" + std::to_string(++loopNo), routes);
    for (GameObject* car : loopCars(s, loop, l, p.carsPerLoop, offset, carNo, tag)) sleep.add(*car);
  };
  for (int side = -1; side <= 1; side += 2)
    for (size_t k = 0; k + 1 < std::size(kCrossStreets); ++k)
      drive({side > 0 ? kInnerRing : -kOuterRing, side > 0 ? kOuterRing : -kInnerRing, kCrossStreets[k],
             kCrossStreets[k + 1], content::kGroundTop},
            7.0f * static_cast<float>(k));
  drive(kDistrictLoop, 0);
}

}  // namespace content::city_life
