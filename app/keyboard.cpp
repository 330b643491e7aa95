#include "app/keyboard.hpp"

#include <algorithm>

#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/slider.hpp"
#include "frontend/consent_script.hpp"
#include "frontend/main_menu.hpp"
#include "level/game_setup.hpp"
#include "level/hudscript.hpp"

namespace app {

using engine::KeyCode;

namespace {
// Press-and-hold controls: anything that takes pointers except plain tap buttons. A button is a
// hold control when it reacts to being held down, or when it has no click to tap at all (pedals,
// which their driving canvas reads while held).
bool holdable(engine::Widget& w) {
  if (!w.handlesPointer()) return false;
  auto* b = dynamic_cast<engine::Button*>(&w);
  if (!b) return true;
  return b->onDown.callCount() + b->onDown.listenerCount() > 0 ||
         b->onClick.callCount() + b->onClick.listenerCount() == 0;
}
}  // namespace

const std::vector<KeyAction>& keyActions() {
  // Tap actions name the operations the game's components export, so a misspelt or removed
  // operation does not compile (the table lists each under its exported name).
  using Hud = game::hudscript::Op;
  using Setup = game::GameSetup::Op;
  using Menu = game::MainMenu::Op;
  using P = PadButton;
  using Consent = game::ConsentScript::Op;
  static const std::vector<KeyAction> actions = {
      {KeyCode::W, {}, {"GasBtn", "Forward"}, "drive forward / fly forward", {}, {P::RightTrigger, P::StickUp}},
      {KeyCode::S, {}, {"BrakeBtn", "Brake"}, "brake and reverse", {}, {P::LeftTrigger, P::StickDown}},
      {KeyCode::A, {}, {"LeftBtn", "Left"}, "steer left", {}, {P::StickLeft}},
      {KeyCode::D, {}, {"RightBtn", "Right"}, "steer right", {}, {P::StickRight}},
      {KeyCode::E, {}, {"Up"}, "climb (in flight): the up button and the lift lever; the hero's UP", {"TakeOffBtn"},
       {P::RightShoulder, P::RightStickUp}},
      {KeyCode::Q, {}, {"Down"}, "descend (in flight): the down button and the lift lever", {}, {P::LeftShoulder, P::RightStickDown}},
      {KeyCode::P, {Hud::PauseGame, Hud::ResumeGame, Setup::Pause, Setup::Resume}, {}, "pause / resume", {}, {P::Start}},
      {KeyCode::Return,
       {Consent::Yes, Hud::OnDonePressed, Setup::btn_Play, Menu::btn_play, Hud::onNextPressed, Setup::btn_next},
       {},
       "OK / skip / play / next level",
       {}, {P::A}},
      {KeyCode::R, {Hud::onRetryPressed, Setup::btn_restart}, {}, "retry the level", {}, {P::X}},
      {KeyCode::M, {Hud::onMenuPressed, Setup::btn_main}, {}, "back to the menu", {}, {P::Back}},
      {KeyCode::Z, {Hud::onZoomPressed}, {}, "zoom", {}, {P::RightStick}},
      {KeyCode::T, {Hud::PickUpBtnPressed, Hud::OnThrowPressed}, {}, "pick up / throw", {}, {P::LeftShoulder}},
      {KeyCode::J, {Hud::PunchBtnPressed}, {}, "punch", {}, {P::X}},
      {KeyCode::K, {Hud::KickBtnPressed}, {}, "kick", {}, {P::Y}},
      {KeyCode::B, {Hud::BatbtnPressed}, {}, "swing the bat", {}, {P::RightStick}},
      // After the kick: on foot the pad's Y kicks, and the hero's FLY takes L3 (see Keyboard::padKeys).
      {KeyCode::F, {Hud::OnFlyBtnPressed, Hud::OnDrivingModePressed}, {}, "spread the wings and fly / fold them and drive; the hero's FLY",
       {"HeroFlyBtn"}, {P::Y, P::LeftStick}},
      {KeyCode::L, {Hud::DoFire}, {}, "fire (every gun)",
       {"FireBtn", "ShootBtn"}, {P::RightShoulder}},
      {KeyCode::Alpha5, {}, {}, "robot: turn into the bike", {"BikeBtn"}, {P::DpadUp}},
      {KeyCode::Alpha6, {}, {}, "robot: turn into the car", {"CarBtn"}, {P::DpadRight}},
      {KeyCode::Alpha7, {}, {}, "robot: turn into the helicopter", {"HeliBtn"}, {P::DpadDown}},
      {KeyCode::Tab, {}, {}, "bike, car, helicopter: back to the robot", {"RobotBtn"}, {P::DpadLeft}},
      {KeyCode::G, {}, {}, "hero: grab the bat or the rifle", {"GrabBtn"}, {P::LeftShoulder}},
      {KeyCode::X, {Hud::GunDrop}, {}, "hero: drop the rifle", {}, {P::Back}},
      {KeyCode::H, {}, {}, "hero: land from a flight", {"LandBtn"}, {P::A}},
      {KeyCode::Space, {}, {"JumpBtn"}, "jump", {}, {P::A}},
      {KeyCode::Alpha1, {Hud::CarOnePressed}, {}, "first vehicle panel", {}, {P::DpadUp}},
      {KeyCode::Alpha2, {Hud::CarTwoPressed}, {}, "second vehicle panel", {}, {P::DpadRight}},
      {KeyCode::Alpha3, {Hud::CarThreePressed}, {}, "third vehicle panel", {}, {P::DpadDown}},
      {KeyCode::Backspace, {Hud::CarPanelBack}, {}, "close the vehicle panel", {}, {P::DpadLeft}},
      // The back key the input system knows itself.
      {KeyCode::Escape, {}, {}, "back", {}, {P::B}},
  };
  return actions;
}

std::string keyName(KeyCode key) {
  const int k = static_cast<int>(key);
  if (key >= KeyCode::A && key <= KeyCode::Z) return std::string(1, static_cast<char>('A' + (k - static_cast<int>(KeyCode::A))));
  if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9)
    return std::string(1, static_cast<char>('0' + (k - static_cast<int>(KeyCode::Alpha0))));
  if (key >= KeyCode::F1 && key <= KeyCode::F12) return "F" + std::to_string(k - static_cast<int>(KeyCode::F1) + 1);
  switch (key) {
    case KeyCode::Space: return "Space";
    case KeyCode::Return: return "Enter";
    case KeyCode::Escape: return "Esc";
    case KeyCode::Tab: return "Tab";
    case KeyCode::Backspace: return "Bksp";
    case KeyCode::LeftArrow: return "Left";
    case KeyCode::RightArrow: return "Right";
    case KeyCode::UpArrow: return "Up";
    case KeyCode::DownArrow: return "Down";
    case KeyCode::LeftShift: return "Shift";
    case KeyCode::LeftControl: return "Ctrl";
    default: return "";
  }
}

