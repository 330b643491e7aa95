#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;

namespace {

// Receives a slider's change by name, as a scene wires it.
class Lever : public Component {
 public:
  float lift = -1;
  void OnLiftValueChange(GameObject* slider) { lift = slider->getComponent<Slider>()->value(); }
  const Operations& operations() const override {
    static const Operations t =
        Operations(Component::operations()).add("OnLiftValueChange", &Lever::OnLiftValueChange);
    return t;
  }
};

using ControlsTest = test::UiFixture;

TEST_F(ControlsTest, JoystickEventsReachSubscribersWithNameAndAxes) {
  auto* stick = make<Joystick>("LeftJoyStick", {0, 0}, {200, 200});
  std::vector<JoystickMove> moves, ends;
  const int a = Joystick::onMove().add([&](const JoystickMove& m) { moves.push_back(m); });
  Joystick::onMoveEnd().add([&](const JoystickMove& m) { ends.push_back(m); });

  stick->setAxes(0.3f, -0.4f);
  world.step(3);
  ASSERT_EQ(moves.size(), 3u);  // once a frame while held off centre
  EXPECT_EQ(moves[0].name, "LeftJoyStick");
  EXPECT_FLOAT_EQ(moves[0].x, 0.3f);
  EXPECT_FLOAT_EQ(moves[0].y, -0.4f);
  EXPECT_EQ(moves[0].joystick, stick);
  EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0.3f);
  EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), -0.4f);

  stick->release();
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].name, "LeftJoyStick");
  EXPECT_EQ(ends[0].x, 0);
  world.step();
  EXPECT_EQ(moves.size(), 3u);
  EXPECT_EQ(Input::getAxis("Horizontal"), 0);

  // A thumb on the box: pushed past the rim it reads full tilt; leaving the box keeps steering.
  stick->joystickName = "HeliRightJoyStick";
  Joystick::onMove().remove(a);
  events().pointerDown(3, {100, 100});
  events().pointerMove(3, {400, 100});
  EXPECT_FLOAT_EQ(stick->axisX(), 1.0f);
  EXPECT_FLOAT_EQ(stick->axisY(), 0.0f);
  events().pointerUp(3, {400, 100});
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[1].name, "HeliRightJoyStick");
  EXPECT_EQ(moves.size(), 3u);  // unsubscribed
}

TEST_F(ControlsTest, HidingAHeldJoystickEndsTheMove) {
  auto* stick = make<Joystick>("Stick", {0, 0}, {100, 100});
  int ends = 0;
  Joystick::onMoveEnd().add([&](const JoystickMove&) { ++ends; });
  stick->setAxes(1, 0);
  stick->gameObject().setActive(false);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(stick->axisX(), 0);
  stick->setAxes(1, 0);  // a hidden stick cannot be pushed
  EXPECT_FALSE(stick->isHeld());

  // Values that are no numbers read as 0, as they would otherwise reach the steering as NaN.
  stick->gameObject().setActive(true);
  for (float bad : {NAN, INFINITY, -INFINITY}) {
    stick->setAxes(bad, 0.5f);
    EXPECT_EQ(stick->axisX(), 0) << bad;
    EXPECT_FLOAT_EQ(stick->axisY(), 0.5f) << bad;
  }
  stick->release();  // before the listener's counter goes out of scope
}

TEST_F(ControlsTest, SliderNotifiesBoundOperationWithItself) {
  auto* slider = make<Slider>("LiftSlider", {100, 0}, {200, 20});
  auto* lever = GameObject::create("Bus")->addComponent<Lever>();
  slider->onValueChanged.addCall(lever, "OnLiftValueChange");
  int changes = 0;
  slider->onValueChanged.addListener([&] { ++changes; });

  slider->setValue(0.5f);
  EXPECT_FLOAT_EQ(lever->lift, 0.5f);
  slider->setValue(0.5f);  // no change, no call
  slider->setValue(3);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  EXPECT_EQ(changes, 2);
  // Dragging along the box sets the value from the pointer.
  events().pointerDown(0, {150, 10});
  EXPECT_FLOAT_EQ(lever->lift, 0.25f);
  events().pointerMove(0, {1000, 10});
  EXPECT_FLOAT_EQ(lever->lift, 1.0f);
  events().pointerUp(0, {1000, 10});
  slider->setValueWithoutNotify(0.1f);
  EXPECT_FLOAT_EQ(lever->lift, 1.0f);
  EXPECT_FLOAT_EQ(slider->value(), 0.1f);
}

TEST_F(ControlsTest, ScrollbarHandleFollowsPointerWithinTheBar) {
  auto* bar = make<Scrollbar>("Bar", {0, 0}, {1000, 20});
  bar->size = 0.2f;
  for (auto [x, value] : {std::pair{500.0f, 0.5f}, {100.0f, 0.0f}, {50.0f, 0.0f}, {900.0f, 1.0f}, {300.0f, 0.25f}}) {
    events().click({x, 10});
    EXPECT_NEAR(bar->value(), value, 1e-5f) << x;
  }
}

