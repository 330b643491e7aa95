/*
 * Queues keys, buttons, pointers and noted controls as they arrive, and turns them into per-frame
 * state in beginFrame. The held sets persist between frames, while the down and up sets describe
 * one frame and are rebuilt each time. Virtual axes are the exception to the queue: they are
 * stored at once and read directly. Named axes and buttons combine fixed key tables with whatever
 * on-screen controls have set, so either source can drive the same name.
 */
#include "engine/input/input.hpp"

namespace engine {

namespace {
struct AxisKeys {
  const char* name;
  std::vector<KeyCode> negative, positive;
};
const std::vector<AxisKeys>& axes() {
  static const std::vector<AxisKeys> table = {
      {"Horizontal", {KeyCode::A, KeyCode::LeftArrow}, {KeyCode::D, KeyCode::RightArrow}},
      {"Vertical", {KeyCode::S, KeyCode::DownArrow}, {KeyCode::W, KeyCode::UpArrow}},
  };
  return table;
}
// The table is static, so the key list pointers that buttonKeys returns stay valid.
const std::map<std::string, std::vector<KeyCode>>& buttons() {
  static const std::map<std::string, std::vector<KeyCode>> table = {
      {"Jump", {KeyCode::Space}},
      {"Fire1", {KeyCode::LeftControl}},
      {"Submit", {KeyCode::Return}},
      {"Cancel", {KeyCode::Escape}},
  };
  return table;
}
}  // namespace

void InputSystem::keyDown(KeyCode key) { pending_.keys.push_back({key, true}); }
void InputSystem::keyUp(KeyCode key) { pending_.keys.push_back({key, false}); }
// For a key not yet held, the next frame reports both down and up, while getKey reads false
// because the release has already been applied.
void InputSystem::tapKey(KeyCode key) {
  keyDown(key);
  keyUp(key);
}
void InputSystem::pointerDown(int id, const Vec2& p) { pending_.pointers.push_back({PointerInput::Kind::Down, id, p}); }
void InputSystem::pointerMove(int id, const Vec2& p) { pending_.pointers.push_back({PointerInput::Kind::Move, id, p}); }
void InputSystem::pointerUp(int id, const Vec2& p) { pending_.pointers.push_back({PointerInput::Kind::Up, id, p}); }

void InputSystem::setVirtualAxis(const std::string& name, float value) {
  // Stops a NaN from being stored and spreading through the sum in getAxis.
  if (std::isnan(value)) value = 0;
  virtualAxes_[name] = clamp(value, -1.0f, 1.0f);
}

void InputSystem::noteControl(ControlInput control) {
  // Overwrites any frame the caller put in, so the stamp is the frame of the call, not of the
  // later latch.
  control.frame = Engine::current().frameCount();
  pending_.controls.push_back(std::move(control));
}

void InputSystem::setVirtualButton(const std::string& name, bool down) {
  // Remembered for good, so that getButtonDown does not warn about a name that exists only on
  // screen.
  virtualButtons_.insert(name);
  pending_.buttons.push_back({name, down});
}

void InputSystem::releaseAll() {
  // The releases are queued behind events already waiting. Held keys and buttons keep reading as
  // held until the next beginFrame, which then reports their up edge as usual.
  for (KeyCode k : held_) pending_.keys.push_back({k, false});
  for (const auto& b : virtualHeld_) pending_.buttons.push_back({b, false});
  if (mouseHeld_) pending_.pointers.push_back({PointerInput::Kind::Up, 0, mousePosition_});
  // Back to rest, still known: a stick's axis read after focus comes back is no unknown name.
  for (auto& axis : virtualAxes_) axis.second = 0;
}

void InputSystem::beginFrame() {
  down_.clear();
  up_.clear();
  virtualDown_.clear();
  virtualUp_.clear();
  mouseDown_ = mouseUp_ = false;
  if (frameHook) {
    // The hook works on a copy of the axes, which is then taken back whole: a name it removes is
    // gone, and a name it adds becomes known.
    pending_.axes = virtualAxes_;
    frameHook(pending_);
    virtualAxes_ = pending_.axes;
  }
  // In arrival order, so a tap within one frame reads as down and up together.
  for (const FrameInput::Key& e : pending_.keys) {
    // An edge is recorded only when the held set really changes, so repeated downs for a held key,
    // or an up for a key not held, report nothing.
    if (e.down && held_.insert(e.key).second) down_.insert(e.key);
    if (!e.down && held_.erase(e.key)) up_.insert(e.key);
  }
  pending_.keys.clear();
  for (const FrameInput::Button& e : pending_.buttons) {
    if (e.down && virtualHeld_.insert(e.name).second) virtualDown_.insert(e.name);
    if (!e.down && virtualHeld_.erase(e.name)) virtualUp_.insert(e.name);
  }
  pending_.buttons.clear();
  pending_.controls.clear();
  pending_.axes.clear();
  // The swap publishes this frame's events and leaves last frame's list in the queue, which is why
  // the queue is cleared right after.
  pointerFrame_.swap(pending_.pointers);
  pending_.pointers.clear();
  for (const PointerInput& p : pointerFrame_) {
    // Only pointer 0 drives the mouse state; other pointers reach readers through pointerEvents().
    if (p.pointerId != 0) continue;
    mousePosition_ = p.position;
    if (p.kind == PointerInput::Kind::Down && !mouseHeld_) mouseHeld_ = mouseDown_ = true;
    if (p.kind == PointerInput::Kind::Up && mouseHeld_) {
      mouseHeld_ = false;
      mouseUp_ = true;
    }
  }
}

bool InputSystem::knownAxis(const std::string& name) const {
  for (const AxisKeys& a : axes())
    if (name == a.name) return true;
  return virtualAxes_.count(name) != 0;
}

float InputSystem::getAxis(const std::string& name) const {
  if (!knownAxis(name)) {
    // One warned set serves axes and buttons, so a name is reported once across both.
    if (warned_.insert(name).second) logWarning("Input axis \"", name, "\" is not set up");
    return 0;
  }
  float value = 0;
  for (const AxisKeys& a : axes()) {
    if (name != a.name) continue;
    // Each direction counts once however many of its keys are held: D with the right arrow gives
    // 1, and D with A gives 0. Adding a stick at 0.5 to D makes 1.5, which the final clamp cuts to
    // 1.
    for (KeyCode k : a.positive)
      if (getKey(k)) {
        value += 1;
        break;
      }
    for (KeyCode k : a.negative)
      if (getKey(k)) {
        value -= 1;
        break;
      }
  }
  if (auto it = virtualAxes_.find(name); it != virtualAxes_.end()) value += it->second;
  return clamp(value, -1.0f, 1.0f);
}

const std::vector<KeyCode>* InputSystem::buttonKeys(const std::string& name) const {
  auto it = buttons().find(name);
  return it == buttons().end() ? nullptr : &it->second;
}

// An unknown name reads false without a warning; getButtonDown is the one that logs it.
bool InputSystem::getButton(const std::string& name) const {
  if (virtualHeld_.count(name)) return true;
  if (const auto* keys = buttonKeys(name)) {
    for (KeyCode k : *keys)
      if (getKey(k)) return true;
  }
  return false;
}

bool InputSystem::getButtonDown(const std::string& name) const {
  if (virtualDown_.count(name)) return true;
  if (const auto* keys = buttonKeys(name)) {
    for (KeyCode k : *keys)
      if (getKeyDown(k)) return true;
  } else if (!virtualButtons_.count(name) && warned_.insert(name).second) {
    logWarning("Input button \"", name, "\" is not set up");
  }
  return false;
}

// Either source can report the release, so this may be true while the other source still holds the
// button.
bool InputSystem::getButtonUp(const std::string& name) const {
  if (virtualUp_.count(name)) return true;
  if (const auto* keys = buttonKeys(name))
    for (KeyCode k : *keys)
      if (getKeyUp(k)) return true;
  return false;
}

}  // namespace engine
