#include "engine/vehicle/driving_canvas.hpp"

#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"

namespace engine {

namespace {

// The named child with a button of type B, made (with a coloured box to see) when missing.
template <class B>
B* childButton(GameObject& parent, const std::string& name, const Vec2& anchor, const Vec2& position,
               const Vec2& size, Color color) {
  if (Transform* t = parent.transform().find(name)) {
    if (B* b = t->gameObject().getComponent<B>()) return b;
    logWarning("DrivingCanvas: child \"", name, "\" has no button of the right kind; one is added");
    return t->gameObject().addComponent<B>();
  }
  GameObject* g = Engine::current().createObject(name, &parent.scene());
  g->transform().setParent(&parent.transform(), false);
  rectTransformOf(*g).place(anchor, position, size);
  g->addComponent<Image>()->color = color;
  return g->addComponent<B>();
}

}  // namespace

void DrivingCanvas::awake() {
  GameObject& g = gameObject();
  if (!getComponentInParent<Canvas>()) g.addComponent<Canvas>();
  rectTransformOf(g).stretch();
  const Color pedal{0.2f, 0.2f, 0.2f, 0.6f};
  gas_ = childButton<Button>(g, "GasBtn", {1, 0}, {-90, 110}, {120, 180}, pedal);
  brake_ = childButton<Button>(g, "BrakeBtn", {1, 0}, {-230, 90}, {120, 140}, pedal);
  left_ = childButton<Button>(g, "LeftBtn", {0, 0}, {90, 90}, {140, 140}, pedal);
  right_ = childButton<Button>(g, "RightBtn", {0, 0}, {250, 90}, {140, 140}, pedal);
  const std::string& fly = Engine::current().flyButtonName();
  if (!fly.empty()) fly_ = childButton<Button>(g, fly, {1, 0}, {-90, 290}, {120, 120}, Color{0.1f, 0.5f, 0.9f, 0.8f});
}

CarController* DrivingCanvas::target() {
  if (CarController* c = car.get()) return c;
  for (CarController* c : findObjectsOfType<CarController>())
    if (!c->getComponent<CarAIController>()) return c;
  return nullptr;
}

void DrivingCanvas::update() {
  CarController* c = target();
  if (driven_.get() && driven_.get() != c) {
    driven_->throttle = 0;
    driven_->steering = 0;
  }
  driven_ = c;
  if (!c) return;
  float throttle = 0, steering = 0;
  if (gas_ && gas_->isHeld()) throttle += 1;
  if (brake_ && brake_->isHeld()) throttle -= 1;  // brakes, then reverses once stopped
  if (left_ && left_->isHeld()) steering -= 1;
  if (right_ && right_->isHeld()) steering += 1;
  if (useKeys)
    if (InputSystem* in = Engine::current().findSystem<InputSystem>()) {
      throttle += in->getAxis("Vertical");
      steering += in->getAxis("Horizontal");
    }
  c->throttle = clamp(throttle, -1.0f, 1.0f);
  c->steering = clamp(steering, -1.0f, 1.0f);
}

void DrivingCanvas::onDisable() {
  if (CarController* c = driven_.get()) {
    c->throttle = 0;
    c->steering = 0;
  }
  driven_.reset();
}

}  // namespace engine