std::string padName(PadButton b) {
  switch (b) {
    case PadButton::A: return "A";
    case PadButton::B: return "B";
    case PadButton::X: return "X";
    case PadButton::Y: return "Y";
    case PadButton::Back: return "Back";
    case PadButton::Start: return "Start";
    case PadButton::LeftStick: return "L3";
    case PadButton::RightStick: return "R3";
    case PadButton::LeftShoulder: return "LB";
    case PadButton::RightShoulder: return "RB";
    case PadButton::DpadUp: return "D-Up";
    case PadButton::DpadDown: return "D-Down";
    case PadButton::DpadLeft: return "D-Left";
    case PadButton::DpadRight: return "D-Right";
    case PadButton::LeftTrigger: return "LT";
    case PadButton::RightTrigger: return "RT";
    case PadButton::StickLeft: return "L-Left";
    case PadButton::StickRight: return "L-Right";
    case PadButton::StickUp: return "L-Up";
    case PadButton::StickDown: return "L-Down";
    case PadButton::RightStickUp: return "R-Up";
    case PadButton::RightStickDown: return "R-Down";
    case PadButton::None: break;
  }
  return "";
}

std::vector<KeyCode> keysOfPad(PadButton b) {
  std::vector<KeyCode> keys;
  for (const KeyAction& a : keyActions())
    if (std::find(a.pad.begin(), a.pad.end(), b) != a.pad.end()) keys.push_back(a.key);
  return keys;
}

