/*
 * Turns held on-screen buttons, and the input axes when useKeys is set, into a vehicle's throttle
 * and steering. awake has to run first to fill the button references, though drive treats an empty
 * one as not held. The car's canvas adds the choice of vehicle and an optional fly button, whose
 * presses are not read here.
 */
#include "engine/vehicle/driving_canvas.hpp"

#include "engine/input/input.hpp"

namespace engine {

void PedalCanvas::awake() {
  GameObject& g = gameObject();
  makeControlCanvas(g);
  const Color pedal{0.2f, 0.2f, 0.2f, 0.6f};
  gas_ = controlButton(g, "GasBtn", {1, 0}, {-90, 110}, {120, 180}, pedal);
  brake_ = controlButton(g, "BrakeBtn", {1, 0}, {-230, 90}, {120, 140}, pedal);
  left_ = controlButton(g, "LeftBtn", {0, 0}, {90, 90}, {140, 140}, pedal);
  right_ = controlButton(g, "RightBtn", {0, 0}, {250, 90}, {140, 140}, pedal);
}

void DrivingCanvas::awake() {
  PedalCanvas::awake();
  const std::string& fly = Engine::current().flyButtonName();
  if (!fly.empty()) fly_ = controlButton(gameObject(), fly, {1, 0}, {-90, 290}, {120, 120}, Color{0.1f, 0.5f, 0.9f, 0.8f});
}

WheeledVehicle* DrivingCanvas::target() {
  if (CarController* c = car.get()) return c;
  // A car with a waypoint driver is passed over, since both would write the same inputs.
  for (CarController* c : findObjectsOfType<CarController>())
    if (!c->getComponent<CarAIController>()) return c;
  return nullptr;
}

void PedalCanvas::drive(WheeledVehicle& c) {
  float throttle = 0, steering = 0;
  if (gas_ && gas_->isHeld()) throttle += 1;
  if (brake_ && brake_->isHeld()) throttle -= 1;  // brakes, then reverses once stopped
  if (left_ && left_->isHeld()) steering -= 1;
  if (right_ && right_->isHeld()) steering += 1;
  if (useKeys)
    if (InputSystem* in = Engine::current().findSystem<InputSystem>()) {
      throttle += in->getAxis("Vertical");
      steering += in->getAxis("Horizontal");
    }
  // Clamped after summing: gas plus a forward key is still 1, while gas and brake together cancel
  // to 0.
  c.throttle = clamp(throttle, -1.0f, 1.0f);
  c.steering = clamp(steering, -1.0f, 1.0f);
}

void PedalCanvas::letGo(WheeledVehicle& c) {
  c.throttle = 0;
  c.steering = 0;
}

}  // namespace engine
