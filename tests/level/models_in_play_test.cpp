// The models as the real "Gameplay" scene wears them: the robot's forms drawn by their models
// with the pieces the physics moves, the morph a player can watch, and passengers who walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "engine/animation/animator.hpp"
#include "engine/graphics/mesh.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/button.hpp"
#include "engine/vehicle/bike_controller.hpp"
#include "engine/vehicle/car_controller.hpp"
#include "engine/vehicle/driving_canvas.hpp"
#include "engine/vehicle/helicopter_controller.hpp"
#include "player/flying_control.hpp"
#include "tests/level/gameplay_fixture.hpp"

namespace game::testing {
namespace {

using engine::GameObject;

// The object's model piece of that name, under it: drawn with a mesh.
bool carriesPiece(GameObject* part, const std::string& piece) {
  engine::Transform* t = part ? part->transform().find(piece) : nullptr;
  auto* r = t ? t->gameObject().getComponent<engine::MeshRenderer>() : nullptr;
  return r && r->mesh && r->enabled();
}

// No stand-in primitive is drawn anywhere under the object.
void expectNoPrimitiveDrawn(GameObject* g) {
  for (auto* r : g->getComponentsInChildren<engine::MeshRenderer>(true))
    EXPECT_TRUE(!r->enabled() || r->mesh) << g->name() << ": " << r->gameObject().name() << " draws a primitive";
}

TEST(ModelsInPlay, TheRobotsFormsWearTheirModelsAndItsMorphFoldsItsLimbs) {
  GameplayLevel g;
  g.load(11, 2);
  g.seconds(10.5);
  auto* forms = engine::findObjectOfType<RobotTransformation>();
  ASSERT_TRUE(forms);
  for (GameObject* form : {forms->basicRobot.get(), forms->bikeRobot.get(), forms->carRobot.get(), forms->heliRobot.get()})
    expectNoPrimitiveDrawn(form);
  EXPECT_TRUE(carriesPiece(forms->basicRobot.get(), "Hips/Torso/ArmL/ArmLLook"));
  // The parts each form's physics turns carry the pieces that show it.
  auto* bike = forms->bikeRobot->getComponent<engine::BikeController>();
  EXPECT_TRUE(carriesPiece(bike->frontWheelObject.get(), "FrontWheelLook"));
  EXPECT_TRUE(carriesPiece(bike->leanObject.get(), "FrameLook"));
  auto* heli = forms->heliRobot->getComponent<engine::HelicopterController>();
  EXPECT_TRUE(carriesPiece(heli->mainRotor.get(), "MainRotorLook"));
  EXPECT_TRUE(carriesPiece(heli->tailRotor.get(), "TailRotorLook"));
  auto* car = forms->carRobot->getComponent<engine::CarController>();
  for (const auto& wheel : car->wheelObjects) {
    ASSERT_TRUE(wheel);
    EXPECT_TRUE(wheel->getComponent<engine::MeshRenderer>()->mesh);
  }
  // The car form's model is in the paint of the vehicle chosen in the carousel.
  const engine::Color chosen =
      g.spawner->Players[2]->transform().find("ChassisJoint(Clone)")->gameObject().getComponent<engine::MeshRenderer>()->color;
  int painted = 0;
  for (auto* r : forms->carRobot->getComponentsInChildren<engine::MeshRenderer>(true))
    if (r->mesh && r->gameObject().name() == "Paint") painted += (r->color == chosen);
  EXPECT_EQ(painted, 1);

  // Into the car: part way through, the robot has its arms up and its legs tucked as it shrinks
  // and turns, with the car not yet grown.
  engine::Transform* btn = g.hud->robotControls->transform().findInDescendants("CarBtn");
  ASSERT_TRUE(btn);
  btn->gameObject().getComponent<engine::Button>()->press();
  g.seconds(2.0);
  GameObject* rig = forms->carTransRobot.get();
  ASSERT_TRUE(rig->activeInHierarchy());
  engine::Transform* robotShape = rig->transform().find("BodyMesh/RobotShape");
  const float shrink = robotShape->localScale().x;
  EXPECT_LT(shrink, 0.9f);
  EXPECT_GT(shrink, 0.1f);
  EXPECT_LT(rig->transform().find("BodyMesh/VehicleShape")->localScale().x, 0.1f);
  engine::Transform* arm = robotShape->find("Hips/Torso/ArmR");
  ASSERT_TRUE(arm);
  EXPECT_TRUE(carriesPiece(&arm->gameObject(), "ArmRLook"));
  EXPECT_GT(std::abs(arm->localEulerAngles().x), 45.0f);
  EXPECT_GT(std::abs(robotShape->find("Hips/LegL")->localEulerAngles().x), 30.0f);
  expectNoPrimitiveDrawn(rig);
}

TEST(ModelsInPlay, PassengersArePeopleWhoWalkToTheCar) {
  GameplayLevel g;
  g.load(1);
  g.seconds(1);
  std::vector<engine::Color> shirts;
  for (const char* name : {"Passenger1", "Passenger2", "Passenger3"}) {
    SCOPED_TRACE(name);
    GameObject* p = engine::GameObject::find(name);
    ASSERT_TRUE(p);
    expectNoPrimitiveDrawn(p);
    auto skins = p->getComponentsInChildren<engine::SkinnedMeshRenderer>();
    ASSERT_EQ(skins.size(), 3u);
    shirts.push_back(skins[0]->color);
  }
  EXPECT_NE(shirts[0], shirts[1]);
  EXPECT_NE(shirts[1], shirts[2]);

  // Told to walk, the first steps forward with its legs swinging from the figure's own walk.
  GameObject* p = engine::GameObject::find("Passenger1");
  engine::Transform* leg = p->transform().find("Figure/Hips/Leg.L");
  ASSERT_TRUE(leg);
  const engine::Vec3 from = p->transform().position();
  float swing = 0;
  p->getComponent<engine::Animator>()->setTrigger("walking");
  for (int i = 0; i < 40; ++i) {
    g.world.step();
    swing = std::max(swing, std::abs(leg->localEulerAngles().x));
  }
  EXPECT_GT(swing, 20.0f);
  EXPECT_GT(engine::distance(p->transform().position(), from), 1.0f);
}

TEST(ModelsInPlay, TheSeaIsTiledWaterOverItsVolume) {
  GameplayLevel g;
  g.load(1);
  int volumes = 0;
  for (GameObject* water : engine::GameObject::findGameObjectsWithTag("water")) {
    // The open sea beyond is one flat face a piece (tests/world/district_dressing_test).
    if (water->name() == "OpenSea") continue;
    ++volumes;
    auto* volume = water->getComponent<engine::BoxCollider>();
    ASSERT_TRUE(volume && volume->isTrigger);
    expectNoPrimitiveDrawn(water);
    // Tiles cover the top of the volume edge to edge, and nothing more.
    float area = 0;
    for (engine::Transform* tile : water->transform().children()) {
      ASSERT_TRUE(carriesPiece(&tile->gameObject(), "WaterTile"));
      EXPECT_NEAR(tile->localPosition().y, volume->size.y / 2, 1e-4f);
      const engine::Vec3 s = tile->localScale();
      EXPECT_LE(s.x, 1.0f);
      EXPECT_GT(s.x, 0.5f);
      area += 100 * s.x * 100 * s.z;
    }
    EXPECT_NEAR(area, volume->size.x * volume->size.z, 1.0f);
  }
  EXPECT_GT(volumes, 0);
}

TEST(ModelsInPlay, TheHeroHisGearAndTheHostageWearTheirModels) {
  GameplayLevel g;
  g.load(16);
  g.seconds(1);
  auto* fly = engine::findObjectOfType<FlyingControl>();
  ASSERT_TRUE(fly);
  GameObject* hero = &fly->gameObject();
  EXPECT_TRUE(carriesPiece(hero, "Hips/Torso/ArmR/FistR/FistRLook"));
  EXPECT_TRUE(carriesPiece(fly->baseballBat.get(), "BaseballBatLook"));
  EXPECT_TRUE(carriesPiece(fly->rifle.get(), "RifleLook"));
  GameObject* boy = engine::GameObject::findWithTag("PizzaBoy");
  ASSERT_TRUE(boy);
  EXPECT_TRUE(carriesPiece(boy, "Hips/HipsLook"));
  for (GameObject* g2 : {hero, boy}) expectNoPrimitiveDrawn(g2);
  // The pick-ups show the item itself, turning, and no see-through box.
  for (const char* name : {"BatPickup", "RiflePickup"}) {
    SCOPED_TRACE(name);
    GameObject* pick = engine::GameObject::find(name);
    ASSERT_TRUE(pick);
    expectNoPrimitiveDrawn(pick);
    engine::Transform* item = pick->transform().find("Model")->getChild(0);
    const engine::Quat before = item->localRotation();
    g.seconds(0.25);
    EXPECT_GT(glm::angle(item->localRotation() * glm::inverse(before)), glm::radians(20.0f));
  }
}

// The garage's three vehicles differ in body; in the level each drives on its model's wheels,
// which roll as it goes while the front pair steers, and its wings unfold as it takes off.
TEST(ModelsInPlay, EachPlayerVehicleHasItsBodyWheelsThatRollAndSteerAndWingsThatUnfold) {
  std::set<const engine::Mesh*> bodies;
  for (int vehicle = 0; vehicle < 3; ++vehicle) {
    SCOPED_TRACE(vehicle);
    GameplayLevel g;
    g.load(1, vehicle);
    ASSERT_TRUE(g.car);
    engine::Transform* body = g.car->transform().find("Body");
    ASSERT_TRUE(body);
    auto* shape = body->gameObject().getComponent<engine::MeshRenderer>();
    ASSERT_TRUE(shape && shape->mesh && shape->enabled());
    bodies.insert(shape->mesh.get());
    const auto& wheels = g.car->getComponent<engine::CarController>()->wheelObjects;
    for (const auto& w : wheels) ASSERT_TRUE(w && w->transform().isChildOf(*body)) << "the model's own wheels";

    g.seconds(10.5);  // past "GO!", settled on its wheels
    // What is drawn reaches down to a floor pan near the road, so the chase view never sees the
    // road and its markings through a gap under the body.
    engine::RaycastHit road;
    ASSERT_TRUE(engine::Physics::raycast(g.car->transform().position() + engine::Vec3(0, 0.1f, 0), {0, -1, 0}, road, 2));
    float lowest = 1e9f;
    for (auto* part : body->gameObject().getComponents<engine::MeshRenderer>())
      lowest = std::min(lowest, engine::Vec3(body->localToWorldMatrix() * glm::vec4(0, part->mesh->boundsMin.y, 0, 1)).y);
    EXPECT_LT(lowest - road.point.y, 0.3f) << "clearance under the body";
    EXPECT_GT(lowest - road.point.y, 0.1f) << "clearance under the body";
    auto* pedals = engine::findObjectOfType<engine::DrivingCanvas>();
    ASSERT_TRUE(pedals);
    pedals->gasButton()->hold();
    pedals->rightButton()->hold();
    // A wheel's turn as the car sees it: rolling turns it about its axle, steering turns the axle.
    const auto inCar = [&](const engine::Ref<GameObject>& w) {
      return glm::inverse(g.car->transform().rotation()) * w->transform().rotation();
    };
    const engine::Quat rearBefore = inCar(wheels[2]);
    g.seconds(0.5);
    EXPECT_GT(glm::angle(inCar(wheels[2]) * glm::inverse(rearBefore)), glm::radians(20.0f)) << "the wheels roll";
    const engine::Vec3 frontAxle = inCar(wheels[0]) * engine::Vec3(1, 0, 0);
    const engine::Vec3 rearAxle = inCar(wheels[2]) * engine::Vec3(1, 0, 0);
    EXPECT_GT(glm::degrees(std::acos(std::clamp(glm::dot(frontAxle, rearAxle), -1.0f, 1.0f))), 5.0f)
        << "the front wheels steer";

    g.hud->OnFlyBtnPressed();
    g.seconds(2.5);
    EXPECT_NEAR(g.race->wings->transform().localScale().x, 1.0f, 1e-3f);
    bool drawn = false;
    for (auto* r : g.race->wings->getComponentsInChildren<engine::MeshRenderer>()) drawn = drawn || (r->mesh && r->enabled());
    EXPECT_TRUE(drawn) << "the wings are the vehicle's model";
  }
  EXPECT_EQ(bodies.size(), 3u) << "three bodies";
}

TEST(ModelsInPlay, RivalsRaceInCarModelsWithTurningWheels) {
  GameplayLevel g;
  g.load(10, 1);
  const engine::Color playerPaint =
      g.spawner->Players[1]->transform().find("ChassisJoint(Clone)")->gameObject().getComponent<engine::MeshRenderer>()->color;
  std::vector<GameObject*> rivals;
  for (GameObject* r : engine::GameObject::findGameObjectsWithTag("EnemyCar"))
    if (r->activeInHierarchy() && r->getComponent<engine::CarController>()) rivals.push_back(r);
  ASSERT_EQ(rivals.size(), 3u);
  std::set<std::set<std::tuple<float, float, float>>> paintJobs;
  for (GameObject* r : rivals) {
    SCOPED_TRACE(r->name());
    expectNoPrimitiveDrawn(r);
    EXPECT_TRUE(carriesPiece(r, "Body"));
    std::set<std::tuple<float, float, float>> colours;
    for (auto* part : r->getComponentsInChildren<engine::MeshRenderer>(true))
      if (part->mesh && part->enabled()) {
        EXPECT_NE(part->color, playerPaint) << part->gameObject().name() << " is in the player's paint";
        colours.insert({part->color.r, part->color.g, part->color.b});
      }
    paintJobs.insert(colours);
    for (const auto& wheel : r->getComponent<engine::CarController>()->wheelObjects) ASSERT_TRUE(wheel);
  }
  EXPECT_EQ(paintJobs.size(), 3u) << "each rival in a paint of its own";
  // Racing, a rival's wheels roll with it.
  engine::Transform* wheel = &rivals[0]->getComponent<engine::CarController>()->wheelObjects[2]->transform();
  g.seconds(14);  // past the opening and the count-down
  const engine::Quat before = wheel->localRotation();
  g.seconds(0.2);
  EXPECT_GT(glm::angle(wheel->localRotation() * glm::inverse(before)), glm::radians(10.0f));
}

TEST(ModelsInPlay, TheCitysTrafficAndPeopleWearTheirModels) {
  GameplayLevel g;
  g.load(1);
  g.seconds(1);
  int cars = 0, police = 0, people = 0;
  for (GameObject* root : g.world.engine().activeScene().rootObjects()) {
    const std::string name = root->name();
    if (name == "TrafficCar" || name == "PoliceCar") {
      ++cars;
      expectNoPrimitiveDrawn(root);
      EXPECT_TRUE(carriesPiece(root, "Paint"));
      EXPECT_TRUE(carriesPiece(root, "CarTrim/Wheel.FL"));
      if (name == "PoliceCar") {
        ++police;
        EXPECT_TRUE(carriesPiece(root, "PoliceLightBar/LightBarRed"));
        EXPECT_TRUE(carriesPiece(root, "PoliceLightBar/LightBarBlue"));
      }
    }
  }
  GameObject* crowd = engine::GameObject::find("Pedestrians");
  ASSERT_TRUE(crowd);
  std::set<std::tuple<float, float, float>> shirts;
  for (engine::Transform* t : crowd->transform().children()) {
    ++people;
    expectNoPrimitiveDrawn(&t->gameObject());
    auto skins = t->gameObject().getComponentsInChildren<engine::SkinnedMeshRenderer>(true);
    ASSERT_EQ(skins.size(), 3u);
    shirts.insert({skins[0]->color.r, skins[0]->color.g, skins[0]->color.b});
  }
  EXPECT_GT(cars, 10);
  EXPECT_GT(police, 1);
  EXPECT_GT(people, 10);
  EXPECT_GT(shirts.size(), 3u) << "people in clothes of their own";
  // A walking pedestrian swings its legs with the figure's own walk.
  GameObject* walker = &crowd->transform().getChild(0)->gameObject();
  engine::Transform* leg = walker->transform().find("Figure/Hips/Leg.L");
  ASSERT_TRUE(leg);
  walker->getComponent<engine::Animator>()->setBool("isWalking", true);
  float swing = 0;
  for (int i = 0; i < 40; ++i) {
    g.world.step();
    swing = std::max(swing, std::abs(leg->localEulerAngles().x));
  }
  EXPECT_GT(swing, 20.0f);
}

}  // namespace
}  // namespace game::testing
