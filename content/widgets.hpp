#pragma once
// The one widget kit of content/: canvases, boxes, panels, labels, buttons and bars placed on the
// 1280 x 720 reference screen, the bindings of buttons to operations, and plain-colour sprites for
// artwork we draw in code. Every scene builder uses it, menus and level HUDs alike.
#include <string>

#include "engine/core/engine.hpp"
#include "engine/image/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace content::widgets {

// How a tap button looks: its background, its caption's colour and size (0: fits the height).
struct ButtonLook {
  engine::Color background;
  engine::Color caption;
  float fontSize;
};
// The menus' orange buttons with black captions, and the level HUDs' blue ones.
const ButtonLook& menuButton();
const ButtonLook& hudButton();

engine::GameObject* canvas(engine::Scene& scene, const std::string& name);
// An empty layout object under parent, stretched over it.
engine::GameObject* object(engine::GameObject* parent, const std::string& name);
// An empty layout object under parent, placed.
engine::GameObject* widget(engine::GameObject* parent, const std::string& name, engine::Vec2 anchor,
                           engine::Vec2 position, engine::Vec2 size);
engine::Image* image(engine::GameObject* parent, const std::string& name, engine::Vec2 anchor,
                     engine::Vec2 position, engine::Vec2 size, engine::Color color);
// A coloured box (an image without a sprite); returns its object.
engine::GameObject* box(engine::GameObject* parent, const std::string& name, engine::Vec2 anchor,
                        engine::Vec2 position, engine::Vec2 size, engine::Color color);
// A layout object stretched over parent, backed by a coloured image unless the colour is clear.
engine::GameObject* panel(engine::GameObject* parent, const std::string& name,
                          engine::Color color = {0, 0, 0, 0});
engine::Text* label(engine::GameObject* parent, const std::string& name, const std::string& text,
                    engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, float fontSize);
// A tap button with its background image and a centred label child named "Text"; returns its object.
engine::GameObject* button(engine::GameObject* parent, const std::string& name, const std::string& caption,
                           engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                           const ButtonLook& look = menuButton());
// A 110-point press-and-hold control (pedal, steering, flight pad) with its caption.
engine::Button* holdButton(engine::GameObject* parent, const std::string& name, const std::string& caption,
                           engine::Vec2 anchor, engine::Vec2 position);
// The pedals and steering buttons a driving canvas reads by name ("GasBtn", "BrakeBtn",
// "LeftBtn", "RightBtn"), captioned, where every driving control set has them.
void drivingPedals(engine::GameObject* canvas);
// A 300 x 24 filled bar (health, time, airtime).
engine::Image* bar(engine::GameObject* parent, const std::string& name, engine::Vec2 anchor,
                   engine::Vec2 position, engine::Color color);
// Gives a button object the key that presses it while it is shown (the window draws the key's
// name on it); returns the object. Every button a player can press in the menus has one.
engine::GameObject* keyed(engine::GameObject* button, engine::KeyCode key);
// Makes a dialog's or full-screen panel's backdrop image modal: while it shows, what is drawn
// before it takes no keys and shows no key names. Returns the object.
engine::GameObject* modal(engine::GameObject* backdrop);
// Switches an object off as it is built (a panel that something opens later); returns it.
engine::GameObject* hidden(engine::GameObject* object);

// Binds a button object's click to an operation of target named by its member function
// (bindClick(button, hud, &game::hudscript::PauseGame)): the compiler checks that the target's
// class has it and the name comes from the class's operations table; a member the table does not
// list is refused with an error line.
template <class T, class C, class M>
void bindClick(engine::GameObject* button, T* target, M C::*operation, engine::Value argument = {}) {
  if (auto* b = button->getComponent<engine::Button>())
    b->onClick.addCall(target, operation, std::move(argument));
}
// Binds a press-and-hold control's press and release the same way.
template <class T, class C, class M>
void bindHold(engine::Button* button, T* target, M C::*down, M C::*up) {
  button->onDown.addCall(target, down);
  button->onUp.addCall(target, up);
}
engine::SpritePtr solidSprite(const std::string& name, int width, int height, engine::Color color);

}  // namespace content::widgets
