#pragma once
// Keys, named axes and buttons, and pointers. The desktop client (or a test) feeds events at any
// time; the InputSystem latches them once per frame in the input phase, so every component sees
// the same "down this frame" during one frame.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace engine {

enum class KeyCode {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Tab, Backspace,
  LeftArrow, RightArrow, UpArrow, DownArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// The phone's back key arrives as Escape.
inline constexpr KeyCode kBackKey = KeyCode::Escape;

// One pointer change as the client saw it: window pixels from the bottom-left, y up.
struct PointerInput {
  enum class Kind { Down, Move, Up };
  Kind kind = Kind::Move;
  int pointerId = 0;  // 0 is the mouse (its left button); touches use their own ids
  Vec2 position{0, 0};
};

// A control a program operated directly (the built-in player's finger on a button, lever or
// stick), named by its object's path, so a recording holds it beside the keys and pointers.
struct ControlInput {
  enum class Action : char { Hold = 'h', LetGo = 'l', Press = 'p', Value = 'v', Stick = 's' };
  std::string path;
  Action action = Action::Press;
  float x = 0, y = 0;
  uint64_t frame = 0;  // the engine's frame it was operated in (noteControl stamps it)
};

// Everything fed for one frame, as the input phase is about to latch it.
struct FrameInput {
  struct Key {
    KeyCode key;
    bool down;
  };
  struct Button {
    std::string name;
    bool down;
  };
  std::vector<Key> keys;
  std::vector<Button> buttons;
  std::vector<PointerInput> pointers;
  std::map<std::string, float> axes;   // the on-screen sticks' axes as the frame starts
  std::vector<ControlInput> controls;  // operated since the last input phase, each stamped with its frame
};

class InputSystem : public System {
 public:
  // --- fed by the client or a test; takes effect in the next input phase ---
  void keyDown(KeyCode key);
  void keyUp(KeyCode key);
  // Presses and releases a key within one frame (a tap).
  void tapKey(KeyCode key);
  void pointerDown(int pointerId, const Vec2& windowPosition);
  void pointerMove(int pointerId, const Vec2& windowPosition);
  void pointerUp(int pointerId, const Vec2& windowPosition);
  void setScreenSize(const Vec2& windowSize) { screenSize_ = windowSize; }
  // Axes and buttons driven by on-screen controls (sticks, HUD buttons), added to the keys'.
  void setVirtualAxis(const std::string& name, float value);
  void setVirtualButton(const std::string& name, bool down);
  // Everything up, as when the window loses focus.
  void releaseAll();
  // Notes a control operated directly; it reaches the frame hook in the next input phase.
  void noteControl(ControlInput control);
  // Sees, and may replace, each frame's input before it is latched (recording and playback).
  std::function<void(FrameInput&)> frameHook;

  // --- read by game code ---
  bool getKey(KeyCode key) const { return held_.count(key) != 0; }
  bool getKeyDown(KeyCode key) const { return down_.count(key) != 0; }
  bool getKeyUp(KeyCode key) const { return up_.count(key) != 0; }
  bool anyKeyDown() const { return !down_.empty(); }
  // "Horizontal" (A/D, arrows) and "Vertical" (W/S, arrows), -1..1, plus any on-screen stick.
  // An unknown name reads 0 with one warning.
  float getAxis(const std::string& name) const;
  // "Jump" (Space), "Fire1" (left Control), "Submit" (Return), "Cancel" (Escape), plus virtual buttons.
  bool getButton(const std::string& name) const;
  bool getButtonDown(const std::string& name) const;
  bool getButtonUp(const std::string& name) const;

  Vec2 mousePosition() const { return mousePosition_; }
  bool getMouseButton() const { return mouseHeld_; }
  bool getMouseButtonDown() const { return mouseDown_; }
  bool getMouseButtonUp() const { return mouseUp_; }
  Vec2 screenSize() const { return screenSize_; }
  // The pointer changes latched this frame, in order (the widgets replay them).
  const std::vector<PointerInput>& pointerEvents() const { return pointerFrame_; }

  void beginFrame() override;

 private:
  const std::vector<KeyCode>* buttonKeys(const std::string& name) const;
  bool knownAxis(const std::string& name) const;

  FrameInput pending_;
  std::vector<PointerInput> pointerFrame_;
  std::set<KeyCode> held_, down_, up_;
  std::set<std::string> virtualHeld_, virtualDown_, virtualUp_;
  std::set<std::string> virtualButtons_;  // every name an on-screen control has set
  std::map<std::string, float> virtualAxes_;
  mutable std::set<std::string> warned_;
  Vec2 mousePosition_{0, 0};
  Vec2 screenSize_ = {1280, 720};
  bool mouseHeld_ = false, mouseDown_ = false, mouseUp_ = false;
};

// Static reads for game code, over the current engine's InputSystem.
struct Input {
  static InputSystem& system() { return Engine::current().system<InputSystem>(); }
  static bool getKey(KeyCode k) { return system().getKey(k); }
  static bool getKeyDown(KeyCode k) { return system().getKeyDown(k); }
  static bool getKeyUp(KeyCode k) { return system().getKeyUp(k); }
  static bool backKeyDown() { return system().getKeyDown(kBackKey); }
  static float getAxis(const std::string& name) { return system().getAxis(name); }
  static bool getButton(const std::string& name) { return system().getButton(name); }
  static bool getButtonDown(const std::string& name) { return system().getButtonDown(name); }
  static bool getButtonUp(const std::string& name) { return system().getButtonUp(name); }
  static Vec2 mousePosition() { return system().mousePosition(); }
  static bool getMouseButton() { return system().getMouseButton(); }
  static bool getMouseButtonDown() { return system().getMouseButtonDown(); }
  static bool getMouseButtonUp() { return system().getMouseButtonUp(); }
};

}  // namespace engine
