#include "player/player_car_controller.hpp"

#include "engine/input/input.hpp"
#include "engine/ui/text.hpp"
#include "level/hudscript.hpp"
#include "engine/ui/button.hpp"
#include "state/game_data.hpp"

namespace game {

void PlayerCarController::engineUpdate() {
  if (hudscript* hud = engine::findObjectOfType<hudscript>())
    if (hud->milesText) hud->milesText->text = "Miles: " + std::to_string(gameData::GetMiles());
  step(speed(), engine::Time::fixedDeltaTime());
  engine::CarController::engineUpdate();
}

namespace {
bool held(const engine::Ref<engine::GameObject>& o) {
  engine::Button* b = o ? o->getComponent<engine::Button>() : nullptr;
  return b && b->isHeld();
}
}  // namespace

void DrivingCanvas::update() {
  if (!car) {
    // The chosen vehicle is active by now; an inactive one is not driven.
    for (PlayerCarController* c : engine::findObjectsOfType<PlayerCarController>()) car = c;
    if (!car) return;
  }
  const float v = engine::Input::getAxis("Vertical");
  const float h = engine::Input::getAxis("Horizontal");
  float throttle = held(accelerate) ? 1.0f : std::max(v, 0.0f);
  const float back = held(reverse) ? 1.0f : std::max(-v, 0.0f);
  float steer = (held(right) ? 1.0f : 0.0f) - (held(left) ? 1.0f : 0.0f);
  if (steer == 0) steer = h;
  // The reverse pedal brakes while rolling forward and reverses once stopped.
  if (back > 0) {
    if (car->forwardSpeed() > 1) {
      car->brake = back;
      throttle = 0;
    } else {
      car->brake = 0;
      throttle = -back;
    }
  } else {
    car->brake = 0;
  }
  car->throttle = throttle;
  car->steering = engine::clamp(steer, -1.0f, 1.0f);
}

void DrivingCanvas::onDisable() {
  if (!car) return;
  car->throttle = 0;
  car->steering = 0;
  car->brake = 1;  // held, as a driver whose controls went away would
}

}  // namespace game
