/*
 * Exercises the on-foot hero, its flight and weapons, the touch and joystick controls, and the
 * robot's firing and finish zones. Small builders make the ground, trigger volumes and a walking
 * body; the Smash and Parking fixtures add the objects their tests share. Tests feed input through
 * Move, the stick events, virtual axes or key taps, advance the world by frames, and read
 * transforms, animator values, health, bullet counts or the HUD. Bullet factories are lambdas that
 * count their calls, so a shot is observed without following the bullet.
 */
#include <gtest/gtest.h>

#include "combat/health_manager.hpp"
#include "engine/animation/animator.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/rect_transform.hpp"
#include "level/hudscript.hpp"
#include "level/level_spawner.hpp"
#include "player/flying_control.hpp"
#include "player/hero_character.hpp"
#include "player/robot_play.hpp"
#include "player/touch_controls.hpp"
#include "player/touch_pad_cameras.hpp"
#include "tests/support/test_world.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

// The slab is 1 thick and centred half a unit below the requested height, so its upper surface
// lies exactly at top. With the default, the surface is y = 0 and spans 100 units each way from
// the origin.
GameObject* ground(float top = 0) {
  GameObject* g = GameObject::create("Ground");
  g->transform().setPosition(Vec3(0, top - 0.5f, 0));
  g->addComponent<engine::BoxCollider>()->size = Vec3(200, 1, 200);
  return g;
}

// The position is the centre of the box and the size its full extent: 4 along z at the origin
// covers -2 to 2.
GameObject* triggerBox(const char* name, const char* tag, Vec3 at, Vec3 size) {
  GameObject* g = GameObject::create(name);
  g->setTag(tag);
  g->transform().setPosition(at);
  auto* box = g->addComponent<engine::BoxCollider>();
  box->size = size;
  box->isTrigger = true;
  return g;
}

// A walking body: capsule, body, and an animator whose base layer rests in "Grounded".
GameObject* walker(const char* name, Vec3 at) {
  // The capsule is 2 high and centred at y = 1, so its lowest point is at the object's origin.
  // Passing a position with y = 0 therefore stands the body on ground() with its default surface.
  GameObject* g = GameObject::create(name);
  g->setTag("Player");
  g->transform().setPosition(at);
  auto* capsule = g->addComponent<engine::CapsuleCollider>();
  capsule->radius = 0.4f;
  capsule->height = 2;
  capsule->center = Vec3(0, 1, 0);
  g->addComponent<engine::Rigidbody>()->mass = 80;
  // The parameters are declared up front so the components under test have them to read and write.
  // Tests that need other parameters replace the whole controller.
  auto c = std::make_shared<engine::AnimatorController>();
  for (const char* f : {"Forward", "Turn", "Jump", "JumpLeg"}) c->parameter(f, engine::AnimatorParameterType::Float);
  c->parameter("OnGround", engine::AnimatorParameterType::Bool);
  c->parameter("hit", engine::AnimatorParameterType::Trigger);
  c->parameter("isFlying", engine::AnimatorParameterType::Bool);
  c->state("Grounded");
  g->addComponent<engine::Animator>()->controller = c;
  return g;
}

// ---------------------------------------------------------------- landing and the smash

struct Smash {
  // The world precedes the pointers into it, so it exists before the constructor makes the hero
  // and the volume.
  test::TestWorld world;
  HeroCharacter* hero = nullptr;
  engine::BoxCollider* volume = nullptr;
  int smashes = 0;  // the smash volume switched on

