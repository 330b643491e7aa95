#include "app/autoplay_fight.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/enemy_ai.hpp"
#include "combat/enemy_copter_ai.hpp"
#include "combat/enemy_tank_ai.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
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

GameObject* nearestEnemy(const Vec3& from) {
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
  for (auto* ai : engine::findObjectsOfType<game::enemyCopterAI>())
    if (ai->isAlive && ai->enabled()) consider(ai->gameObject());
  return best;
}

void FightDriver::step(game::hudscript& hud) {
  if (auto* forms = engine::findObjectOfType<game::RobotTransformation>(); forms && forms->basicRobot &&
                                                                           standing(*forms->basicRobot)) {
    GameObject& robot = *forms->basicRobot;
    if (!released(robot) || forms->morphing()) return;
    engine::Joystick* stick = shownStick(hud.robotControls.get(), "LeftJoyStick");
    auto* gun = robot.getComponent<game::RobotPlay>();
    if (gun && gun->isShooting) return;  // it stands while the volley goes
    GameObject* enemy = nearestEnemy(robot.transform().position());
    if (!enemy) {
      if (stick) setStick(*stick, 0, 0);
      return;
    }
    // A hit staggers the robot until it moves again: a step toward the enemy shakes it off.
    if (gun && gun->isHit) {
      steerStick(stick, robot.transform().position(), enemy->transform().position());
      return;
    }
    closeIn(stick, robot, enemy->transform().position(), 12, [&] { tap(hud.robotControls.get(), "FireBtn"); });
    return;
  }
  auto* hero = engine::findObjectOfType<game::HeroCharacter>();
  auto* fly = hero ? hero->getComponent<game::FlyingControl>() : nullptr;
  if (!hero || !fly || !released(hero->gameObject())) return;
  engine::Joystick* stick = shownStick(fly->thirdPersonControls.get(), "LeftJoyStick");
  GameObject* enemy = nearestEnemy(hero->transform().position());
  if (!enemy) {
    if (stick) setStick(*stick, 0, 0);
    return;
  }
  // Fists for robots; a tank's hull keeps the hero further off, and his reach still finds it.
  const float reach = enemy->compareTag("EnemyRobot") ? 1.6f : 3.5f;
  closeIn(stick, hero->gameObject(), enemy->transform().position(), reach, [&] { tap(hud.gameScreen.get(), "PunchBtn"); });
}

void RobotLevelsPlayer::step(game::GameSetup& setup) {
  if (isShown(setup.missionStatementDialogue)) tap(setup.missionStatementDialogue.get(), "PlayBtn");
}

}  // namespace app::autoplay
