#pragma once
// Value widgets dragged along their box: the slider (a lever or volume) and the scrollbar.
#include "engine/ui/widget.hpp"

namespace engine {

class RangeWidget : public Widget {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  Direction direction = Direction::LeftToRight;
  bool interactable = true;
  // Runs when the value changes, with the widget's object as its argument, so an operation
  // bound by name can read the widget back.
  Event onValueChanged;

  float value() const { return value_; }
  // Clamped to 0..1 (a NaN reads as 0); notifies only on a real change.
  void setValue(float v);
  void setValueWithoutNotify(float v);

  bool handlesPointer() const override { return true; }
  void onPointerDown(const PointerEvent& e) override { dragTo(e.position); }
  void onPointerDrag(const PointerEvent& e) override { dragTo(e.position); }

 protected:
  // Where along the box a point lies, 0..1 in the widget's direction.
  float fractionAt(const Vec2& point);
  virtual void dragTo(const Vec2& point);

 private:
  float value_ = 0;
};

class Slider : public RangeWidget {};

class Scrollbar : public RangeWidget {
 public:
  // Length of the handle as a fraction of the bar.
  float size = 0.2f;

 protected:
  void dragTo(const Vec2& point) override;
};

}  // namespace engine
