#pragma once
// Routes pointers to widgets: hit tests on the reference screen, press capture, drags, release.
// The desktop client (through Input) and tests feed it; created by the first canvas.
#include <map>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {

class Button;

class EventSystem : public System {
 public:
  // Input latches before this system routes what it latched.
  EventSystem();

  // The topmost shown widget under the point that catches pointers, or null.
  Widget* raycast(const Vec2& point);
  // The widget that would take a press at the point: the topmost catcher, or the nearest widget
  // above it in the hierarchy that acts on pointers. Null when the point hits nothing that acts.
  Widget* pointerTargetAt(const Vec2& point);
  // The interactable button a press at the point would click, or null (also when something
  // drawn over the button catches the pointer first).
  Button* buttonAt(const Vec2& point);

  // Pointer events in reference-screen units. A press captures its widget until release, as
  // touch screens do: a drag that leaves a joystick keeps steering it.
  void pointerDown(int pointerId, const Vec2& point);
  void pointerMove(int pointerId, const Vec2& point);
  void pointerUp(int pointerId, const Vec2& point);
  // A press and release at one point. True when a widget took it.
  bool click(const Vec2& point);
  bool pointerCaptured(int pointerId) const { return pointers_.count(pointerId) != 0; }

  // Replays the pointer changes Input latched this frame, scaled onto the reference screen,
  // then lets each key that went down press the topmost shown button it is the shortcut of.
  void beginFrame() override;
  // Whether the key pressed a button this frame, so code that also reads the key (the back key
  // pausing a level) leaves it to the button.
  bool keyTaken(KeyCode key) const;
  // After the frame's last readers: touch pads go back to rest.
  void draw() override;

 private:
  struct Captured {
    Ref<Widget> widget;
    Vec2 pressPosition;
    Vec2 last;
  };
  std::map<int, Captured> pointers_;
  std::vector<KeyCode> keysTaken_;
};

// The back key went down this frame and no shown button took it (as a dialog's back button
// does): what a screen's own back behaviour (pause, the exit dialog) answers.
bool backKeyLeftToScreen();

}  // namespace engine