  // The name is a parameter because the smash depends on it. The volume begins switched off, and
  // the closing 30 frames let the hero settle on the ground before a test starts counting.
  explicit Smash(const char* name) {
    world.loadEmptyScene();
    ground();
    GameObject* g = walker(name, Vec3(0, 0, 0));
    hero = g->addComponent<HeroCharacter>();
    hero->hasJumped = false;  // past the first landing of the level
    GameObject* s = GameObject::create("SmashVolume");
    volume = s->addComponent<engine::BoxCollider>();
    volume->isTrigger = true;
    volume->size = Vec3(6, 2, 6);
    volume->setEnabled(false);
    hero->sphereCol = s;
    world.step(30);
  }
  // One physics step's worth of input.
  void step(bool crouch, bool jump) {
    // The state is taken before the move, so a smash is counted once, on the change from off to
    // on, however many steps the volume then stays on.
    const bool before = volume->enabled();
    hero->Move(Vec3(0, 0, 0), crouch, jump);
    world.step(1, 0.02);
    if (volume->enabled() && !before) ++smashes;
  }
  // Goes through step() instead of advancing the world directly, so the hero keeps receiving Move
  // and a smash during the wait is still counted.
  void idle(double seconds) {
    for (double t = 0; t < seconds; t += 0.02) step(false, false);
  }
};

// The rows vary name, jump power and crouch one at a time against the first, which separates the
// three conditions. A plain hero with the same power still jumps, so its zero comes from the
// landing and not from a failed jump.
TEST(HeroTest, OnlyALongJumpOfTheHeavyHeroSmashes) {
  struct Case {
    const char* name;
    float jumpPower;
    bool crouch;
    int smashes;
    bool jumped;
  };
  const Case cases[] = {
      {"hulk", 12, false, 1, true},       // a second in the air
      {"ZombieHulk", 12, false, 1, true},
      {"hulk", 2.5f, false, 0, true},     // a hop of about a quarter second
      {"hulk", 12, true, 0, false},       // crouching: no jump at all
      {"Hero", 12, false, 0, true},       // lands like anyone else
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " power " + std::to_string(c.jumpPower) + (c.crouch ? " crouching" : ""));
    Smash s(c.name);
    s.hero->jumpPower = c.jumpPower;
    float top = 0;
    s.step(c.crouch, true);
    // Jump is given for one step only. The 2.5 seconds that follow have to cover the whole flight
    // and the landing, since grounded is checked right after the loop.
    for (double t = 0; t < 2.5; t += 0.02) {
      s.step(c.crouch, false);
      top = std::max(top, s.hero->transform().position().y);
    }
    EXPECT_EQ(top > 0.1f, c.jumped);
    EXPECT_TRUE(s.hero->grounded);
    EXPECT_EQ(s.smashes, c.smashes);
    s.idle(1);
    EXPECT_FALSE(s.volume->enabled());  // the smash lasts half a second
  }
}

// Setting the flag again after the fixture has settled makes the hero's next ground check count as
// a landing without a jump. The two-second wait shows that it is used up: the count stays at 1.
TEST(HeroTest, TheFirstLandingOfALevelIsASmash) {
  Smash s("hulk");
  s.hero->hasJumped = true;  // as every level starts
  s.idle(0.1);
  EXPECT_EQ(s.smashes, 1);
  s.idle(2);
  EXPECT_EQ(s.smashes, 1);
}

// ---------------------------------------------------------------- flight

TEST(HeroTest, TouchingAnythingButThePlayerEndsAFlight) {
  struct Case {
    const char* tag;
    bool stillFlying;
  };
  for (const Case c : {Case{"Player", true}, Case{"buildings", false}, Case{"Untagged", false}}) {
    SCOPED_TRACE(c.tag);
    test::TestWorld world;
    world.loadEmptyScene();
    GameObject* g = walker("Hero", Vec3(0, 20, 0));
    // A kinematic body is not pulled down by gravity, so the height gained below comes from the
    // flight control.
    g->getComponent<engine::Rigidbody>()->isKinematic = true;
    auto* fly = g->addComponent<FlyingControl>();
    fly->maxHieght = 30;
    world.step();
    fly->FlyBtn(true);
    world.step(10);
    ASSERT_TRUE(fly->canFly);
    EXPECT_GT(g->transform().position().y, 20.1f);  // the climb to maxHieght
    EXPECT_FALSE(HeroCharacter::detectGround);
    GameObject* other = GameObject::create("Other");
    other->setTag(c.tag);
    // The offset is measured from where the climb has brought the hero. The box's near side is 0.8
    // - 0.2 = 0.6 from the hero's axis, 0.2 clear of the capsule's 0.4 radius, and its centre is
    // level with the middle of the capsule.
    other->transform().setPosition(g->transform().position() + Vec3(0.8f, 1, 0));
    other->addComponent<engine::BoxCollider>()->size = Vec3(0.4f, 0.4f, 0.4f);
    world.step(2);
    EXPECT_EQ(fly->canFly, c.stillFlying);
    EXPECT_TRUE(world.log().contains("Flying bUTTON"));
  }
}

