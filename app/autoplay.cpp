#include "app/autoplay.hpp"

#include <algorithm>

#include "app/autoplay_fight.hpp"
#include "app/autoplay_hero.hpp"
#include "app/autoplay_robot.hpp"
#include "app/autoplay_support.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/slider.hpp"
#include "engine/vehicle/car_controller.hpp"
#include "level/game_setup.hpp"
#include "level/hudscript.hpp"
#include "level/level_spawner.hpp"
#include "player/flying_bus_script.hpp"
#include "player/race_handler.hpp"
#include "state/constants.hpp"

namespace app {

using engine::GameObject;
using engine::Vec3;

void selectLevel(int globalLevel) { game::state::select({.mission = game::missionOf(globalLevel), .level = globalLevel}); }

namespace {

using namespace autoplay;

// Plays a vehicle level of the "Gameplay" scene: drive to each pickup, wait for the passenger,
// fly to the finish once the fly button shows; races and deliveries without pickups drive to
// the finish.
class VehicleLevelDriver : public Driver {
 public:
  void step(game::hudscript& hud) override {
    game::RaceHandler* race = hud.ranceHandler.get();
    game::levelSpawner* spawner = engine::findObjectOfType<game::levelSpawner>();
    if (!race || !spawner || !race->isActiveAndEnabled()) return;
    if (race->gameFinished) reportRaceMargin(*spawner);
    GameObject* car = &race->gameObject();
    GameObject* kit = hud.CarKitCanvas.get();
    GameObject* flying = hud.CarFlyingCanvas.get();
    auto* flight = car->getComponent<game::FlyingBusScript>();
    auto* body = car->getComponent<engine::Rigidbody>();
    auto* controller = car->getComponent<engine::CarController>();

    if (flight && flight->enabled()) {
      fly(*car, *flight, flying, spawner);
      return;
    }
    letGoOfFlight(flying);
    auto* canvas = kit ? kit->getComponent<engine::Canvas>() : nullptr;
    const bool canDrive = isShown(hud.CarKitCanvas) && canvas && canvas->enabled() && body &&
                          body->constraints == engine::RigidbodyConstraints::None;
    if (!canDrive) {
      release(kit);
      return;
    }
    // The fly button is the way to the finish once everyone is aboard.
    if (hud.CarFlyBtn && isShown(hud.CarFlyBtn))
      if (auto* fly = hud.CarFlyBtn->getComponent<engine::Button>(); fly && fly->interactable) {
        release(kit);
        press(*fly);
        return;
      }
    // A race: the course, point after point, as fast as its bends allow.
    if (spawner->levelDef && !spawner->levelDef->raceRoute.empty() && isShown(spawner->finishPos)) {
      driveCourse(*car, controller, kit, spawner->levelDef->raceRoute);
      return;
    }
    GameObject* target = nullptr;
    if (isShown(spawner->pickupPoint)) target = spawner->pickupPoint.get();
    else if (isShown(spawner->finishPos)) target = spawner->finishPos.get();
    // Waiting for the last passenger to walk over and board: stay put.
    const int k = game::Constants::pickupCount - 1;
    const bool boarding = k >= 0 && k < static_cast<int>(spawner->civillian.size()) && isShown(spawner->civillian[static_cast<size_t>(k)]);
    if (!target || boarding) {
      release(kit);
      hold(holdButton(kit, "BrakeBtn"), controller && controller->forwardSpeed() > 2);
      return;
    }
    drive(*car, controller, kit, target->transform().position());
  }

