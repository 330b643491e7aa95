/*
 * Plays the on-foot levels as a script of stages, one small action per frame. The heavy hero and
 * the other hero both count in stage_, but a number means a different errand for each. Errands end
 * through next(), which restarts the frame count, so the next delay runs from there. A tap that
 * returns false leaves the stage as it is and is tried again next frame.
 */
#include "app/autoplay_hero.hpp"

#include "engine/physics/rigidbody.hpp"
#include "level/hudscript.hpp"
#include "level/level_spawner.hpp"
#include "player/flying_control.hpp"
#include "player/hero_character.hpp"

namespace app::autoplay {

using engine::GameObject;
using engine::Vec3;

namespace {

// A name that is not found gives the world origin, so callers cannot tell a missing object from
// one at zero.
Vec3 where(const char* name) {
  GameObject* g = GameObject::find(name);
  return g ? g->transform().position() : Vec3(0);
}

}  // namespace

void HeroLevelDriver::step(game::hudscript& hud) {
  auto* spawner = engine::findObjectOfType<game::levelSpawner>();
  auto* hero = engine::findObjectOfType<game::HeroCharacter>();
  auto* fly = hero ? hero->getComponent<game::FlyingControl>() : nullptr;
  if (!spawner || !hero || !fly || !spawner->finishPos) return;
  auto* body = hero->getComponent<engine::Rigidbody>();
  if (!body || (body->constraints & engine::RigidbodyConstraints::FreezePosition) != 0) return;  // count-down
  GameObject* screen = hud.gameScreen.get();
  engine::Joystick* walkStick = shownStick(fly->thirdPersonControls.get(), "LeftJoyStick");
  const Vec3 at = hero->transform().position();
  const Vec3 finish = spawner->finishPos->transform().position();
  // Counted only after the checks above, so the count-down uses up no delay. A new stage first
  // sees 1, so waited_ > 20 first holds on its 21st frame.
  ++waited_;
  auto next = [&] {
    ++stage_;
    waited_ = 0;
  };
  auto walkTo = [&](const Vec3& target, float close) {
    if (flatDistance(at, target) < close) {
      if (walkStick) setStick(*walkStick, 0, 0);
      return true;
    }
    steerStick(walkStick, at, target);
    return false;
  };

  if (hero->isHeavy()) {
    // Smash the street, then fly over the wall to the marker.
    switch (stage_) {
      case 0:
        if (waited_ > 30) {
          hold(holdButton(screen, "JumpBtn"), true);
          next();
        }
        return;
      case 1:
        // The press lasts one frame; the long wait is there because grounded alone could still be
        // true just after it.
        hold(holdButton(screen, "JumpBtn"), false);
        if (waited_ > 90 && hero->grounded) next();
        return;
      case 2:
        if (tap(screen, "HeroFlyBtn")) next();
        return;
      default: {
        engine::Joystick* flyStick = shownStick(fly->flyinControls.get(), "FlyJoyStick");
        // Climb clear of the wall first, then straight across to the marker.
        const bool high = at.y > fly->maxHieght - 2;
        // Centred before the height test, so the stick does not push him forward while he is still
        // low.
        if (flyStick) setStick(*flyStick, 0, 0);
        if (!high) return;
        const float error = headingError(hero->transform(), finish);
        // At 20 degrees off he turns at 0.6 with full forward; at 40 the turn stays 0.6 but
        // forward drops to 0.2.
        if (flyStick) setStick(*flyStick, error > 5 ? 0.6f : (error < -5 ? -0.6f : 0), std::abs(error) < 30 ? 1.0f : 0.2f);
        return;
      }
    }
  }

  // The hero: punch and kick, the bat, the rifle, then through the fire to the marker.
  switch (stage_) {
    case 0:
      if (waited_ > 20 && tap(screen, "PunchBtn")) next();
      return;
    case 1:
      if (waited_ > 50 && tap(screen, "KickBtn")) next();
      return;
    case 2:
      if (walkTo(where("BatPickup"), 0.6f) || isShown(fly->weaponSwitchBtn)) {
        // walkTo runs first in the test and may have pushed the stick this frame, even when the
        // switch button made the test pass.
        if (walkStick) setStick(*walkStick, 0, 0);
        if (tap(screen, "GrabBtn") || fly->batPicked) next();
      }
      return;
    case 3:
      if (waited_ > 30 && tap(screen, "BatHitBtn")) next();
      return;
    case 4:
      if (waited_ > 50 && (walkTo(where("RiflePickup"), 0.6f) || isShown(fly->weaponSwitchBtn))) {
        if (walkStick) setStick(*walkStick, 0, 0);
        if (tap(screen, "GrabBtn") || fly->riflePicked) next();
      }
      return;
    case 5:
      if (waited_ > 20 && tap(screen, "ZoomBtn")) next();
      return;
    case 6:
      if (waited_ > 20 && tap(screen, "ShootBtn")) next();
      return;
    case 7:
      if (waited_ > 30 && tap(screen, "ZoomBtn")) next();
      return;
    default:
      walkTo(finish, 0.1f);
      return;
  }
}

}  // namespace app::autoplay
