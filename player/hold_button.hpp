#pragma once
// A button that reports being pressed and let go, for controls that act while held (the
// flying arrows and the climb / descend buttons). press() / release() are the same calls a
// pointer makes, so the built-in player and tests hold it exactly as a finger would.
#include "engine/ui/widget.hpp"

namespace game {

class HoldButton : public engine::Widget {
 public:
  bool interactable = true;
  engine::Event onDown;
  engine::Event onUp;

  bool held() const { return held_; }
  // Takes effect only while the button is shown and interactable.
  bool press();
  void release();

  bool handlesPointer() const override { return true; }
  void onPointerDown(const engine::PointerEvent&) override { press(); }
  void onPointerUp(const engine::PointerEvent&) override { release(); }
  // A control hidden while held lets go, so nothing stays pressed behind a closed panel.
  void onDisable() override { release(); }

 private:
  bool held_ = false;
};

}  // namespace game