// ---------------------------------------------------------------- fire zones

TEST(HeroTest, FireHurtsOnceASecondHoweverManyZonesBurn) {
  // Two zones are shifted by 0.3 but each reaches 1.5 from its centre, so both cover the hero. The
  // expected health is the same for one zone and two, which rules out a separate timer per zone.
  for (int zones : {1, 2}) {
    SCOPED_TRACE(zones);
    test::TestWorld world;
    world.loadEmptyScene();
    GameObject* g = walker("Hero", Vec3(0, 0, 0));
    g->getComponent<engine::Rigidbody>()->isKinematic = true;
    auto* health = g->addComponent<HealthManager>();
    g->addComponent<FlyingControl>();
    for (int i = 0; i < zones; ++i) triggerBox("Fire", "fire", Vec3(0.3f * i, 1, 0), Vec3(3, 3, 3));
    world.step(5);
    EXPECT_FLOAT_EQ(health->currentHealth, 95);
    world.step(30);
    EXPECT_FLOAT_EQ(health->currentHealth, 95);
    // By now 215 frames, about 3.6 seconds, have passed. Damage falls near 0, 1, 2 and 3 seconds,
    // four times 5, which takes the health from 100 to 80.
    world.step(3 * 60);
    EXPECT_FLOAT_EQ(health->currentHealth, 80);  // 5 a second
  }
}

// ---------------------------------------------------------------- the rifle

TEST(HeroTest, ARifleWithNRoundsFiresNMinusOneShots) {
  // One round gives no shot, two give one and five give four. The smallest value matters because
  // the very first pull must already show the notice.
  for (int rounds : {1, 2, 5}) {
    SCOPED_TRACE(rounds);
    test::TestWorld world;
    world.loadEmptyScene();
    ground();
    GameObject* g = walker("Hero", Vec3(0, 0, 0));
    auto* fly = g->addComponent<FlyingControl>();
    GameObject* cam = GameObject::create("ZoomCamera");
    // The view line drops from y = 5 to the ground at z = 10, passing the hero at y = 2.5, above
    // its 2-unit capsule. The centred crosshair thus has the ground under it and not the hero.
    cam->transform().setPosition(Vec3(0, 5, -10));
    cam->transform().lookAt(Vec3(0, 0, 10));
    fly->ZoomedCam = cam->addComponent<engine::Camera>();
    GameObject* canvas = GameObject::create("Canvas");
    canvas->addComponent<engine::Canvas>();
    GameObject* cross = GameObject::create("CrossHair");
    cross->transform().setParent(&canvas->transform(), false);
    engine::rectTransformOf(*cross).place({0.5f, 0.5f}, {0, 0}, {20, 20});
    fly->crossHair = cross;
    fly->bulletPoint = GameObject::create("Muzzle");
    fly->outOfAmmoText = GameObject::create("OutOfAmmo");
    fly->outOfAmmoText->setActive(false);
    int made = 0;
    fly->robotBullet = [&made] {
      ++made;
      GameObject* b = GameObject::create("Bullet");
      b->setTag("Bullet");
      b->addComponent<engine::Rigidbody>()->useGravity = false;
      return b;
    };
    fly->rifleAmmo = rounds;
    world.step();
    // Pulls the trigger two times more than there are rounds, so the pulls after the last shot are
    // covered as well and must not make further bullets.
    for (int i = 0; i < rounds + 2; ++i) {
      fly->bulletInstantiate();
      world.step();
    }
    EXPECT_EQ(made, rounds - 1);
    EXPECT_TRUE(fly->outOfAmmoText->activeSelf());
    // 125 frames are a little over two seconds, counted from after the last pull.
    world.step(2 * 60 + 5);
    EXPECT_FALSE(fly->outOfAmmoText->activeSelf());  // the notice goes again
  }
}

