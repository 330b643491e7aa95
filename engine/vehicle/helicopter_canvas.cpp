/*
 * Flies a helicopter from held buttons and, when useKeys is set, from keys and input axes. awake
 * creates or finds the buttons, target picks the helicopter, and drive overwrites its lift, pitch
 * and yaw with the summed inputs. Strafe is not touched, so a value set by code survives both
 * drive and letGo.
 */
#include "engine/vehicle/helicopter_canvas.hpp"

#include "engine/input/input.hpp"

namespace engine {

namespace {
// An empty reference counts as not held, so a missing button adds nothing.
float held(const Ref<Button>& b) { return b && b->isHeld() ? 1.0f : 0.0f; }
}  // namespace

void HelicopterCanvas::awake() {
  GameObject& g = gameObject();
  makeControlCanvas(g);
  const Color pad{0.2f, 0.2f, 0.2f, 0.6f};
  const Color lift{0.1f, 0.5f, 0.9f, 0.7f};
  // Lift above the yaw buttons on the left thumb; pitch where the pedals are on the right.
  up_ = controlButton(g, "Up", {0, 0}, {170, 370}, {140, 110}, lift);
  down_ = controlButton(g, "Down", {0, 0}, {170, 240}, {140, 110}, lift);
  left_ = controlButton(g, "Left", {0, 0}, {90, 90}, {140, 140}, pad);
  right_ = controlButton(g, "Right", {0, 0}, {250, 90}, {140, 140}, pad);
  forward_ = controlButton(g, "Forward", {1, 0}, {-90, 110}, {120, 180}, pad);
  back_ = controlButton(g, "Brake", {1, 0}, {-230, 90}, {120, 140}, pad);
}

HelicopterController* HelicopterCanvas::target() {
  if (HelicopterController* h = helicopter.get()) return h;
  return findObjectOfType<HelicopterController>();
}

void HelicopterCanvas::drive(HelicopterController& h) {
  // Opposite buttons held together cancel to 0.
  float lift = held(up_) - held(down_);
  float pitch = held(forward_) - held(back_);
  float yaw = held(right_) - held(left_);
  if (useKeys)
    if (InputSystem* in = Engine::current().findSystem<InputSystem>()) {
      lift += (in->getKey(KeyCode::E) ? 1.0f : 0.0f) - (in->getKey(KeyCode::Q) ? 1.0f : 0.0f);
      pitch += in->getAxis("Vertical");
      yaw += in->getAxis("Horizontal");
    }
  // Button and key can add up to 2, so the sum is brought back into the -1 to 1 range.
  h.lift = clamp(lift, -1.0f, 1.0f);
  h.pitch = clamp(pitch, -1.0f, 1.0f);
  h.yaw = clamp(yaw, -1.0f, 1.0f);
}

void HelicopterCanvas::letGo(HelicopterController& h) {
  h.lift = 0;
  h.pitch = 0;
  h.yaw = 0;
}

}  // namespace engine
