#include "app/autoplay_fight.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/enemy_ai.hpp"
#include "combat/enemy_copter_ai.hpp"
#include "combat/enemy_tank_ai.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/vehicle/car_controller.hpp"
#include "level/game_setup.hpp"
#include "level/hudscript.hpp"
#include "player/flying_control.hpp"
#include "player/hero_character.hpp"
#include "player/robot_play.hpp"
#include "player/robot_transformation.hpp"

namespace app::autoplay {

using engine::GameObject;
using engine::Vec3;

namespace {

bool standing(const GameObject& o) { return o.activeInHierarchy() && !o.isDestroying(); }

bool released(GameObject& body) {
  auto* b = body.getComponent<engine::Rigidbody>();
  return b && (b->constraints & engine::RigidbodyConstraints::FreezePosition) == 0;
}

// Walks `who` to `target` with the stick and strikes once within reach and facing it.
template <class Strike>
void closeIn(engine::Joystick* stick, const GameObject& who, const Vec3& target, float reach, Strike strike) {
  const float d = flatDistance(who.transform().position(), target);
  const float error = headingError(who.transform(), target);
  // Square on: within half a unit of the target's middle where it stands.
  const float aim = std::atan2(0.5f, std::max(d, 1.0f)) * 57.3f;
  if (d > reach || std::fabs(error) > aim) {
    steerStick(stick, who.transform().position(), target);
    return;
  }
  if (stick) setStick(*stick, 0, 0);
  strike();
}

}  // namespace

GameObject* nearestEnemy(const Vec3& from, bool withCopters) {
  GameObject* best = nullptr;
  float bestD = std::numeric_limits<float>::max();
  auto consider = [&](GameObject& o) {
    if (!standing(o)) return;
    const float d = flatDistance(from, o.transform().position());
    if (d < bestD) {
      bestD = d;
      best = &o;
    }
  };
  for (auto* ai : engine::findObjectsOfType<game::EnemyAI>())
    if (ai->isAlive) consider(ai->gameObject());
  for (auto* ai : engine::findObjectsOfType<game::EnemyTankAI>()) consider(ai->gameObject());
  if (withCopters)
    for (auto* ai : engine::findObjectsOfType<game::enemyCopterAI>())
      if (ai->isAlive && ai->enabled()) consider(ai->gameObject());
  return best;
}

bool RobotFighter::step(game::ControlHub& hub) {
  auto* forms = engine::findObjectOfType<game::RobotTransformation>();
  if (!forms || !forms->basicRobot) return false;
  if (forms->morphing()) return true;
  if (!game::RobotTransformation::isTransformed) {
    GameObject& robot = *forms->basicRobot;
    if (!standing(robot)) return false;
    if (!released(robot)) return true;
    // The car's guns fire ten volleys a second where the robot's fire about one: the fight is
    // driven.
    if (auto* s = shownStick(hub.robotControls.get(), "LeftJoyStick")) s->release();
    tap(hub.robotControls.get(), "CarBtn");
    return true;
  }
  GameObject* car = forms->vehicleRobot.get();
  if (!car || game::RobotTransformation::transformationMode != "car") return true;
  GameObject* set = hub.carControls.get();
  GameObject* enemy = nearestEnemy(car->transform().position());
  auto* wheels = car->getComponent<engine::WheeledVehicle>();
  if (!enemy || !wheels) {
    for (const char* n : {"GasBtn", "LeftBtn", "RightBtn"}) hold(holdButton(set, n), false);
    hold(holdButton(set, "BrakeBtn"), true);
    return true;
  }
  const Vec3 them = enemy->transform().position();
  const float d = flatDistance(car->transform().position(), them);
  const float error = headingError(car->transform(), them);
  // Drive in to firing distance, beyond the robots' own range where it can; turn slowly so the
  // wheels can bring the guns round; back off from one that comes too close.
  if (d < kTooClose) backingOff_ = true;
  if (d > kStandOff - 5) backingOff_ = false;
  float wanted = d > kStandOff ? 30.0f : 0.0f;
  if (std::fabs(error) > 12) wanted = 10;
  if (backingOff_) wanted = -10;
  const float speed = wheels->forwardSpeed();
  hold(holdButton(set, "GasBtn"), speed < wanted - 1);
  hold(holdButton(set, "BrakeBtn"), speed > wanted + 2);
  const bool reversing = speed < -0.5f;
  const float steer = reversing ? -error : error;
  hold(holdButton(set, "LeftBtn"), steer < -2);
  hold(holdButton(set, "RightBtn"), steer > 2);
  // Level with it, within half a unit of its middle: the guns fire straight ahead.
  const float aim = std::atan2(0.5f, std::max(d, 1.0f)) * 57.3f;
  if (d < kFireWithin && std::fabs(error) < aim + 1.5f) tap(set, "FireBtn");
  return true;
}

void FightDriver::step(game::hudscript& hud) {
  if (robot_.step(hud)) return;
  auto* hero = engine::findObjectOfType<game::HeroCharacter>();
  auto* fly = hero ? hero->getComponent<game::FlyingControl>() : nullptr;
  if (!hero || !fly || !released(hero->gameObject())) return;
  // The ground first, then the helicopters: each flight ends in a drop.
  if (GameObject* enemy = nearestEnemy(hero->transform().position(), false)) {
    engine::Joystick* stick = shownStick(fly->thirdPersonControls.get(), "LeftJoyStick");
    // Fists for robots; a tank's hull keeps the hero further off, and his reach still finds it.
    const float reach = enemy->compareTag("EnemyRobot") ? 1.6f : 3.5f;
    closeIn(stick, hero->gameObject(), enemy->transform().position(), reach,
            [&] { tap(hud.gameScreen.get(), "PunchBtn"); });
    return;
  }
  if (GameObject* copter = nearestEnemy(hero->transform().position(), true)) {
    flyInto(hud, *hero, *fly, *copter);
    return;
  }
  if (auto* stick = shownStick(fly->thirdPersonControls.get(), "LeftJoyStick")) setStick(*stick, 0, 0);
  if (auto* stick = shownStick(fly->flyinControls.get(), "FlyJoyStick")) setStick(*stick, 0, 0);
}

void FightDriver::flyInto(game::hudscript& hud, game::HeroCharacter& hero, game::FlyingControl& fly,
                          GameObject& copter) {
  // A helicopter flies out of a fist's reach: the heavy hero flies up under it and climbs into
  // its belly. Touching it ends the flight, and as he drops he runs into it, which wrecks it.
  if (!fly.canFly) {
    // Touching the helicopter: he drops and meets it on the way down. Knocked out of the air by
    // anything else (a shot brushing past): up again at once.
    if (!hero.grounded && engine::distance(hero.transform().position(), copter.transform().position()) < 5) return;
    if (!tap(hud.gameScreen.get(), "HeroFlyBtn")) tap(fly.flyinControls.get(), "TakeOffBtn");
    return;
  }
  engine::Joystick* stick = shownStick(fly.flyinControls.get(), "FlyJoyStick");
  if (!stick) return;
  const Vec3 at = hero.transform().position(), them = copter.transform().position();
  auto* box = copter.getComponent<engine::BoxCollider>();
  const float belly = them.y + (box ? box->center.y - box->size.y / 2 : 0);
  // Where the flight's touch test (0.9 about the middle of his 2-unit capsule) first meets it.
  const float gap = belly - 0.9f - (at.y + 1.0f);
  if (gap < -0.5f) {
    // Climbed past it: drop and try again.
    setStick(*stick, 0, 0);
    tap(fly.flyinControls.get(), "LandBtn");
    return;
  }
  // The climb is steady (0.02 a frame): arrive under it as the climb reaches it.
  const float d = flatDistance(at, them);
  const float climbLeft = std::max(gap, 0.0f) / (0.02f * 60);
  const float wanted = std::clamp(d / std::max(climbLeft, 0.2f), 0.0f, fly.fwdSpeed);
  const float error = headingError(hero.transform(), them);
  const float turn = d < 1 ? 0.0f : std::clamp(error / 30, -1.0f, 1.0f);
  setStick(*stick, turn, std::fabs(error) > 40 && d > 1 ? 0.1f : wanted / fly.fwdSpeed);
}

void RobotLevelsPlayer::step(game::GameSetup& setup) {
  if (isShown(setup.missionStatementDialogue)) {
    tap(setup.missionStatementDialogue.get(), "PlayBtn");
    return;
  }
  if (game::GameSetup::MissionStart) robot_.step(setup);
}

}  // namespace app::autoplay
