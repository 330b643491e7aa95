#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/text_outline.hpp"
#include "engine/input/input.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;

namespace {

// A component whose operation buttons bind to by name.
class Counter : public Component {
 public:
  int clicks = 0;
  void Clicked() { ++clicks; }
  const Operations& operations() const override {
    static const Operations t = Operations(Component::operations()).add("Clicked", &Counter::Clicked);
    return t;
  }
};

class UiTest : public test::UiFixture {
 protected:
  Button* button(const char* name, Vec2 pos, Vec2 size, Transform* parent = nullptr) {
    return make<Button>(name, pos, size, parent);
  }
};

TEST_F(UiTest, LayoutFollowsAnchorsPivotParentAndScale) {
  // A panel pinned to the top-right corner, 200 x 100, pivot at its own top-right.
  GameObject* panel = widgetObject("Panel", nullptr, {1, 1}, {-10, -20}, {200, 100});
  EXPECT_EQ(rectTransformOf(*panel).screenRect(), (Rect{1070, 600, 200, 100}));
  // A picture on the canvas object itself covers the screen.
  canvas->gameObject().addComponent<Image>();
  EXPECT_EQ(canvas->gameObject().getComponent<Image>()->screenRect(), (Rect{0, 0, 1280, 720}));
  // A child stretched over the panel with a 10-unit margin.
  GameObject* fill = widgetObject("Fill", &panel->transform(), {0, 0}, {0, 0}, {0, 0});
  auto& fr = rectTransformOf(*fill);
  fr.anchorMin = {0, 0};
  fr.anchorMax = {1, 1};
  fr.pivot = {0.5f, 0.5f};
  fr.sizeDelta = {-20, -20};
  EXPECT_EQ(fr.screenRect(), (Rect{1080, 610, 180, 80}));
  EXPECT_EQ(fr.screenPoint(), (Vec2{1170, 650}));
  // Halving the panel's scale shrinks it and its child about the panel's pivot (1270, 700).
  panel->transform().setLocalScale({0.5f, 0.5f, 1});
  EXPECT_EQ(rectTransformOf(*panel).screenRect(), (Rect{1170, 650, 100, 50}));
  EXPECT_EQ(fr.screenRect(), (Rect{1175, 655, 90, 40}));
  // Moving the object's transform moves the widget in reference units.
  panel->transform().setLocalPosition({-100, 0, 0});
  EXPECT_EQ(rectTransformOf(*panel).screenRect(), (Rect{1070, 650, 100, 50}));
}

TEST_F(UiTest, PressCallsBoundOperationAndListenersOnlyWhenUsable) {
  Button* b = button("Pause", {0, 0}, {100, 50});
  auto* counter = GameObject::create("Hud")->addComponent<Counter>();
  b->onClick.addCall(counter, "Clicked");
  int direct = 0;
  b->onClick.addListener([&] { ++direct; });

  EXPECT_TRUE(b->press());
  EXPECT_EQ(counter->clicks, 1);
  EXPECT_EQ(direct, 1);

  // A pointer click goes through the same call.
  EXPECT_TRUE(events().click({50, 25}));
  EXPECT_EQ(counter->clicks, 2);

  b->interactable = false;
  EXPECT_FALSE(b->press());
  b->interactable = true;
  b->gameObject().setActive(false);
  EXPECT_FALSE(b->press());
  b->gameObject().setActive(true);
  b->setEnabled(false);
  EXPECT_FALSE(b->press());
  EXPECT_EQ(counter->clicks, 2);
  EXPECT_EQ(direct, 2);
}

TEST_F(UiTest, HitTestFindsTopmostInteractableButton) {
  Button* back = button("Back", {0, 0}, {200, 200});
  Button* front = button("Front", {100, 100}, {200, 200});
  // An icon inside the front button passes presses on to it; a label does not catch them at all.
  widgetObject("Icon", &front->transform(), {0.5f, 0.5f}, {0, 0}, {50, 50})->addComponent<Image>();
  widgetObject("Label", &front->transform(), {0.5f, 0.5f}, {0, 0}, {800, 20})->addComponent<Text>()->text = "Go";

  EXPECT_EQ(events().buttonAt({50, 50}), back);
  EXPECT_EQ(events().buttonAt({150, 150}), front);  // overlap: the later sibling is on top
  EXPECT_EQ(events().buttonAt({200, 200}), front);  // on the icon
  EXPECT_EQ(events().raycast({200, 200})->gameObject().name(), "Icon");
  EXPECT_EQ(events().buttonAt({550, 200}), nullptr);  // on the label, outside every button
  EXPECT_EQ(events().buttonAt({600, 600}), nullptr);

  // A greyed-out front button does not let the press fall through to the one behind.
  front->interactable = false;
  EXPECT_EQ(events().buttonAt({150, 150}), nullptr);
  front->interactable = true;
  // Hidden: the one behind gets it.
  front->gameObject().setActive(false);
  EXPECT_EQ(events().buttonAt({150, 150}), back);
  front->gameObject().setActive(true);

  // A panel image drawn over everything blocks the buttons under it...
  GameObject* cover = widgetObject("Cover", nullptr, {0, 0}, {0, 0}, {1280, 720});
  auto* image = cover->addComponent<Image>();
  EXPECT_EQ(events().buttonAt({50, 50}), nullptr);
  // ...unless it lets pointers through.
  image->raycastTarget = false;
  EXPECT_EQ(events().buttonAt({50, 50}), back);

  // A higher-sorting canvas is on top of the first one.
  Canvas* overlay = GameObject::create("Overlay")->addComponent<Canvas>();
  overlay->sortingOrder = 5;
  Button* top = button("Top", {0, 0}, {60, 60}, &overlay->transform());
  EXPECT_EQ(events().buttonAt({50, 50}), top);
  overlay->setEnabled(false);
  EXPECT_EQ(events().buttonAt({50, 50}), back);
}

TEST_F(UiTest, HeldButtonReportsDownAndUpOnce) {
  Button* fwd = button("FwdBtn", {0, 0}, {100, 100});
  std::vector<std::string> seen;
  fwd->onDown.addListener([&] { seen.push_back("down"); });
  fwd->onUp.addListener([&] { seen.push_back("up"); });
  fwd->onClick.addListener([&] { seen.push_back("click"); });
  events().pointerDown(0, {50, 50});
  EXPECT_TRUE(fwd->isHeld());
  events().pointerMove(0, {60, 50});
  events().pointerUp(0, {60, 50});
  EXPECT_FALSE(fwd->isHeld());
  // Hiding a held button lets it go, so a pedal never sticks down.
  EXPECT_TRUE(fwd->hold());
  EXPECT_FALSE(fwd->hold());
  fwd->gameObject().setActive(false);
  EXPECT_FALSE(fwd->isHeld());
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "click", "down", "up"}));
}

