#pragma once
// What the on-screen vehicle controls share: held buttons as named children of the canvas, made
// when the scene did not provide them, and the hand-over of the vehicle they drive.
#include <string>

#include "engine/ui/button.hpp"

namespace engine {

// Makes g a control canvas: a Canvas on it (unless one is above it), stretched over its parent.
void makeControlCanvas(GameObject& g);

// The button on g's child of this name; made with a coloured box to see when there is no such
// child. A child without a button gets one, with a warning.
Button* controlButton(GameObject& g, const std::string& name, const Vec2& anchor, const Vec2& position,
                      const Vec2& size, Color color);

// A canvas of held controls that drives one vehicle of kind V: the one its subclass picks each
// frame. The vehicle it drove is let go (its inputs back to rest) when the pick changes and when
// the canvas is switched off, so no control stays stuck; switched off, it keeps out of the
// vehicle's inputs, which others may then set.
template <class V>
class VehicleCanvas : public Component {
 public:
  // The desktop keys drive too, as do on-screen sticks feeding the "Horizontal" / "Vertical" axes.
  bool useKeys = true;

  void update() override {
    V* v = target();
    if (V* old = driven_.get(); old && old != v) letGo(*old);
    driven_ = v;
    if (v) drive(*v);
  }
  void onDisable() override {
    if (V* v = driven_.get()) letGo(*v);
    driven_.reset();
  }

 protected:
  virtual V* target() = 0;
  virtual void drive(V& vehicle) = 0;
  virtual void letGo(V& vehicle) = 0;

 private:
  Ref<V> driven_;  // the vehicle it last wrote to
};

}  // namespace engine