std::vector<std::string> helpLines(const std::function<std::string(KeyCode)>& name) {
  std::vector<std::string> lines = {
      "Mouse: press the buttons, drag the sticks, sliders and the look pad",
      name(KeyCode::W) + " " + name(KeyCode::A) + " " + name(KeyCode::S) + " " + name(KeyCode::D) +
          " or the arrows: move (and push the on-screen stick)",
      name(KeyCode::Space) + ": jump    " + name(KeyCode::C) + ": crouch    " + name(KeyCode::Escape) + ": back (in a level: pause)    " +
          name(KeyCode::S) + " (the robot on foot): fire",
      name(kExitYes) + " / " + name(kExitNo) + ": yes / no on the quit dialog",
  };
  for (const KeyAction& a : keyActions())
    if (!a.operations.empty() || !a.tapButtons.empty() || a.key == KeyCode::E || a.key == KeyCode::Q)
      lines.push_back(name(a.key) + (a.pad.empty() ? "" : " (pad " + padName(a.pad.front()) + ")") + ": " + a.help);
  lines.push_back("Pad's right stick: aim the zoomed rifle, look around, scroll the menus' rows");
  lines.push_back(name(KeyCode::F1) + ": show or hide this list");
  return lines;
}

namespace {
// The rifle's crosshair (a widget whose screen point the rifle fires at).
constexpr const char* kCrosshair = "CrossHair";
}  // namespace

void Keyboard::look(float seconds) {
  if (lookX_ == 0 && lookY_ == 0) return;
  const engine::Vec2 move = engine::Vec2(lookX_, lookY_) * (kLookSpeed * seconds);
  for (engine::Widget* w : engine::Canvas::allVisibleWidgets())
    if (w->gameObject().name() == kCrosshair) {
      // Aim: the crosshair moves over the screen and stays on it. It moves by its transform, as
      // the zoom's parking of it does, so parking puts it back where it was.
      engine::Transform& t = w->transform();
      t.setLocalPosition(t.localPosition() + engine::Vec3(move, 0));
      const engine::Vec2 at = engine::rectTransformOf(w->gameObject()).screenPoint();
      const engine::Vec2 over = at - glm::clamp(at, engine::Vec2(0, 0), engine::kReferenceScreen);
      t.setLocalPosition(t.localPosition() - engine::Vec3(over, 0));
      return;
    }
  const auto reachable = engine::Canvas::keyReachableWidgets();
  for (engine::Widget* w : reachable)
    if (auto* pad = dynamic_cast<engine::TouchPad*>(w)) {
      pad->drag(move);  // a thumb dragging over the look pad
      return;
    }
  for (engine::Widget* w : reachable)
    if (auto* list = dynamic_cast<engine::ScrollRect*>(w)) {
      // Leaning right brings in what lies to the right, as dragging the row leftwards does.
      engine::PointerEvent e;
      e.delta = -move;
      list->onPointerDrag(e);
      return;
    }
}

