/*
 * Turns the frame's pointer events and key presses into calls on widgets. A press finds the
 * topmost widget under the point, then the nearest ancestor that handles pointers, and captures it
 * under the pointer's id; later moves and the release go to that widget wherever the pointer is.
 * Keys are handled after pointers, and those that pressed a button are remembered until the next
 * beginFrame.
 */
#include "engine/ui/event_system.hpp"

#include <algorithm>

#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/scroll_rect.hpp"

namespace engine {

EventSystem::EventSystem() { Engine::current().system<InputSystem>(); }

Widget* EventSystem::raycast(const Vec2& point) {
  const auto widgets = Canvas::allVisibleWidgets();
  // The list runs back to front, so it is read in reverse to meet the topmost widget first. A
  // clipped widget is passed over and the search goes on beneath it.
  for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
    if ((*it)->raycastTarget && (*it)->screenRect().contains(point)) {
      // Scrolled out of its view: neither seen nor pressed there.
      if (auto clip = clipRectOf(**it); clip && !clip->contains(point)) continue;
      return *it;
    }
  return nullptr;
}

Widget* EventSystem::pointerTargetAt(const Vec2& point) {
  Widget* hit = raycast(point);
  if (!hit) return nullptr;
  // A press on a button's picture or label belongs to the button.
  for (Transform* t = &hit->transform(); t; t = t->parent()) {
    for (Widget* w : t->gameObject().getComponents<Widget>())
      if (w->handlesPointer() && w->isActiveAndEnabled()) return w;
    // The climb ends at the nearest canvas, after that object's own widgets have been tried, so a
    // press never reaches a handler outside it.
    if (t->gameObject().getComponent<Canvas>()) break;
  }
  return nullptr;
}

Button* EventSystem::buttonAt(const Vec2& point) {
  auto* b = dynamic_cast<Button*>(pointerTargetAt(point));
  return b && b->interactable ? b : nullptr;
}

void EventSystem::pointerDown(int id, const Vec2& point) {
  if (pointers_.count(id)) pointerUp(id, point);  // a lost release: end the old press first
  Widget* w = pointerTargetAt(point);
  if (!w) return;
  pointers_[id] = {w, point, point};
  PointerEvent e{id, point, {0, 0}, point, true};
  w->onPointerDown(e);
}

void EventSystem::pointerMove(int id, const Vec2& point) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  Widget* w = it->second.widget.get();
  // A widget gone or hidden during the press loses its capture without an onPointerUp; Button, for
  // one, lets go in its own onDisable.
  if (!w || !w->isActiveAndEnabled()) {
    pointers_.erase(it);
    return;
  }
  // The delta counts from the previous event, not from the press. Pressed at (10,10), then moved
  // to (14,10) and (15,12), the second delta is (1,2).
  const Vec2 delta = point - it->second.last;
  it->second.last = point;
  PointerEvent e{id, point, delta, it->second.pressPosition, w->screenRect().contains(point)};
  w->onPointerDrag(e);
}

void EventSystem::pointerUp(int id, const Vec2& point) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  const Captured c = it->second;
  // The capture is copied and removed before the widget is called, so a handler that starts a new
  // press with this id finds it free.
  pointers_.erase(it);
  Widget* w = c.widget.get();
  if (!w) return;
  // Released over the widget it pressed, and that widget is still the one on top there.
  const bool inside = w->isActiveAndEnabled() && pointerTargetAt(point) == w;
  PointerEvent e{id, point, point - c.last, c.pressPosition, inside};
  w->onPointerUp(e);
}

bool EventSystem::click(const Vec2& point) {
  const int id = -1000;  // a synthetic pointer, apart from real ones
  pointerDown(id, point);
  if (!pointerCaptured(id)) return false;  // nothing there takes presses
  pointerUp(id, point);
  return true;
}

void EventSystem::beginFrame() {
  InputSystem* input = Engine::current().findSystem<InputSystem>();
  // Cleared before the early returns, so a key taken last frame does not count as taken in this
  // one.
  keysTaken_.clear();
  if (!input) return;
  for (const PointerInput& p : input->pointerEvents()) {
    const Vec2 at = Canvas::windowToReference(p.position, input->screenSize());
    switch (p.kind) {
      case PointerInput::Kind::Down: pointerDown(p.pointerId, at); break;
      case PointerInput::Kind::Move: pointerMove(p.pointerId, at); break;
      case PointerInput::Kind::Up: pointerUp(p.pointerId, at); break;
    }
  }
  if (!input->anyKeyDown()) return;
  // Buttons with a key: the topmost shown one for each key takes it, as a press there would.
  std::vector<KeyCode>& taken = keysTaken_;
  // Collected once before any button runs. A button hidden by an earlier press is still in the
  // list, but press() tests its state again and refuses.
  const auto widgets = Canvas::keyReachableWidgets();
  for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
    auto* b = dynamic_cast<Button*>(*it);
    if (!b || b->shortcut == KeyCode::None || !b->interactable || !input->getKeyDown(b->shortcut)) continue;
    if (std::find(taken.begin(), taken.end(), b->shortcut) != taken.end()) continue;
    // The key is marked before the press and whatever its result, so one key press goes to one
    // button at most.
    taken.push_back(b->shortcut);
    b->press();
  }
}

bool EventSystem::keyTaken(KeyCode key) const {
  return std::find(keysTaken_.begin(), keysTaken_.end(), key) != keysTaken_.end();
}

bool backKeyLeftToScreen() {
  if (!Input::backKeyDown()) return false;
  EventSystem* events = Engine::current().findSystem<EventSystem>();
  // The answer depends on beginFrame having run this frame: a back key already spent on a button's
  // shortcut must not also make the screen go back.
  return !(events && events->keyTaken(kBackKey));
}

void EventSystem::draw() {
  for (TouchPad* pad : findObjectsOfType<TouchPad>(true)) pad->endFrame();
}

}  // namespace engine