// ---------------------------------------------------------------- the helicopter's stick

TEST(HeroTest, TheHelicopterStickKeepsThePlayerInItsHeightBand) {
  struct Case {
    const char* stick;
    float from, to;
  };
  // The right stick brings the height into 46 to 84: 90 drops to 84 and 40 rises to 46, while
  // values inside or on the edge stay. The last row sends the other stick from 90 to show that it
  // leaves the height alone. The x and z of 5 and 7 must survive each event.
  const Case cases[] = {{"HeliRightJoyStick", 90, 84}, {"HeliRightJoyStick", 40, 46}, {"HeliRightJoyStick", 60, 60},
                        {"HeliRightJoyStick", 84, 84}, {"LeftJoyStick", 90, 90}};
  test::TestWorld world;
  world.loadEmptyScene();
  GameObject* heli = GameObject::create("RobotHeli");
  heli->setTag("Player");
  GameObject::create("Sticks")->addComponent<JoystickEvent>();
  world.step();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stick) + " from " + std::to_string(c.from));
    heli->transform().setPosition(Vec3(5, c.from, 7));
    engine::Joystick::onMove().invoke(engine::JoystickMove{c.stick, 0.3f, 0.5f, nullptr});
    EXPECT_EQ(heli->transform().position(), Vec3(5, c.to, 7));
  }
}

// The stick events are invoked directly, so the animator values can be read straight after each
// one without a frame in between.
TEST(HeroTest, TheLeftStickDrivesTheAnimatorUntilThePlayerDies) {
  test::TestWorld world;
  world.loadEmptyScene();
  GameObject* hero = walker("Hero", Vec3(0, 0, 0));
  auto c = std::make_shared<engine::AnimatorController>();
  c->parameter("horizontal", engine::AnimatorParameterType::Float).parameter("vertical", engine::AnimatorParameterType::Float);
  c->state("Move");
  auto* anim = hero->getComponent<engine::Animator>();
  // Replaces the walker's controller, which has no horizontal or vertical parameter.
  anim->controller = c;
  GameObject::create("Sticks")->addComponent<JoystickEvent>();
  world.step();
  engine::Joystick::onMove().invoke(engine::JoystickMove{"LeftJoyStick", 0.25f, -0.5f, nullptr});
  EXPECT_FLOAT_EQ(anim->getFloat("horizontal"), 0.5f);  // twice the stick, undamped
  EXPECT_FLOAT_EQ(anim->getFloat("vertical"), -1.0f);
  engine::Joystick::onMoveEnd().invoke(engine::JoystickMove{"LeftJoyStick", 0, 0, nullptr});
  EXPECT_FLOAT_EQ(anim->getFloat("vertical"), 0);
  // The flag is static and works without a HealthManager on the hero. It is set while the values
  // are at zero, so a full push that still got through would show as a non-zero horizontal.
  HealthManager::playerDead = true;
  engine::Joystick::onMove().invoke(engine::JoystickMove{"LeftJoyStick", 1, 1, nullptr});
  EXPECT_FLOAT_EQ(anim->getFloat("horizontal"), 0);
}