TEST_F(UiTest, ClickNeedsReleaseOverThePressedButton) {
  Button* b = button("B", {0, 0}, {100, 100});
  int clicks = 0;
  b->onClick.addListener([&] { ++clicks; });
  events().pointerDown(0, {50, 50});
  events().pointerMove(0, {500, 500});
  events().pointerUp(0, {500, 500});
  EXPECT_EQ(clicks, 0);
  events().pointerDown(0, {50, 50});
  events().pointerUp(0, {60, 60});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, FillAmountClampsAndNativeSizeUsesSprite) {
  auto* image = widgetObject("Bar", nullptr, {0, 0}, {0, 0}, {10, 10})->addComponent<Image>();
  for (auto [in, out] : {std::pair{0.25f, 0.25f}, {-0.5f, 0.0f}, {1.7f, 1.0f}, {NAN, 0.0f}, {1.0f, 1.0f}}) {
    image->setFillAmount(in);
    EXPECT_EQ(image->fillAmount(), out) << in;
  }

  image->setNativeSize();  // no sprite: one warning, size unchanged
  image->setNativeSize();
  EXPECT_EQ(world.log().count(LogLevel::Warning), 1);
  EXPECT_EQ(image->rectTransform().sizeDelta, (Vec2{10, 10}));

  auto sprite = std::make_shared<Sprite>();
  sprite->rect = {0, 0, 64, 32};
  image->sprite = sprite;
  image->setNativeSize();
  EXPECT_EQ(image->rectTransform().size(), (Vec2{64, 32}));
}

TEST(CanvasScaling, ReferenceScreenFitsWindowUniformly) {
  // A 2560 x 1600 window: scale 2, letterboxed by 80 pixels above and below.
  const Vec2 window{2560, 1600};
  EXPECT_FLOAT_EQ(Canvas::referenceScale(window), 2.0f);
  EXPECT_EQ(Canvas::referenceToWindow({0, 0}, window), (Vec2{0, 80}));
  EXPECT_EQ(Canvas::windowToReference({1280, 800}, window), (Vec2{640, 360}));
}

}  // namespace

