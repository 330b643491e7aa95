/*
 * Turns pointer positions and movements into axis values for the input system. For a stick, a
 * press or drag runs through followPointer into setAxes, which stores the axes, marks it held and
 * feeds them on; update then announces them until release zeroes everything. A touch pad adds up
 * movement instead, and relies on endFrame running after the frame's readers.
 */
#include "engine/ui/joystick.hpp"

#include "engine/input/input.hpp"

namespace engine {

namespace {
// The move events belong to one engine, so listeners never outlive the world they live in.
struct JoystickEvents : System {
  Signal<const JoystickMove&> move;
  Signal<const JoystickMove&> moveEnd;
};
}  // namespace

Signal<const JoystickMove&>& Joystick::onMove() { return Engine::current().system<JoystickEvents>().move; }
Signal<const JoystickMove&>& Joystick::onMoveEnd() { return Engine::current().system<JoystickEvents>().moveEnd; }

void Joystick::setAxes(float x, float y) {
  if (!interactable || !isActiveAndEnabled()) return;
  if (!std::isfinite(x)) x = 0;
  if (!std::isfinite(y)) y = 0;
  Vec2 v(x, y);
  // Only vectors longer than 1 are shortened: (3, 4) becomes (0.6, 0.8), while (0.3, 0.4) keeps
  // its half tilt.
  if (glm::length(v) > 1) v = glm::normalize(v);
  // The dead zone tests the whole vector, not each axis: at 0.05, (0.03, 0.03) rests but (0.04,
  // 0.04) passes.
  if (glm::length(v) < deadZone) v = {0, 0};
  x_ = v.x;
  y_ = v.y;
  held_ = true;
  feedInput();
}

void Joystick::release() {
  // onDisable also comes here, so a stick nobody holds must not raise an end event.
  if (!held_) return;
  held_ = false;
  x_ = y_ = 0;
  feedInput();
  onMoveEnd().invoke({stickName(), x_, y_, this});
}

void Joystick::update() {
  if (held_ && (x_ != 0 || y_ != 0)) onMove().invoke({stickName(), x_, y_, this});
}

void Joystick::onDisable() { release(); }

void Joystick::followPointer(const Vec2& point) {
  const Rect r = screenRect();
  const float travel = radius > 0 ? radius : std::min(r.width, r.height) * 0.5f;
  if (travel <= 0) return;
  const Vec2 offset = (point - r.center()) / travel;
  setAxes(offset.x, offset.y);
}

void Joystick::feedInput() {
  InputSystem& input = Engine::current().system<InputSystem>();
  if (!horizontalAxis.empty()) input.setVirtualAxis(horizontalAxis, x_);
  if (!verticalAxis.empty()) input.setVirtualAxis(verticalAxis, y_);
}

void TouchPad::drag(const Vec2& delta) {
  if (!isActiveAndEnabled()) return;
  h_ += delta.x * sensitivity;
  v_ += delta.y * sensitivity;
  InputSystem& input = Engine::current().system<InputSystem>();
  if (!horizontalAxis.empty()) input.setVirtualAxis(horizontalAxis, h_);
  if (!verticalAxis.empty()) input.setVirtualAxis(verticalAxis, v_);
}

void TouchPad::endFrame() {
  // An idle pad leaves its input axes untouched.
  if (h_ == 0 && v_ == 0) return;
  h_ = v_ = 0;
  InputSystem& input = Engine::current().system<InputSystem>();
  if (!horizontalAxis.empty()) input.setVirtualAxis(horizontalAxis, 0);
  if (!verticalAxis.empty()) input.setVirtualAxis(verticalAxis, 0);
}

void TouchPad::onDisable() {
  touched_ = false;
  endFrame();
}

}  // namespace engine