// Covers two uses of the camera: its heading turns stick input into a facing direction, and the
// ray through the crosshair decides whether a shot is made.
TEST(HeroTest, TheTouchWalkerFacesItsStickAndShootsOnlyAtWhatItAimsAt) {
  test::TestWorld world;
  world.loadEmptyScene();
  GameObject* cam = GameObject::create("Main Camera");
  cam->setTag("MainCamera");
  // The 30-degree tilt has to be dropped when the facing is worked out. A hero that copied the
  // camera's direction would have a forward x of cos 30, about 0.87, instead of 1.
  cam->transform().setEulerAngles(Vec3(30, 90, 0));  // looking along +X, tilted down at the hero
  auto* camera = cam->addComponent<engine::Camera>();
  GameObject* hero = walker("Hero", Vec3(0, 0, 0));
  auto c = std::make_shared<engine::AnimatorController>();
  c->parameter("walk", engine::AnimatorParameterType::Trigger).parameter("idle", engine::AnimatorParameterType::Trigger);
  c->state("Idle");
  hero->getComponent<engine::Animator>()->controller = c;
  auto* touch = hero->addComponent<TouchHeroController>();
  GameObject* canvas = GameObject::create("Canvas");
  canvas->addComponent<engine::Canvas>();
  GameObject* cross = GameObject::create("CrossHair");
  cross->transform().setParent(&canvas->transform(), false);
  engine::rectTransformOf(*cross).place({0.5f, 0.5f}, {0, 0}, {20, 20});
  touch->crossHair = cross;
  touch->mainCamera = camera;
  touch->bulletPoint = GameObject::create("Muzzle");
  int made = 0;
  touch->robotBullet = [&made] {
    ++made;
    return GameObject::create("Bullet");
  };
  world.step();
  engine::Input::system().setVirtualAxis("Vertical", 1);  // "up" on the stick: the camera's forward
  world.step(2);
  EXPECT_NEAR(hero->transform().forward().x, 1, 1e-3f);
  touch->bulletInstantiate();  // nothing under the crosshair: no shot
  EXPECT_EQ(made, 0);
  GameObject* wall = GameObject::create("Wall");
  wall->transform().setPosition(Vec3(20, 0, 0));
  // The wall is 60 high because the view slopes down: from the origin it meets the near face at x
  // = 19.5 about 11 below zero, still inside the -30 to 30 the wall covers.
  wall->addComponent<engine::BoxCollider>()->size = Vec3(1, 60, 20);
  world.step();
  touch->bulletInstantiate();
  EXPECT_EQ(made, 1);
  // The axis holds its value between frames, so it is set back to leave no stick pushed.
  engine::Input::system().setVirtualAxis("Vertical", 0);
}

// The first three frames run unzoomed and must leave the hero at 0 although the aim is already at
// 90. After that each frame covers half of the remaining angle: 45, then 45 + 22.5 = 67.5.
TEST(HeroTest, TheHeroTurnsWithTheAimOnlyWhileZoomed) {
  test::TestWorld world;
  world.loadEmptyScene();
  GameObject* hero = GameObject::create("Hero");
  GameObject* aim = GameObject::create("Aim");
  aim->transform().setEulerAngles(Vec3(0, 90, 0));
  auto* keep = aim->addComponent<MaintainPlayerRotation>();
  keep->player = hero;
  keep->Speed = 0.5f;
  auto* zoom = GameObject::create("CameraZoom")->addComponent<CameraZoomIn>();
  world.step(3);
  EXPECT_NEAR(hero->transform().eulerAngles().y, 0, 1e-3f);
  zoom->isZoomed = true;
  world.step();
  EXPECT_NEAR(hero->transform().eulerAngles().y, 45, 0.1f);  // half the way in one frame
  world.step();
  EXPECT_NEAR(hero->transform().eulerAngles().y, 67.5f, 0.1f);
}

// Both forms share one setup with two muzzles, so a single press yields two bullets on foot and
// none as a vehicle.
TEST(HeroTest, SFiresTheRobotOnFootAndLeavesTheVehiclesToTheirPedals) {
  struct Case {
    RobotPlay::Player form;
    int volleys;  // bullets from two muzzles after one press of S
  };
  for (const Case c : {Case{RobotPlay::Player::robot, 2}, Case{RobotPlay::Player::vehicle, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.form));
    test::TestWorld world;
    world.loadEmptyScene();
    GameObject* g = walker("PlayerRobot", Vec3(0, 0, 0));
    g->getComponent<engine::Rigidbody>()->isKinematic = true;
    auto* gun = g->addComponent<RobotPlay>();
    gun->playerForm = c.form;
    gun->FireSpeed = 100;
    for (int i = 0; i < 2; ++i) {
      GameObject* m = GameObject::create("Muzzle");
      m->transform().setParent(&g->transform(), false);
      gun->bulletSpawnPoints.emplace_back(m);
    }
    int made = 0;
    gun->bulletPrefab = [&made] {
      ++made;
      return GameObject::create("Bullet");
    };
    gun->joyStick = GameObject::create("LeftJoyStick");
    world.step();
    engine::Input::system().tapKey(engine::KeyCode::S);
    // Ten frames fall within the aiming time, so nothing has been fired yet but the stick is
    // already hidden. The 30 frames further down let the shot follow, and the exact count shows
    // that one tap fires once.
    world.step(10);
    if (c.form == RobotPlay::Player::robot) {
      EXPECT_EQ(made, 0);  // the robot takes aim first
      EXPECT_FALSE(gun->joyStick->activeSelf());
    }
    world.step(30);
    EXPECT_EQ(made, c.volleys);
  }
}