namespace {
TEST_F(UiTest, PointerFromInputClicksButtonInTheInputPhase) {
  Button* b = button("Play", {600, 300}, {100, 100});
  int clicks = 0;
  b->onClick.addListener([&] { ++clicks; });
  // A 2560 x 1440 window: twice the reference screen.
  auto& input = world.engine().system<InputSystem>();
  input.setScreenSize({2560, 1440});
  input.pointerDown(0, {1300, 700});
  input.pointerUp(0, {1300, 700});
  EXPECT_EQ(clicks, 0);
  world.step();
  EXPECT_EQ(clicks, 1);
  input.pointerDown(0, {100, 100});  // reference (50, 50): nothing there
  input.pointerUp(0, {100, 100});
  world.step();
  EXPECT_EQ(clicks, 1);

  // A key bound to the button presses it through the same call; hidden, it does not.
  b->shortcut = KeyCode::Escape;
  input.tapKey(KeyCode::Escape);
  world.step();
  EXPECT_EQ(clicks, 2);
  b->gameObject().setActive(false);
  input.tapKey(KeyCode::Escape);
  world.step();
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, AShownModalBackdropKeepsKeysFromWhatLiesBehindIt) {
  auto& input = world.engine().system<InputSystem>();
  Button* behind = button("Play", {600, 300}, {100, 100});
  GameObject* backdrop = widgetObject("Backdrop", nullptr, {0, 0}, {0, 0}, {1280, 720});
  backdrop->addComponent<Image>()->modal = true;
  Button* ok = button("OK", {600, 300}, {100, 100}, &backdrop->transform());
  Button* elsewhere = button("Other", {100, 100}, {50, 50});  // another key, drawn after, still behind
  int played = 0, confirmed = 0, other = 0;
  behind->onClick.addListener([&] { ++played; });
  ok->onClick.addListener([&] { ++confirmed; });
  elsewhere->onClick.addListener([&] { ++other; });
  behind->shortcut = ok->shortcut = KeyCode::Return;
  elsewhere->shortcut = KeyCode::Escape;
  backdrop->transform().setAsLastSibling();  // the dialog over the other button too
  EXPECT_EQ(Canvas::keyReachableWidgets().front(), backdrop->getComponent<Image>());

  input.tapKey(KeyCode::Return);
  input.tapKey(KeyCode::Escape);
  world.step();
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(played, 0) << "the key went through the dialog";
  EXPECT_EQ(other, 0);

  backdrop->setActive(false);  // answered: the screen behind takes its keys again
  input.tapKey(KeyCode::Return);
  world.step();
  EXPECT_EQ(played, 1);
  EXPECT_EQ(confirmed, 1);
}
// The outline is drawn first (the sibling before the text) and keeps round the text's words
// however code writes, grows or hides the text, and through the text's removal.
TEST_F(UiTest, ATextOutlineFollowsItsTextFromUnderIt) {
  auto* text = make<Text>("Count", {100, 100}, {200, 80});
  text->text = "3";
  text->fontSize = 50;
  text->bold = true;
  TextOutline* outline = TextOutline::add(*text, Color::black(), 4);
  EXPECT_LT(outline->transform().siblingIndex(), text->transform().siblingIndex());
  auto copies = outline->gameObject().getComponentsInChildren<Text>();
  ASSERT_EQ(copies.size(), 4u);
  const auto expectRound = [&](const std::string& words, float offset) {
    const Rect r = text->screenRect();
    std::vector<Vec2> corners;
    for (Text* c : copies) {
      EXPECT_EQ(c->text, words);
      if (words.empty()) continue;
      EXPECT_EQ(c->fontSize, text->fontSize);
      EXPECT_TRUE(c->bold);
      EXPECT_EQ(c->color, Color::black());
      EXPECT_EQ(c->screenRect().size(), r.size());
      corners.push_back(c->screenRect().min() - r.min());
    }
    if (words.empty()) return;
    for (const Vec2 corner : {Vec2(-offset, -offset), Vec2(offset, -offset), Vec2(-offset, offset), Vec2(offset, offset)})
      EXPECT_EQ(std::count(corners.begin(), corners.end(), corner), 1) << corner.x << ", " << corner.y;
  };
  world.step();
  expectRound("3", 4);

  text->text = "GO!";
  text->fontSize = 80;
  text->transform().setLocalScale({1.5f, 1.5f, 1});
  world.step();
  expectRound("GO!", 6);

  text->gameObject().setActive(false);
  world.step();
  expectRound("", 0);
  text->gameObject().setActive(true);
  destroy(&text->gameObject());
  world.step(2);
  for (Text* c : copies) EXPECT_EQ(c->text, "");
}

}  // namespace
