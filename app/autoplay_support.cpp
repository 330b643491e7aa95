/*
 * Works the on-screen controls for the level drivers: an operation acts on the widget first and
 * then notes the same action, with the control's path, to the input layer. The lookups give null
 * when the root, the child or its component is absent, and hold and steerStick accept that null,
 * so a driver can pass a lookup straight on. The geometry helpers drop height, so a target above
 * or below steers like one on the level.
 */
#include "app/autoplay_support.hpp"

#include "app/replay.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/input/input.hpp"

namespace app::autoplay {

using engine::Vec3;

engine::Button* holdButton(engine::GameObject* root, const char* name) {
  engine::Transform* t = root ? root->transform().findInDescendants(name) : nullptr;
  return t ? t->gameObject().getComponent<engine::Button>() : nullptr;
}

namespace {
void note(const engine::Component& c, engine::ControlInput::Action action, float x = 0, float y = 0) {
  engine::Input::system().noteControl({controlPath(c.gameObject()), action, x, y});
}
}  // namespace

void press(engine::Button& b) {
  b.press();
  note(b, engine::ControlInput::Action::Press);
}
void setLever(engine::Slider& s, float value) {
  s.setValue(value);
  note(s, engine::ControlInput::Action::Value, value);
}
void setStick(engine::Joystick& j, float x, float y) {
  j.setAxes(x, y);
  note(j, engine::ControlInput::Action::Stick, x, y);
}

void hold(engine::Button* b, bool on) {
  if (!b) return;
  // Acts only on a change of state, so a driver may repeat the same wish every step and a
  // recording still gets one Hold and one LetGo.
  if (on && !b->isHeld()) {
    b->hold();
    note(*b, engine::ControlInput::Action::Hold);
  }
  if (!on && b->isHeld()) {
    b->letGo();
    note(*b, engine::ControlInput::Action::LetGo);
  }
}

bool tap(engine::GameObject* root, const char* name) {
  engine::Button* b = holdButton(root, name);
  if (!b || !b->isActiveAndEnabled() || !b->interactable) return false;
  press(*b);
  return true;
}

engine::Joystick* shownStick(engine::GameObject* root, const char* name) {
  engine::Transform* t = root ? root->transform().findInDescendants(name) : nullptr;
  auto* j = t ? t->gameObject().getComponent<engine::Joystick>() : nullptr;
  return j && j->isActiveAndEnabled() ? j : nullptr;
}

float headingError(const engine::Transform& car, const Vec3& target) {
  Vec3 to = target - car.position();
  to.y = 0;
  Vec3 fwd = car.forward();
  fwd.y = 0;
  // A flattened vector shorter than 0.01 units has no usable direction; zero makes the caller go
  // straight on.
  if (engine::sqrMagnitude(to) < 1e-4f || engine::sqrMagnitude(fwd) < 1e-4f) return 0;
  return engine::signedAngle(fwd, to, engine::vec3::up);
}

float flatDistance(const Vec3& a, const Vec3& b) {
  Vec3 d = b - a;
  d.y = 0;
  return engine::magnitude(d);
}

void steerStick(engine::Joystick* stick, const Vec3& from, const Vec3& target) {
  if (!stick) return;
  engine::Camera* cam = engine::Camera::main();
  Vec3 to = target - from;
  to.y = 0;
  if (!cam || engine::sqrMagnitude(to) < 1e-4f) {
    setStick(*stick, 0, 0);
    return;
  }
  to = engine::normalized(to);
  Vec3 fwd = cam->transform().forward(), right = cam->transform().right();
  fwd.y = right.y = 0;
  fwd = engine::normalized(fwd);
  right = engine::normalized(right);
  // Both camera axes were flattened and brought back to length 1, so a tilted camera does not
  // weaken the push: a target along the camera's right gives (1, 0), one straight ahead (0, 1).
  setStick(*stick, glm::dot(to, right), glm::dot(to, fwd));
}

}  // namespace app::autoplay
