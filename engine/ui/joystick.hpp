#pragma once
// On-screen sticks and touch pads. A joystick reports its axes while it is held off centre,
// every frame, to every listener of the move event, and once more when it is let go.
#include <string>

#include "engine/ui/signal.hpp"
#include "engine/ui/widget.hpp"

namespace engine {

class Joystick;

struct JoystickMove {
  std::string name;
  float x = 0, y = 0;
  Joystick* joystick = nullptr;
};

class Joystick : public Widget {
 public:
  // The name events carry; empty means the object's name.
  std::string joystickName;
  // Input axes this stick drives while held (Input::getAxis); empty names drive none.
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  // How far the knob travels, in reference units; 0 means half the smaller side of the box.
  float radius = 0;
  // Values smaller than this read as 0 (a resting thumb wobbles).
  float deadZone = 0.05f;
  bool interactable = true;

  const std::string& stickName() const { return joystickName.empty() ? gameObject().name() : joystickName; }
  float axisX() const { return x_; }
  float axisY() const { return y_; }
  bool isHeld() const { return held_; }

  // What a thumb does: hold the stick at these axes (the vector is kept within the unit circle).
  void setAxes(float x, float y);
  // What lifting the thumb does: the axes go back to 0 and the move-end event runs.
  void release();

  // Listeners of every joystick of the current engine.
  static Signal<const JoystickMove&>& onMove();
  static Signal<const JoystickMove&>& onMoveEnd();

  bool handlesPointer() const override { return true; }
  void onPointerDown(const PointerEvent& e) override { followPointer(e.position); }
  void onPointerDrag(const PointerEvent& e) override { followPointer(e.position); }
  void onPointerUp(const PointerEvent&) override { release(); }

  void update() override;
  void onDisable() override;

 private:
  void followPointer(const Vec2& point);
  void feedInput();
  float x_ = 0, y_ = 0;
  bool held_ = false;
};

// A drag area: horizontal() and vertical() are how far a finger moved over it in this frame,
// times the sensitivity; 0 at rest.
class TouchPad : public Widget {
 public:
  float sensitivity = 1.0f;
  // Input axes fed with the same values; empty names feed none.
  std::string horizontalAxis;
  std::string verticalAxis;

  float horizontal() const { return h_; }
  float vertical() const { return v_; }
  bool isTouched() const { return touched_; }

  // A finger movement of this many reference units; adds up within a frame.
  void drag(const Vec2& delta);
  // Values go back to 0 after each frame's last readers (called by the widget system).
  void endFrame();

  bool handlesPointer() const override { return true; }
  void onPointerDown(const PointerEvent&) override { touched_ = true; }
  void onPointerDrag(const PointerEvent& e) override { drag(e.delta); }
  void onPointerUp(const PointerEvent&) override { touched_ = false; }
  void onDisable() override;

 private:
  float h_ = 0, v_ = 0;
  bool touched_ = false;
};

}  // namespace engine
