#pragma once
// A game controller on SDL's virtual joystick, plugged in for as long as it lives: it arrives
// as a hot-plugged pad does, and pulling it out (unplug, or the end of its scope) removes it.
#include <SDL.h>

#include <string>

namespace test {

class VirtualPad {
 public:
  VirtualPad() {
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index_ >= 0) pad_ = SDL_JoystickOpen(index_);
    if (!pad_) error_ = SDL_GetError();
  }
  ~VirtualPad() { unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  // Empty when the pad is plugged in; else why not.
  const std::string& error() const { return error_; }
  void button(int b, bool down) { SDL_JoystickSetVirtualButton(pad_, b, down ? 1 : 0); }
  // lean: -1..1 (a trigger 0..1).
  void axis(int a, float lean) { SDL_JoystickSetVirtualAxis(pad_, a, static_cast<Sint16>(lean * 32767)); }
  bool unplug() {
    if (!pad_) return true;
    SDL_JoystickClose(pad_);
    pad_ = nullptr;
    return SDL_JoystickDetachVirtual(index_) == 0;
  }

 private:
  int index_ = -1;
  SDL_Joystick* pad_ = nullptr;
  std::string error_;
};

}  // namespace test