 private:
  // How far the nearest rival still had to go when the player crossed the line: the built-in player's
  // margin, a measure of how hard the race is for a person.
  void reportRaceMargin(game::levelSpawner& spawner) {
    if (reported_ || !spawner.finishPos || !spawner.levelDef || spawner.levelDef->rivals == 0) return;
    reported_ = true;
    float nearest = 1e9f;
    for (const auto& r : spawner.rivals)
      if (r && r->activeInHierarchy())
        nearest = std::min(nearest, flatDistance(r->transform().position(), spawner.finishPos->transform().position()));
    engine::log("Autoplay: across the line with the nearest rival ", static_cast<int>(nearest), " m from the finish");
  }
  void driveCourse(GameObject& car, engine::CarController* controller, GameObject* kit, const std::vector<Vec3>& route) {
    const Vec3 at = car.transform().position();
    // The next point is the one not yet reached or passed.
    while (leg_ + 1 < route.size()) {
      const Vec3 local = car.transform().inverseTransformPoint(route[leg_]);
      if (flatDistance(at, route[leg_]) < 9 || (local.z < 0 && flatDistance(at, route[leg_]) < 30)) ++leg_;
      else break;
    }
    Vec3 target = route[leg_];
    // A rival just ahead on the same line: pull out beside it to pass instead of running into it.
    if (auto* spawner = engine::findObjectOfType<game::levelSpawner>())
      for (const auto& r : spawner->rivals) {
        if (!r || !r->activeInHierarchy()) continue;
        const Vec3 local = car.transform().inverseTransformPoint(r->transform().position());
        if (local.z > 0 && local.z < 15 && std::fabs(local.x) < 3) {
          target = target + car.transform().right() * (local.x > 0 ? -3.0f : 3.0f);
          break;
        }
      }
    if (++ticks_ % 60 == 0)
      engine::logDebug("Autoplay: race at ", at.x, " ", at.z, ", course point ", leg_, ", ",
                       controller ? controller->forwardSpeed() : 0, " km/h");
    const float error = headingError(car.transform(), target);
    const float distance = flatDistance(at, target);
    const float speed = controller ? controller->forwardSpeed() : 0;
    // Flat out on the straights; for the bend at the next point, slow in time to take it.
    float wanted = kRaceTop;
    if (leg_ + 1 < route.size()) {
      Vec3 in = target - (leg_ > 0 ? route[leg_ - 1] : at), out = route[leg_ + 1] - target;
      in.y = out.y = 0;
      const float turn = engine::magnitude(in) > 0 && engine::magnitude(out) > 0 ? engine::angleBetween(in, out) : 0;
      const float corner = kRaceTop - (kRaceTop - kCornerSpeed) * std::min(turn / 90.0f, 1.0f);
      if (distance < 12 + speed * 0.6f) wanted = corner;
    }
    // Pointing away from the point (a bend being taken): ease off as much as it is off.
    const float off = std::clamp((std::fabs(error) - 20) / 50.0f, 0.0f, 1.0f);
    wanted = std::min(wanted, kRaceTop - (kRaceTop - kCornerSpeed) * off);
    hold(holdButton(kit, "GasBtn"), speed < wanted);
    hold(holdButton(kit, "BrakeBtn"), speed > wanted + 8);
    hold(holdButton(kit, "LeftBtn"), error < -2);
    hold(holdButton(kit, "RightBtn"), error > 2);
  }

  void drive(GameObject& car, engine::CarController* controller, GameObject* kit, const Vec3& target) {
    const float error = headingError(car.transform(), target);
    Vec3 to = target - car.transform().position();
    to.y = 0;
    const float distance = engine::magnitude(to);
    const float speed = controller ? controller->forwardSpeed() : 0;
    // Slow for a stop marker close ahead, and for sharp turns.
    const float wanted = distance < 40 ? 25.0f : (std::fabs(error) > 30 ? 30.0f : 90.0f);
    hold(holdButton(kit, "GasBtn"), speed < wanted);
    hold(holdButton(kit, "BrakeBtn"), speed > wanted + 10);
    hold(holdButton(kit, "LeftBtn"), error < -3);
    hold(holdButton(kit, "RightBtn"), error > 3);
  }

  void fly(GameObject& car, game::FlyingBusScript& flight, GameObject* flying, game::levelSpawner* spawner) {
    engine::Slider* lever = flight.liftControls.get();
    const float h = car.transform().position().y;
    // Hold a cruising height: climb below it, sink above it, and in between put the lever in the
    // hold band and let go of both, so the vehicle coasts.
    if (lever) {
      if (h < kCruise - 4) {
        setLever(*lever, 0.8f);
      } else if (h > kCruise + 4) {
        setLever(*lever, 0.3f);
      } else if (lever->value() > 0.5f || lever->value() < 0.35f) {
        setLever(*lever, 0.45f);
        for (const char* b : {"Up", "Down"}) {
          hold(holdButton(flying, b), true);
          hold(holdButton(flying, b), false);
        }
      }
    }
    Vec3 target = car.transform().position() + car.transform().forward() * 10.0f;
    if (spawner && spawner->finishPos) target = spawner->finishPos->transform().position();
    const float error = headingError(car.transform(), target);
    hold(holdButton(flying, "Forward"), true);
    hold(holdButton(flying, "Left"), error < -2);
    hold(holdButton(flying, "Right"), error > 2);
  }

