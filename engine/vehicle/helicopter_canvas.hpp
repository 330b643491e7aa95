#pragma once
// The on-screen helicopter controls, in the driving canvas's style: held "Up" and "Down" (climb,
// descend), "Forward" and "Brake" (pitch forward; pitch back, which slows and then flies
// backwards), "Left" and "Right" (yaw): the names the flying controls use, so the desktop key
// map shows and holds them on W / S / A / D / E / Q. The canvas reads the keys itself too: E / Q
// climb and descend, W / S and the up / down arrows pitch, A / D and the left / right arrows
// yaw, and so does any on-screen stick that feeds the "Horizontal" and "Vertical" axes (as sticks
// do unless told otherwise). They feed a HelicopterController every frame while the canvas is
// enabled; let go of everything and it hovers. Strafe is left to code.
#include "engine/vehicle/helicopter_controller.hpp"
#include "engine/vehicle/vehicle_canvas.hpp"

namespace engine {

class HelicopterCanvas : public VehicleCanvas<HelicopterController> {
 public:
  // The helicopter it flies; when empty, the scene's first active one.
  Ref<HelicopterController> helicopter;

  Button* upButton() const { return up_.get(); }
  Button* downButton() const { return down_.get(); }
  Button* forwardButton() const { return forward_.get(); }
  Button* brakeButton() const { return back_.get(); }
  Button* leftButton() const { return left_.get(); }
  Button* rightButton() const { return right_.get(); }

  // Builds the canvas and any of the six buttons the object does not already have as children.
  void awake() override;

 protected:
  HelicopterController* target() override;
  void drive(HelicopterController& h) override;
  // Every input back to 0: the helicopter hovers where it is.
  void letGo(HelicopterController& h) override;

 private:
  Ref<Button> up_, down_, forward_, back_, left_, right_;
};

}  // namespace engine
