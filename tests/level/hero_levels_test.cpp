// The robot and hero levels of the real "Gameplay" scene: who the level's record puts in
// place, the robot's morph through its own transform button, and every control set laid out so
// that each shown control can be pressed where it is drawn.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "combat/health_manager.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/text.hpp"
#include "player/flying_control.hpp"
#include "player/hero_character.hpp"
#include "player/robot_cameras.hpp"
#include "player/touch_pad_cameras.hpp"
#include "engine/physics/collider.hpp"
#include "state/game_data.hpp"
#include "tests/level/gameplay_fixture.hpp"
#include "tests/support/screen_layout.hpp"

namespace game::testing {
namespace {

// Every shown control (buttons, sticks, pads) apart and on the screen, and the minimap's box
// clear of all of them.
void expectControlsApart(const std::string& what) {
  test::expectLaidOut(what, {.sticks = true, .pictures = true, .banner = false, .atLeast = 4});
  test::expectViewClear(what);
  auto* hud = engine::findObjectOfType<hudscript>();
  ASSERT_TRUE(hud && hud->miniMap) << what;
  const engine::Rect map = engine::rectTransformOf(*hud->miniMap).screenRect();
  EXPECT_TRUE(map.x >= 0 && map.y >= 0 && map.x + map.width <= 1280 && map.y + map.height <= 720) << what;
  for (engine::Widget* w : engine::Canvas::allVisibleWidgets()) {
    if (!w->handlesPointer()) continue;
    const engine::Rect r = w->screenRect();
    EXPECT_FALSE(test::overlaps(map, r)) << what << ": the minimap covers " << w->gameObject().name() << " at " << r.x
                                         << ", " << r.y << " (" << r.width << " x " << r.height << ")";
  }
}

engine::Button* button(engine::GameObject* root, const char* name) {
  engine::Transform* t = root ? root->transform().findInDescendants(name) : nullptr;
  return t ? t->gameObject().getComponent<engine::Button>() : nullptr;
}

// A level of the real scene played past its count-down, its player released.
struct PlayingLevel : GameplayLevel {
  explicit PlayingLevel(int level, int vehicle = 0) {
    load(level, vehicle);
    seconds(10.5);
  }
};

TEST(HeroLevels, TheRecordPutsItsHeroInPlace) {
  struct Case {
    int level;
    const char* player;  // the object the HUD takes for the player
  };
  for (const Case c : {Case{1, "PlayerCar1"}, Case{12, "PlayerRobot"}, Case{16, "Hero"}, Case{17, "hulk"}}) {
    SCOPED_TRACE(c.level);
    GameplayLevel g;
    g.load(c.level, 0);
    ASSERT_TRUE(g.hud && g.hud->player);
    EXPECT_EQ(g.hud->player->name(), c.player);
    EXPECT_TRUE(g.hud->player->activeInHierarchy());
    // Only the robot levels show the robot's controls; the vehicle levels keep the car camera.
    EXPECT_EQ(g.showing(g.hud->robotControls), c.level == 12);
    engine::GameObject* main = engine::GameObject::findWithTag("MainCamera");
    ASSERT_TRUE(main);
    EXPECT_EQ(main->transform().root().gameObject().name(), c.level == 1 ? "CarKit_Car Camera" : "HeroCameras");
    for (auto& l : g.world.log().lines())
      if (l.level >= engine::LogLevel::Error) ADD_FAILURE() << l.text;
  }
}

TEST(HeroLevels, TheCarButtonMorphsTheRobotIntoTheChosenCarAndBack) {
  PlayingLevel g(11, 2);  // the third vehicle of the carousel
  auto* forms = engine::findObjectOfType<RobotTransformation>();
  ASSERT_TRUE(forms);
  forms->basicRobot->getComponent<HealthManager>()->ApplyDamage(25);
  button(g.hud->robotControls.get(), "CarBtn")->press();
  EXPECT_FALSE(g.showing(g.hud->robotControls));  // no controls during the morph
  g.seconds(5.1);
  ASSERT_TRUE(RobotTransformation::isTransformed);
  engine::GameObject* car = forms->carRobot.get();
  EXPECT_TRUE(car->activeInHierarchy());
  EXPECT_TRUE(g.showing(g.hud->carControls));
  EXPECT_FLOAT_EQ(car->getComponent<HealthManager>()->currentHealth, 75);
  EXPECT_EQ(car->transform().find("Paint")->gameObject().getComponent<engine::MeshRenderer>()->color,
            g.spawner->Players[2]->transform().find("ChassisJoint(Clone)")->gameObject().getComponent<engine::MeshRenderer>()->color);
  auto* follow = engine::Camera::main()->gameObject().getComponent<FollowCamera2>();
  EXPECT_EQ(follow->target.get(), car);
  button(g.hud->carControls.get(), "RobotBtn")->press();
  g.seconds(5.1);
  EXPECT_FALSE(RobotTransformation::isTransformed);
  EXPECT_TRUE(g.showing(g.hud->robotControls));
  EXPECT_EQ(follow->target.get(), forms->basicRobot.get());
}

// Driving the robot's wheeled forms earns miles, as the vehicles' cars do, and the HUD shows them.
TEST(HeroLevels, TheRobotsWheeledFormsEarnMiles) {
  struct Form {
    const char* button;
    engine::Ref<engine::GameObject> ControlHub::*controls;
  };
  for (const Form f : {Form{"CarBtn", &ControlHub::carControls}, Form{"BikeBtn", &ControlHub::bikeControls}}) {
    SCOPED_TRACE(f.button);
    PlayingLevel g(11);
    button(g.hud->robotControls.get(), f.button)->press();
    g.seconds(5.1);
    ASSERT_TRUE(RobotTransformation::isTransformed);
    ASSERT_EQ(gameData::GetMiles(), 0);
    engine::Button* gas = button((g.hud->*f.controls).get(), "GasBtn");
    ASSERT_TRUE(gas && gas->hold());
    g.seconds(14);  // a mile is 300 km/h x seconds, about 83 m
    gas->letGo();
    EXPECT_GT(gameData::GetMiles(), 0);
    EXPECT_NE(g.hud->milesText->text, "Miles: 0");
  }
}

// (The driving and flight sets' layout is checked with every other set's, below.)
TEST(HeroLevels, TheRifleIsDroppedAndTheDeliveryThrown) {
  PlayingLevel g(16);
  auto* fly = engine::findObjectOfType<FlyingControl>();
  ASSERT_TRUE(fly && fly->rifle);
  // Holding the rifle, zoomed in.
  setShown(fly->rifle, true);
  setShown(fly->zoomBtn, true);
  setShown(fly->dropRifleButton, true);
  setShown(fly->PunchBtn, false);
  setShown(fly->KickBtn, false);
  button(fly->ActionButtons.get(), "ZoomBtn")->press();
  ASSERT_TRUE(g.hud->camZoom && g.hud->camZoom->isZoomed);
  button(fly->ActionButtons.get(), "DropBtn")->press();
  engine::GameObject* rifle = fly->rifle.get();
  EXPECT_EQ(rifle->transform().parent(), nullptr);  // it falls where it was dropped
  ASSERT_TRUE(rifle->getComponent<engine::Rigidbody>());
  EXPECT_FLOAT_EQ(rifle->getComponent<engine::Rigidbody>()->mass, 2);
  EXPECT_TRUE(rifle->getComponent<engine::BoxCollider>()->enabled());
  EXPECT_FALSE(g.hud->camZoom->isZoomed);
  EXPECT_FALSE(g.showing(fly->zoomBtn));
  EXPECT_FALSE(g.showing(fly->dropRifleButton));
  EXPECT_TRUE(g.showing(fly->PunchBtn));
  EXPECT_TRUE(g.showing(fly->KickBtn));
  EXPECT_FALSE(g.showing(fly->crossHair));

  // By the crate, pick it, then throw: the hero's throw lets a delivery box fly from his hands.
  fly->transform().setPosition(engine::GameObject::find("ThrowableCrate")->transform().position() + engine::Vec3(0, -0.5f, -1.5f));
  g.world.step(3);
  ASSERT_TRUE(g.showing(g.hud->ObjPickBtn));
  button(fly->ActionButtons.get(), "PickBtn")->press();
  button(fly->ActionButtons.get(), "ThrowBtn")->press();
  g.seconds(1);
  engine::GameObject* box = engine::GameObject::find("PizzaBox");
  ASSERT_TRUE(box);
  EXPECT_GT(engine::magnitude(box->getComponent<engine::Rigidbody>()->velocity()), 5);
}

// A flight ends on foot: landed (or knocked out of the air), the hero has his fists and jump
// back, and the next level starts on foot whatever the last one ended in.
TEST(HeroLevels, AFlightEndsOnFoot) {
  {
    PlayingLevel g(17);
    auto* fly = engine::findObjectOfType<FlyingControl>();
    ASSERT_TRUE(fly);
    button(fly->thirdPersonControls.get(), "HeroFlyBtn")->press();
    g.seconds(1.5);
    ASSERT_TRUE(g.showing(fly->flyinControls));
    EXPECT_FALSE(g.showing(fly->thirdPersonControls));
    const float up = fly->transform().position().y;
    button(fly->flyinControls.get(), "LandBtn")->press();
    ASSERT_TRUE(g.world.stepUntil([&] { return !HeroCharacter::m_isFlying; }, 20)) << "never landed";
    EXPECT_LT(fly->transform().position().y, up);
    g.world.step();
    EXPECT_TRUE(g.showing(fly->thirdPersonControls));
    EXPECT_TRUE(g.showing(fly->ActionButtons));
    EXPECT_FALSE(g.showing(fly->flyinControls));
    ASSERT_TRUE(button(fly->thirdPersonControls.get(), "HeroFlyBtn"));
    button(fly->thirdPersonControls.get(), "HeroFlyBtn")->press();  // and up again
    g.world.step(2);
    EXPECT_TRUE(g.showing(fly->flyinControls));
  }
  // Still in the air as a level ends (the run keeps the flag): the next one starts on foot.
  GameplayLevel next;
  HeroCharacter::m_isFlying = true;
  next.load(16);
  next.seconds(10.5);
  auto* fly = engine::findObjectOfType<FlyingControl>();
  ASSERT_TRUE(fly);
  EXPECT_TRUE(next.showing(fly->thirdPersonControls));
  EXPECT_FALSE(next.showing(fly->flyinControls));
}

// Each level's control sets one after the other, as play brings them: each laid out apart.
TEST(HeroLevels, EveryControlSetKeepsItsControlsApart) {
  using Show = std::function<void(GameplayLevel&)>;
  struct Set {
    const char* what;
    Show show;  // from the set before it (the level's first: as play starts)
  };
  struct Level {
    int level;
    std::vector<Set> sets;
  };
  const Show asPlayStarts = [](GameplayLevel&) {};
  auto form = [](const char* mode) {
    return [mode](GameplayLevel& g) {
      RobotTransformation::isTransformed = true;
      RobotTransformation::transformationMode = mode;
      g.hud->ShowUI();
    };
  };
  auto hero = [](GameplayLevel&) { return engine::findObjectOfType<FlyingControl>(); };
  const Show withTheRifle = [&](GameplayLevel& g) {
    for (auto* b : {&hero(g)->weaponSwitchBtn, &hero(g)->dropRifleButton, &hero(g)->zoomBtn, &hero(g)->ShootBtn})
      setShown(*b, true);
  };
  const Show withTheBat = [&](GameplayLevel& g) {
    setShown(hero(g)->ShootBtn, false);
    setShown(hero(g)->BatHitBtn, true);
  };
  const Show inFlight = [&](GameplayLevel& g) { hero(g)->FlyBtn(true); };
  const Level levels[] = {
      // The parking zone's meter shows with each form, as it does in a zone.
      {12,
       {{"robot", [](GameplayLevel& g) { setShown(g.hud->ParkingBarBG, true); }},
        {"bike", form("bike")},
        {"car", form("car")},
        {"heli", form("heli")}}},
      // The vehicle's sets: the driving kit, then the flight pads once its wings are out.
      {1, {{"driving", asPlayStarts}, {"vehicle in flight", [](GameplayLevel& g) { g.hud->OnFlyBtnPressed(); }}}},
      {16, {{"on foot with the rifle", withTheRifle}, {"on foot with the bat", withTheBat}, {"in flight", inFlight}}},
      {17, {{"the heavy hero on foot", asPlayStarts}, {"the heavy hero in flight", inFlight}}},
  };
  for (const Level& l : levels) {
    PlayingLevel g(l.level);
    for (const Set& set : l.sets) {
      set.show(g);
      g.world.step();
      expectControlsApart(set.what);
    }
  }
}

}  // namespace
}  // namespace game::testing