TEST_F(ControlsTest, TouchPadReportsThisFramesDragOnly) {
  auto* pad = make<TouchPad>("lookAroundTouchPad", {0, 0}, {640, 720});
  pad->sensitivity = 0.5f;
  float seenH = 0, seenV = 0;
  // Read during Update, as view drivers do.
  class Reader : public Component {
   public:
    TouchPad* pad = nullptr;
    float *h = nullptr, *v = nullptr;
    void update() override {
      *h = pad->horizontal();
      *v = pad->vertical();
    }
  };
  auto* reader = GameObject::create("Reader")->addComponent<Reader>();
  reader->pad = pad;
  reader->h = &seenH;
  reader->v = &seenV;

  auto& input = world.engine().system<InputSystem>();
  input.pointerDown(0, {100, 100});
  input.pointerMove(0, {120, 90});
  input.pointerMove(0, {140, 90});
  world.step();
  EXPECT_FLOAT_EQ(seenH, 20.0f);  // 40 units at half sensitivity
  EXPECT_FLOAT_EQ(seenV, -5.0f);
  EXPECT_TRUE(pad->isTouched());
  world.step();  // finger still, pad at rest
  EXPECT_EQ(seenH, 0);
  EXPECT_EQ(pad->horizontal(), 0);
  input.pointerUp(0, {140, 90});
  world.step();
  EXPECT_FALSE(pad->isTouched());
}

TEST_F(ControlsTest, ScrollViewSlidesALaidOutRowAndMasksWhatIsOutside) {
  auto* view = make<ScrollRect>("IconsView", {100, 100}, {300, 100});
  auto* bar = make<Scrollbar>("horizontalScrollbar", {100, 80}, {300, 20});
  view->horizontalScrollbar = bar;
  GameObject* content = widgetObject("content", &view->transform(), {0, 1}, {0, 0}, {10, 80});
  view->content = content;
  auto* row = content->addComponent<LayoutGroup>();
  row->spacing = 10;
  std::vector<Button*> icons;
  for (int i = 0; i < 5; ++i) icons.push_back(make<Button>("icon", {0, 0}, {100, 80}, &content->transform()));
  world.step();  // lays out and places
  EXPECT_FLOAT_EQ(rectTransformOf(*content).size().x, 540.0f);
  EXPECT_FLOAT_EQ(view->overflow().x, 240.0f);
  EXPECT_EQ(events().buttonAt({150, 150}), icons[0]);

  bar->setValue(0.5f);  // content slides 120 to the left
  world.step();
  EXPECT_FLOAT_EQ(bar->size, 300.0f / 540.0f);  // the handle shows how much of the row is in view
  EXPECT_EQ(icons[1]->screenRect(), (Rect{90, 120, 100, 80}));
  EXPECT_EQ(events().buttonAt({150, 150}), icons[1]);
  EXPECT_EQ(events().buttonAt({60, 150}), nullptr);   // icon 0, but left of the view
  EXPECT_EQ(events().buttonAt({405, 150}), nullptr);  // icon 3, but right of the view
  EXPECT_EQ(clipRectOf(*icons[0]), (Rect{100, 100, 300, 100}));

  // A drag on the gap between icons slides the row with the finger.
  events().pointerDown(0, {195, 150});
  events().pointerMove(0, {171, 150});
  EXPECT_NEAR(bar->value(), 0.6f, 1e-5f);
  events().pointerUp(0, {171, 150});

  // A hidden icon leaves no gap.
  icons[0]->gameObject().setActive(false);
  world.step();
  EXPECT_FLOAT_EQ(rectTransformOf(*content).size().x, 430.0f);
}

TEST_F(ControlsTest, VerticalScrollViewSizesItsHandleAndSlidesTheListUp) {
  auto* view = make<ScrollRect>("List", {100, 100}, {100, 200});
  view->horizontal = false;
  view->vertical = true;
  auto* bar = make<Scrollbar>("verticalScrollbar", {210, 100}, {20, 200});
  view->verticalScrollbar = bar;
  GameObject* content = widgetObject("content", &view->transform(), {0, 1}, {0, 0}, {100, 10});
  view->content = content;
  content->addComponent<LayoutGroup>()->horizontal = false;
  std::vector<Button*> rows;
  for (int i = 0; i < 5; ++i) rows.push_back(make<Button>("row", {0, 0}, {100, 100}, &content->transform()));
  world.step(2);
  EXPECT_FLOAT_EQ(view->overflow().y, 300.0f);
  EXPECT_FLOAT_EQ(bar->size, 0.4f);

  bar->setValue(0.5f);  // the list slides 150 up: row 2 comes into the middle of the view
  world.step();
  EXPECT_EQ(rows[2]->screenRect(), (Rect{100, 150, 100, 100}));
}

}  // namespace
