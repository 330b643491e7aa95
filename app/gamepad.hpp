#pragma once
// Game controllers through SDL's game controller interface, plugged in and out while the game
// runs. A pad plays through the keyboard's map: each button stands for the keys of the actions
// that name it (KeyAction::pad), the triggers for the pedals, the left stick for the movement keys
// and the on-screen stick (by how far it leans), the right stick for aiming, looking and
// scrolling (Keyboard::setPadLook) and for climbing and descending; so a pad drives whatever the
// keys and a thumb drive, in every form and on every menu, with no map of its own.
#include <map>
#include <string>
#include <vector>

#include "app/keyboard.hpp"

union SDL_Event;
struct _SDL_GameController;

namespace app {

class Gamepads {
 public:
  // press: a key of the keyboard's map going down or up, as the window would report it.
  using Press = std::function<void(engine::KeyCode, bool down)>;
  Gamepads(Keyboard& keyboard, Press press);
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Starts SDL's game controller subsystem; false with the reason when it cannot.
  bool start(std::string& error);
  // A window event; true when it was a controller's (added, removed, button, axis).
  bool handle(const SDL_Event& event);
  int connected() const { return static_cast<int>(pads_.size()); }
  // Everything the pads hold let go (focus lost, a pad pulled out).
  void releaseAll();

  // How far a stick or trigger must move to count as its key held.
  static constexpr float kThreshold = 0.5f;
  // A stick resting within this of its centre reads as centred (a worn stick drifts).
  static constexpr float kDeadZone = 0.15f;

 private:
  void button(PadButton b, bool down);
  void axis(int which, float value);
  Keyboard& keyboard_;
  Press press_;
  bool started_ = false;
  std::map<int, _SDL_GameController*> pads_;  // by joystick instance id
  std::map<PadButton, bool> down_;
  std::map<PadButton, std::vector<engine::KeyCode>> pressed_;  // what each held control pressed
  float stickX_ = 0, stickY_ = 0;
  float lookX_ = 0, lookY_ = 0;  // the right stick, y up
};

}  // namespace app