  void release(GameObject* kit) {
    for (const char* n : {"GasBtn", "BrakeBtn", "LeftBtn", "RightBtn"}) hold(holdButton(kit, n), false);
  }
  void letGoOfFlight(GameObject* flying) {
    for (const char* n : {"Forward", "Left", "Right", "Brake"}) hold(holdButton(flying, n), false);
  }

  static constexpr float kCruise = 112;
  static constexpr float kRaceTop = 125, kCornerSpeed = 40;  // km/h
  size_t leg_ = 0;
  bool reported_ = false;
  long ticks_ = 0;  // the race course's point being driven to
};

class AutoplaySystem : public engine::System {
 public:
  AutoplayResult result = AutoplayResult::Playing;
  bool driving = true;  // false: only watches for the outcome (a replay has the controls)

  void beginFrame() override {
    if (const AutoplayResult r = levelOutcome(); r != AutoplayResult::Playing) {
      finish(r, r == AutoplayResult::Won ? "level complete" : "level failed");
      return;
    }
    if (!driving) return;
    if (game::hudscript* hud = engine::findObjectOfType<game::hudscript>()) driver().step(*hud);
    else if (auto* setup = engine::findObjectOfType<game::GameSetup>()) robotLevels_.step(*setup);
  }

 private:
  void finish(AutoplayResult r, const char* what) {
    if (result == AutoplayResult::Playing) engine::log("Autoplay: ", what);
    result = r;
  }
  // The level's kind says who plays it: the vehicle, the robot or the hero.
  Driver& driver() {
    game::levelSpawner* spawner = engine::findObjectOfType<game::levelSpawner>();
    const auto& level = spawner ? spawner->levelDef : std::nullopt;
    if (level && !level->enemies.empty() && !level->isEscapelevel) return fight_;
    if (level && level->isRobotLevel()) return robot_;
    if (level && level->isOnFootLevel()) return hero_;
    return vehicle_;
  }
  VehicleLevelDriver vehicle_;
  FightDriver fight_;
  RobotLevelsPlayer robotLevels_;
  RobotLevelDriver robot_;
  HeroLevelDriver hero_;
};

}  // namespace

engine::GameObject* outcomePanel(AutoplayResult& result) {
  result = AutoplayResult::Playing;
  const auto shown = [&](const engine::Ref<GameObject>& panel, AutoplayResult r) {
    if (!isShown(panel)) return false;
    result = r;
    return true;
  };
  if (game::hudscript* hud = engine::findObjectOfType<game::hudscript>()) {
    for (const auto* p : {&hud->levelComplete, &hud->levelFailed, &hud->timesUp})
      if (shown(*p, p == &hud->levelComplete ? AutoplayResult::Won : AutoplayResult::Lost)) return p->get();
    return nullptr;
  }
  // The robot-elimination layout has no HUD hub: its own dialogs tell the outcome.
  if (auto* setup = engine::findObjectOfType<game::GameSetup>())
    for (const auto* p : {&setup->successDialogue, &setup->gameOverDialogue, &setup->timeUpDialogue, &setup->crashDialogue})
      if (shown(*p, p == &setup->successDialogue ? AutoplayResult::Won : AutoplayResult::Lost)) return p->get();
  return nullptr;
}

AutoplayResult levelOutcome() {
  AutoplayResult result;
  outcomePanel(result);
  return result;
}

void startAutoplay(engine::Engine& engine) {
  engine.system<AutoplaySystem>();
  engine::log("Autoplay: the built-in player has the controls");
}

void watchOutcome(engine::Engine& engine) { engine.system<AutoplaySystem>().driving = false; }

AutoplayResult autoplayResult(engine::Engine& engine) {
  auto* s = engine.findSystem<AutoplaySystem>();
  return s ? s->result : AutoplayResult::Playing;
}

}  // namespace app
