// The control sets of the robot and hero levels on the "Gameplay" HUD: the robot's stick, gun
// and transform buttons; the bike's, car's and helicopter's driving controls with their gun and
// the way back to the robot; the on-foot stick, jump, look pad, fly button and action buttons;
// the flight set; the crosshair and zoom; the parking meter and messages. Also the vehicle
// levels' drive button (in each vehicle's flying canvas) and the vehicle panels' buttons.
// Then the heroes part itself, which puts these together.
#include "content/hero_parts.hpp"
#include "content/scene_objects.hpp"
#include "content/vehicles.hpp"
#include "content/widgets.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/text.hpp"
#include "engine/vehicle/bike_canvas.hpp"
#include "engine/vehicle/car_controller.hpp"
#include "engine/vehicle/driving_canvas.hpp"
#include "engine/vehicle/helicopter_canvas.hpp"
#include "level/hudscript.hpp"
#include "player/flying_control.hpp"
#include "player/robot_cameras.hpp"
#include "player/robot_play.hpp"
#include "player/robot_transformation.hpp"
#include "player/touch_controls.hpp"
#include "player/touch_pad_cameras.hpp"

namespace content::gameplay::heroes {

using engine::GameObject;
using engine::Vec2;
using game::hudscript;
using namespace widgets;

namespace {

GameObject* tap(GameObject* parent, const std::string& name, const std::string& caption, Vec2 anchor, Vec2 size) {
  return button(parent, name, caption, anchor, {0, 0}, size, widgets::hudButton());
}

engine::Joystick* stick(GameObject* parent, const std::string& name, Vec2 anchor, float size) {
  GameObject* g = box(parent, name, anchor, {0, 0}, {size, size}, {0.1f, 0.1f, 0.1f, 0.45f});
  auto* j = g->addComponent<engine::Joystick>();
  box(g, "Knob", {0.5f, 0.5f}, {0, 0}, {size * 0.4f, size * 0.4f}, {0.9f, 0.9f, 0.9f, 0.7f});
  return j;
}

// A transform button: the morph, then the chase camera's switch, which reads the form and mode
// as the morph begins.
void transformButton(GameObject* parent, const std::string& name, const std::string& caption, Vec2 anchor,
                     const Robot& robot, game::FollowCamera2* follow, const char* mode) {
  GameObject* b = tap(parent, name, caption, anchor, {140, 70});
  bindClick(b, robot.forms, &game::RobotTransformation::Transformation, std::string(mode));
  bindClick(b, follow, &game::FollowCamera2::cameraSwitch);
}

void fireButton(GameObject* parent, Vec2 anchor, float size, game::RobotPlay* gun) {
  bindClick(tap(parent, "FireBtn", "FIRE", anchor, {size, size}), gun, &game::RobotPlay::FireAction);
}

// The helicopter's lift on the left above its steering, its forward and brake on the right: the
// names its canvas reads.
void helicopterPads(GameObject* canvas) {
  holdButton(canvas, "Up", "UP", {0.14f, 0.66f}, {0, 0});
  holdButton(canvas, "Down", "DOWN", {0.14f, 0.44f}, {0, 0});
  holdButton(canvas, "Left", "<", {0.08f, 0.18f}, {0, 0});
  holdButton(canvas, "Right", ">", {0.2f, 0.18f}, {0, 0});
  holdButton(canvas, "Forward", "GO", {0.92f, 0.2f}, {0, 0});
  holdButton(canvas, "Brake", "STOP", {0.8f, 0.15f}, {0, 0});
}

}  // namespace

void buildRobotControls(game::ControlHub& hub, const Robot& robot, game::FollowCamera2* follow) {
  GameObject* onFoot = hub.robotControls.get();
  robot.robotGun->joyStick = &stick(onFoot, "LeftJoyStick", {0.12f, 0.22f}, 220)->gameObject();
  fireButton(onFoot, {0.9f, 0.2f}, 130, robot.robotGun);
  transformButton(onFoot, "BikeBtn", "BIKE", {0.93f, 0.45f}, robot, follow, "bike");
  transformButton(onFoot, "CarBtn", "CAR", {0.93f, 0.58f}, robot, follow, "car");
  transformButton(onFoot, "HeliBtn", "HELI", {0.93f, 0.71f}, robot, follow, "heli");

  // Each vehicle form: its driving controls, its gun and the button back to the robot.
  struct Form {
    GameObject* set;
    const char* mode;
    game::RobotPlay* gun;
  };
  for (const Form f : {Form{hub.bikeControls.get(), "bike", robot.bikeGun}, Form{hub.carControls.get(), "car", robot.carGun},
                       Form{hub.heliControls.get(), "heli", robot.heliGun}}) {
    // Captioned controls under the names the vehicle canvases read, so none is a bare box.
    GameObject* drive = object(f.set, std::string(f.mode) + "Canvas");
    if (std::string(f.mode) == "bike") {
      drivingPedals(drive);
      drive->addComponent<engine::BikeCanvas>();
    } else if (std::string(f.mode) == "car") {
      drivingPedals(drive);
      hidden(tap(drive, "FlyBtn", "", {0.5f, 0.5f}, {10, 10}));  // the robot's car does not fly
      drive->addComponent<engine::DrivingCanvas>()->car = robot.forms->carRobot->getComponent<engine::CarController>();
    } else {
      helicopterPads(drive);
      drive->addComponent<engine::HelicopterCanvas>();
      stick(f.set, "HeliRightJoyStick", {0.62f, 0.2f}, 200);
    }
    fireButton(f.set, {0.9f, 0.6f}, 120, f.gun);
    transformButton(f.set, "RobotBtn", "ROBOT", {0.9f, 0.8f}, robot, follow, f.mode);
  }
  // The sticks feed the robot's animator and keep the helicopter form in its band.
  hub.gameObject().addComponent<game::JoystickEvent>();
}

namespace {

void footSets(engine::Scene& s, const Hud& hud, const Hero& hero, const Cameras& cameras) {
  hudscript* h = hud.hud;
  game::FlyingControl* fly = hero.fly;
  GameObject* screen = h->gameScreen.get();

  GameObject* third = hidden(object(screen, "ThirdPersonControls"));
  fly->thirdPersonControls = third;
  stick(third, "LeftJoyStick", {0.12f, 0.22f}, 220);
  engine::Button* jump = holdButton(third, "JumpBtn", "JUMP", {0.78f, 0.12f}, {0, 0});
  jump->onDown.addListener([] { engine::Input::system().setVirtualButton("Jump", true); });
  jump->onUp.addListener([] { engine::Input::system().setVirtualButton("Jump", false); });
  // The look pad is a bare area for the finger: it paints nothing over the hero it frames.
  GameObject* pad = widget(third, "lookAroundTouchPad", {0.6f, 0.68f}, {0, 0}, {360, 180});
  pad->addComponent<engine::TouchPad>()->horizontalAxis = "Mouse X";
  bindClick(tap(third, "HeroFlyBtn", "FLY", {0.5f, 0.12f}, {110, 80}), fly, &game::FlyingControl::FlyBtn, true);

  GameObject* actions = hidden(object(screen, "ActionButtons"));
  fly->ActionButtons = actions;
  auto action = [&](const char* name, const char* caption, Vec2 anchor, Vec2 size, auto op) {
    GameObject* b = tap(actions, name, caption, anchor, size);
    bindClick(b, h, op);
    return b;
  };
  fly->PunchBtn = action("PunchBtn", "PUNCH", {0.9f, 0.17f}, {120, 120}, &hudscript::PunchBtnPressed);
  fly->KickBtn = action("KickBtn", "KICK", {0.9f, 0.43f}, {120, 120}, &hudscript::KickBtnPressed);
  fly->BatHitBtn = hidden(action("BatHitBtn", "BAT", {0.78f, 0.32f}, {120, 120}, &hudscript::BatbtnPressed));
  GameObject* shoot = hidden(tap(actions, "ShootBtn", "FIRE", {0.66f, 0.2f}, {120, 120}));
  bindClick(shoot, fly, &game::FlyingControl::bulletInstantiate);
  auto* shootButton = shoot->getComponent<engine::Button>();
  shootButton->onDown.addCall(h, &hudscript::ShootBtnPressed, true);
  shootButton->onUp.addCall(h, &hudscript::ShootBtnPressed, false);
  fly->ShootBtn = shoot;
  fly->zoomBtn = hidden(action("ZoomBtn", "ZOOM", {0.66f, 0.4f}, {120, 120}, &hudscript::onZoomPressed));
  fly->dropRifleButton = hidden(action("DropBtn", "DROP", {0.8f, 0.62f}, {140, 60}, &hudscript::GunDrop));
  fly->weaponSwitchBtn = hidden(tap(actions, "GrabBtn", "GRAB", {0.5f, 0.3f}, {140, 70}));
  bindClick(fly->weaponSwitchBtn.get(), fly, &game::FlyingControl::GrabBtn);
  h->ObjPickBtn = action("PickBtn", "PICK", {0.35f, 0.12f}, {140, 70}, &hudscript::PickUpBtnPressed);
  h->ObjThrowBtn = hidden(action("ThrowBtn", "THROW", {0.35f, 0.12f}, {140, 70}, &hudscript::OnThrowPressed));

  GameObject* flight = hidden(object(screen, "FlyingControls"));
  fly->flyinControls = flight;
  stick(flight, "FlyJoyStick", {0.12f, 0.22f}, 220);
  bindClick(tap(flight, "TakeOffBtn", "UP", {0.9f, 0.4f}, {120, 90}), fly, &game::FlyingControl::FlyBtn, true);
  bindClick(tap(flight, "LandBtn", "LAND", {0.9f, 0.2f}, {120, 90}), fly, &game::FlyingControl::FlyBtn, false);

  // The rifle's aim: the crosshair, its marker and the place it parks at.
  GameObject* cross = hidden(box(screen, "CrossHair", {0.5f, 0.55f}, {0, 0}, {36, 36}, {1, 1, 1, 0.8f}));
  GameObject* red = box(cross, "Red", {0.5f, 0.5f}, {0, 0}, {36, 36}, {1, 0.1f, 0.1f, 0.6f});
  GameObject* park = widget(screen, "CrossHairPark", {0.5f, 0.55f}, {0, 0}, {1, 1});
  fly->crossHair = cross;
  fly->ZoomedCam = cameras.zoom;
  h->crosshair = cross;
  h->zoomCam = &cameras.zoom->gameObject();
  auto* zoom = scene_objects::node(s, "CameraZoom")->addComponent<game::CameraZoomIn>();
  zoom->ZoomCam = cameras.zoom;
  zoom->crosshair = cross;
  zoom->red = red;
  zoom->touchToLookAround = pad;
  zoom->tempCrosshairPos = park;
  zoom->ShootBtn = shoot;
  bindClick(fly->zoomBtn.get(), zoom, &game::CameraZoomIn::onZoomPressed);
  fly->outOfAmmoText = &label(screen, "OutOfAmmo", "OUT OF AMMO", {0.5f, 0.4f}, {0, 0}, {400, 60}, 40)->gameObject();
  fly->outOfAmmoText->setActive(false);
}

void hudPieces(const Hud& hud, const std::vector<Vehicle>& vehicles) {
  hudscript* h = hud.hud;
  GameObject* screen = h->gameScreen.get();
  GameObject* meter = hidden(box(screen, "ParkingBarBG", {0.5f, 0.85f}, {0, 0}, {320, 32}, {0, 0, 0, 0.5f}));
  h->ParkingBarBG = meter;
  engine::Image* fill = bar(meter, "ParkingBar", {0.5f, 0.5f}, {0, 0}, {0.2f, 0.9f, 0.3f, 1});
  fill->setFillAmount(0);
  h->parkingBar = &fill->gameObject();
  h->moveToNextPointText = hidden(&label(screen, "MoveToNextPoint", "Move to the next point", {0.5f, 0.78f}, {0, 0}, {600, 40}, 28)->gameObject());
  h->pizzaPickText = hidden(&label(screen, "PizzaPickText", "Carry the delivery to the marker", {0.5f, 0.72f}, {0, 0}, {600, 40}, 28)->gameObject());
  // The vehicle panels, one for each of the garage's vehicles: a row under the health bar,
  // beside the minimap, so the parking meter has the middle of the top to itself. Each says
  // whose card it opens.
  const char* names[] = {"CarOneBtn", "CarTwoBtn", "CarThreeBtn"};
  void (hudscript::*const opens[])() = {&hudscript::CarOnePressed, &hudscript::CarTwoPressed, &hudscript::CarThreePressed};
  for (int i = 0; i < kVehicleCount; ++i) {
    GameObject* info = tap(screen, names[i], std::string("INFO\n") + kVehicleShortNames[i],
                           {0.18f + 0.07f * static_cast<float>(i), 0.86f}, {80, 56});
    info->getComponentInChildren<engine::Text>()->fontSize = 15;
    bindClick(info, h, opens[i]);
  }
  // Folding the wings in flight: the drive button in each vehicle's flying canvas.
  for (const Vehicle& v : vehicles)
    if (engine::Transform* canvas = v.root->transform().find("FlyingCanvas"))
      bindClick(tap(&canvas->gameObject(), "DriveBtn", "DRIVE", {0.9f, 0.55f}, {150, 80}), h,
                &hudscript::OnDrivingModePressed);
}

}  // namespace

void buildControls(engine::Scene& s, const Hud& hud, const Robot& robot, const Hero& hero, const Cameras& cameras,
                   const std::vector<Vehicle>& vehicles) {
  buildRobotControls(*hud.hud, robot, cameras.follow);
  footSets(s, hud, hero, cameras);
  hudPieces(hud, vehicles);
}

}  // namespace content::gameplay::heroes