// ---------------------------------------------------------------- the robot's finish zones

struct Parking {
  // The world comes first because the constructor creates the scene's objects through it, and the
  // pointers below refer to those objects.
  test::TestWorld world;
  hudscript* hud = nullptr;
  levelSpawner* spawner = nullptr;
  engine::Image* bar = nullptr;
  GameObject* robot = nullptr;
  GameObject* zone = nullptr;

  // The bar has to be wired to the HUD before the closing step, the first frame these components
  // run. The robot waits at z = -10, well outside the zone that covers z from -2 to 2.
  Parking() {
    world.loadEmptyScene();
    GameObject* canvas = GameObject::create("HUD");
    canvas->addComponent<engine::Canvas>();
    hud = canvas->addComponent<hudscript>();
    hud->ParkingBarBG = GameObject::create("ParkingBarBG");
    hud->ParkingBarBG->transform().setParent(&canvas->transform(), false);
    GameObject* fill = GameObject::create("ParkingBar");
    fill->transform().setParent(&hud->ParkingBarBG->transform(), false);
    bar = fill->addComponent<engine::Image>();
    bar->setFillAmount(0);
    hud->parkingBar = fill;
    spawner = GameObject::create("LevelSpawner")->addComponent<levelSpawner>();
    robot = walker("PlayerRobot", Vec3(0, 0, -10));
    // Kinematic, so the robot stays where enter() and leave() put it instead of falling in a scene
    // without ground.
    robot->getComponent<engine::Rigidbody>()->isKinematic = true;
    robot->addComponent<RobotPlay>();
    zone = triggerBox("FinishZone", "Finish", Vec3(0, 1, 0), Vec3(4, 2, 4));
    world.step();
  }
  void enter() { robot->transform().setPosition(Vec3(0, 0, 0)); }
  void leave() { robot->transform().setPosition(Vec3(0, 0, -10)); }
  void steps(int n) { world.step(n, 0.02); }
};

// Each physics step inside adds a hundredth, so 60 steps fill the bar to 0.6. The tolerance of
// 0.02 allows for a step or two of delay before the zone notices the robot.
TEST(HeroTest, AFinishZoneTakesAHundredStepsAndEmptiesWhenLeftEarly) {
  Parking p;
  p.enter();
  p.steps(60);
  EXPECT_TRUE(p.hud->ParkingBarBG->activeSelf());
  EXPECT_NEAR(p.bar->fillAmount(), 0.6f, 0.02f);
  p.leave();
  p.steps(2);
  EXPECT_FLOAT_EQ(p.bar->fillAmount(), 0);  // left early: start again
  EXPECT_FALSE(p.hud->ParkingBarBG->activeSelf());
  p.enter();
  // The earlier 60 steps must not count: if they did, the zone would finish about 40 steps into
  // this stay. At 98 it is still active, and 4 more carry it past a hundred.
  p.steps(98);
  EXPECT_TRUE(p.zone->activeSelf());
  EXPECT_EQ(p.spawner->currentFinishPointIndex, 0);
  p.steps(4);
  EXPECT_FALSE(p.zone->activeSelf());
  EXPECT_EQ(p.spawner->currentFinishPointIndex, 1);
  EXPECT_TRUE(p.world.log().contains("current finish point index: 1"));
  EXPECT_FALSE(p.hud->ParkingBarBG->activeSelf());
  p.leave();
  p.steps(3);
  EXPECT_EQ(p.spawner->currentFinishPointIndex, 1);  // leaving after it is full changes nothing
}

}  // namespace
}  // namespace game
