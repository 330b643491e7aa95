/*
 * Turns SDL controller events into key presses and stick leans for the Keyboard. handle() opens
 * and closes pads and passes button and axis events on; axis() also turns triggers and stick
 * directions into virtual buttons, so every press and release goes through button(). Held controls
 * and leans are kept once for all pads together, not per pad. start() has to succeed before SDL
 * can deliver these events.
 */
#include "app/gamepad.hpp"

#include <SDL.h>

#include <cmath>

#include "engine/core/log.hpp"

namespace app {

namespace {
PadButton padButtonOf(int b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    default: return PadButton::None;
  }
}
// Sint16 reaches -32768, which would give slightly less than -1, so the low end is clamped.
float unit(Sint16 v) { return std::max(-1.0f, static_cast<float>(v) / 32767.0f); }
}  // namespace

// The keyboard is held by reference and must outlive this object.
Gamepads::Gamepads(Keyboard& keyboard, Press press) : keyboard_(keyboard), press_(std::move(press)) {}

Gamepads::~Gamepads() {
  // Pads are closed while the subsystem that owns them still runs.
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  pads_.clear();
  if (started_) {
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // SDL_WasInit(0) returns the mask of all running subsystems, so SDL shuts down entirely only
    // when nobody else uses it.
    if (SDL_WasInit(0) == 0) SDL_Quit();
  }
}

bool Gamepads::start(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    error = SDL_GetError();
    return false;
  }
  started_ = true;
  // Pads already plugged in arrive as "added" events, like those plugged in later.
  return true;
}

void Gamepads::releaseAll() {
  // button() only changes entries that already exist here, so the iteration over down_ stays
  // valid.
  for (auto& [b, down] : down_)
    if (down) button(b, false);
  axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
  axis(SDL_CONTROLLER_AXIS_RIGHTY, 0);
  axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
}

void Gamepads::button(PadButton b, bool down) {
  // A control not seen before counts as up, so a stray release does nothing, and a trigger's
  // stream of motion events acts only when it crosses the threshold.
  if (b == PadButton::None || down_[b] == down) return;
  down_[b] = down;
  keyboard_.usePad(true);
  // Let go of what the press pressed, even if the screen changed meanwhile.
  if (down) pressed_[b] = keyboard_.padKeys(b);
  // Pad A names Return, H and Space: if one of them reaches a control, the first that does is
  // pressed alone, otherwise all three are.
  for (engine::KeyCode key : pressed_[b]) press_(key, down);
  if (!down) pressed_.erase(b);
}

void Gamepads::axis(int which, float value) {
  switch (which) {
    case SDL_CONTROLLER_AXIS_LEFTX: stickX_ = value; break;
    case SDL_CONTROLLER_AXIS_LEFTY: stickY_ = -value; break;  // SDL's y grows downwards
    case SDL_CONTROLLER_AXIS_RIGHTX: lookX_ = value; break;
    case SDL_CONTROLLER_AXIS_RIGHTY: lookY_ = -value; break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: button(PadButton::LeftTrigger, value > kThreshold); return;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: button(PadButton::RightTrigger, value > kThreshold); return;
    default: return;
  }
  // Past the threshold a stick holds its direction's pedal or steering, as the key would; the
  // on-screen stick follows the lean itself.
  button(PadButton::StickLeft, stickX_ < -kThreshold);
  // Each stick event rechecks all six directions from the stored leans, so x 0.8 with y 0.6 holds
  // right and up together.
  button(PadButton::StickRight, stickX_ > kThreshold);
  button(PadButton::StickUp, stickY_ > kThreshold);
  button(PadButton::StickDown, stickY_ < -kThreshold);
  button(PadButton::RightStickUp, lookY_ > kThreshold);
  button(PadButton::RightStickDown, lookY_ < -kThreshold);
  // Any non-zero lean makes Keyboard::beforeFrame ignore the movement keys, so drift must become
  // exactly 0. Leans from 0.15 to 0.5 move the on-screen stick without holding a key.
  auto live = [](float v) { return std::fabs(v) < kDeadZone ? 0.0f : v; };
  keyboard_.setPadStick(live(stickX_), live(stickY_));
  keyboard_.setPadLook(live(lookX_), live(lookY_));
}

bool Gamepads::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
      if (!pad) {
        engine::logWarning("Gamepad ", e.cdevice.which, " cannot be opened: ", SDL_GetError());
        return true;
      }
      // An added event carries a device index, but a removed event carries the instance id, so
      // pads are stored by the latter.
      const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      if (pads_.count(id)) {
        // Opening an open pad again only adds a reference, which this gives back.
        SDL_GameControllerClose(pad);
        return true;
      }
      pads_[id] = pad;
      const char* name = SDL_GameControllerName(pad);
      engine::log("Gamepad connected: ", name ? name : "unnamed");
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = pads_.find(e.cdevice.which);
      if (it == pads_.end()) return true;
      SDL_GameControllerClose(it->second);
      pads_.erase(it);
      engine::log("Gamepad disconnected");
      // What the pad held is let go, or the car would drive on by itself.
      releaseAll();
      // This must follow releaseAll(), whose releases call usePad(true).
      if (pads_.empty()) keyboard_.usePad(false);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      button(padButtonOf(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      axis(e.caxis.axis, unit(e.caxis.value));
      return true;
    default: return false;
  }
}

}  // namespace app