namespace content::gameplay {

Heroes buildHeroes(engine::Scene& s, const Hud& hud, const std::vector<Vehicle>& vehicles) {
  const heroes::Robot robot = heroes::buildRobot(s, hud);
  const heroes::Hero hero = heroes::buildFootHero(s, hud);
  const heroes::Cameras cameras = heroes::buildCameras(s, robot, hero);
  heroes::buildControls(s, hud, robot, hero, cameras, vehicles);
  Heroes out{robot.root, hero.root, cameras.root, {}};
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* zone = scene_objects::solidBox(s, "FinishZone" + std::to_string(i + 1), "Finish", {0, 0, 0}, {7, 6, 9},
                                               {0.2f, 1, 0.4f, 0.3f}, true);
    zone->getComponent<engine::BoxCollider>()->center = {0, 3, 0};
    zone->getComponent<engine::MeshRenderer>()->center = {0, 3, 0};
    // A parking bay that reads from the air: a glowing ring on the ground round its box and a
    // beam up from it; the box stays its trigger, undrawn.
    scene_objects::hideBox(zone);
    const engine::Color glow{0.2f, 1, 0.45f, 0.85f};
    scene_objects::markerRing(s, zone, {0, 0.05f, 0}, {0, 0, 0}, {1.2f, 1, 1.5f}, glow);
    scene_objects::markerRing(s, zone, {0, 0.05f, 0}, {0, 0, 0}, {0.3f, 14, 0.3f}, glow);
    zone->setActive(false);
    out.finishZones.push_back(zone);
  }
  return out;
}

}  // namespace content::gameplay