void Keyboard::beforeFrame(float seconds) {
  look(seconds);
  // Buttons appear and disappear with panels, so shortcuts are given as they show.
  for (engine::Widget* w : engine::Canvas::allVisibleWidgets()) {
    auto* b = dynamic_cast<engine::Button*>(w);
    if (!b || b->shortcut != KeyCode::None) continue;
    for (const KeyAction& a : keyActions()) {
      for (const std::string& op : a.operations)
        if (b->onClick.calls(op)) b->shortcut = a.key;
      for (const std::string& name : a.tapButtons)
        if (b->gameObject().name() == name) b->shortcut = a.key;
    }
  }

  // E and Q also slide the lift lever (the first shown upright slider), a full sweep a second.
  const float lift = (down_.count(KeyCode::E) ? 1.0f : 0.0f) - (down_.count(KeyCode::Q) ? 1.0f : 0.0f);
  if (lift != 0)
    for (engine::Widget* w : engine::Canvas::allVisibleWidgets())
      if (auto* lever = dynamic_cast<engine::Slider*>(w)) {
        const bool upright = lever->direction == engine::RangeWidget::Direction::BottomToTop ||
                             lever->direction == engine::RangeWidget::Direction::TopToBottom;
        if (!upright || !lever->interactable) continue;
        const float sense = lever->direction == engine::RangeWidget::Direction::TopToBottom ? -1.0f : 1.0f;
        lever->setValue(lever->value() + lift * sense * seconds);
        break;
      }

  // The movement keys push the first shown stick, as a thumb would. Keys count from the moment
  // the window reports them, not from Input's latch in the middle of the coming frame.
  auto axis = [&](KeyCode minus1, KeyCode minus2, KeyCode plus1, KeyCode plus2) {
    return (down_.count(plus1) || down_.count(plus2) ? 1.0f : 0.0f) -
           (down_.count(minus1) || down_.count(minus2) ? 1.0f : 0.0f);
  };
  // A pad's stick leans by as much as it leans; keys push all the way.
  const bool padStick = padX_ != 0 || padY_ != 0;
  const float x = padStick ? padX_ : axis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
  const float y = padStick ? padY_ : axis(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
  auto* pushed = dynamic_cast<engine::Joystick*>(pushedStick_.get());
  if (x == 0 && y == 0) {
    if (pushed) pushed->release();
    pushedStick_ = {};
    return;
  }
  if (!pushed)
    for (engine::Widget* w : engine::Canvas::keyReachableWidgets())
      if (auto* stick = dynamic_cast<engine::Joystick*>(w); stick && stick->interactable && !stick->isHeld()) {
        pushed = stick;
        pushedStick_ = stick;
        break;
      }
  if (pushed) pushed->setAxes(x, y);
}

void Keyboard::keyChanged(KeyCode key, bool down) {
  if (down) down_.insert(key);
  else down_.erase(key);
  if (!down) {
    // Let go of what this key holds, even if it moved or hid meanwhile.
    for (auto it = held_.begin(); it != held_.end();) {
      if (it->key != key) {
        ++it;
        continue;
      }
      if (engine::Widget* w = it->control.get()) w->onPointerUp(engine::PointerEvent{});
      it = held_.erase(it);
    }
    return;
  }
  for (const KeyAction& a : keyActions()) {
    if (a.key != key || a.holdControls.empty()) continue;
    for (engine::Widget* w : engine::Canvas::keyReachableWidgets()) {
      if (!holdable(*w)) continue;
      const std::string& name = w->gameObject().name();
      for (const std::string& wanted : a.holdControls)
        if (name == wanted) {
          engine::PointerEvent e;
          e.position = e.pressPosition = w->screenRect().center();
          w->onPointerDown(e);
          held_.push_back({key, w});
        }
    }
  }
}

void Keyboard::releaseAll() {
  while (!down_.empty()) keyChanged(*down_.begin(), false);
}

bool Keyboard::reaches(KeyCode key) const {
  for (engine::Widget* w : engine::Canvas::keyReachableWidgets()) {
    if (auto* b = dynamic_cast<engine::Button*>(w); b && b->shortcut == key && b->interactable) return true;
    if (!holdable(*w)) continue;
    for (const KeyAction& a : keyActions())
      if (a.key == key && std::find(a.holdControls.begin(), a.holdControls.end(), w->gameObject().name()) != a.holdControls.end())
        return true;
  }
  return false;
}

std::vector<KeyCode> Keyboard::padKeys(PadButton button) const {
  const std::vector<KeyCode> keys = keysOfPad(button);
  for (KeyCode key : keys)
    if (reaches(key)) return {key};
  return keys;
}

std::string Keyboard::labelFor(engine::Widget& control) const {
  auto label = [this](KeyCode key) {
    if (padLast_)
      for (const KeyAction& a : keyActions()) {
        if (a.key != key || a.pad.empty()) continue;
        // The pad's control that presses this key here, where another key's button would take it.
        for (PadButton b : a.pad) {
          const std::vector<KeyCode> now = padKeys(b);
          if (std::find(now.begin(), now.end(), key) != now.end()) return padName(b);
        }
        return padName(a.pad.front());
      }
    return nameOf(key);
  };
  if (auto* b = dynamic_cast<engine::Button*>(&control); b && b->shortcut != KeyCode::None) return label(b->shortcut);
  if (!holdable(control)) return "";
  for (const KeyAction& a : keyActions())
    for (const std::string& wanted : a.holdControls)
      if (control.gameObject().name() == wanted) return label(a.key);
  return "";
}

}  // namespace app
