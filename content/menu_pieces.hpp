#pragma once
// Pieces the menu scenes share, built from the widget kit: the menu camera, the silent stand-in
// sounds, lock overlays, wallet badges, loading overlays, offer panels and centred rows.
#include <string>

#include "content/widgets.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/audio_clip.hpp"

namespace content::menu_pieces {

// The dark panels behind dialogs and cards.
inline constexpr engine::Color kPanel{0.08f, 0.1f, 0.16f, 0.92f};

engine::GameObject* camera(engine::Scene& scene, engine::Color background);
engine::GameObject* of(engine::Component* c);
// The menu sounds have no files yet; silent clips of their length stand in, so sources still
// play, time and record them.
engine::AudioClipPtr sound(const std::string& name, float seconds);
// The click every menu makes.
engine::AudioClipPtr clickSound();
// Adds the lock overlay a locked button carries as a child: a dimmed face with a padlock, the
// button's caption in a light colour and "LOCKED" along the bottom.
engine::GameObject* lockOverlay(engine::GameObject* button, const std::string& name);
// A bare coin count reads as a wallet beside a coin: a badge with a coin, the count label and
// the word COINS.
engine::Text* walletBadge(engine::GameObject* parent, const std::string& labelName, const std::string& text,
                          engine::Vec2 anchor, engine::Vec2 position);
// A full-screen "Loading..." overlay, hidden until a screen starts a load.
engine::GameObject* loadingOverlay(engine::GameObject* canvas, const std::string& name);
// A centred offer or question panel with its message, hidden until something opens it; it is
// modal (keys reach only its own buttons: Enter for its offer, Esc for its way out).
engine::GameObject* offerPanel(engine::GameObject* canvas, const std::string& name,
                               const std::string& message, engine::Vec2 size);
// The object under a menu's canvas that carries its screen component, with the audio source
// its button sound plays from.
template <class Screen>
Screen* screenController(engine::GameObject* canvas, const std::string& name) {
  engine::GameObject* controller = widgets::object(canvas, name);
  controller->addComponent<engine::AudioSource>();
  auto* screen = controller->addComponent<Screen>();
  screen->buttonSound = clickSound();
  return screen;
}
// The "Do you really want to quit?" dialog, hidden until the exit button opens it; its buttons
// call yes and no on target.
template <class T, class Yes, class No>
engine::GameObject* exitDialogue(engine::GameObject* canvas, T* target, Yes yes, No no) {
  using namespace widgets;
  engine::GameObject* dialog = modal(box(canvas, "ExitDialogue", {0.5f, 0.5f}, {0, 0}, {600, 300}, kPanel));
  label(dialog, "Question", "Do you really want to quit?", {0.5f, 1}, {0, -60}, {560, 50}, 28);
  bindClick(keyed(button(dialog, "Yes", "YES", {0.5f, 0}, {-120, 70}, {180, 70}), engine::KeyCode::Return), target,
            yes);
  bindClick(keyed(button(dialog, "No", "NO", {0.5f, 0}, {120, 70}, {180, 70}), engine::KeyCode::Escape), target, no);
  dialog->setActive(false);
  return dialog;
}
// Centre x of item i of a row of `count` items `width` wide with `gap` between them, on a
// centre anchor: rows built this way stay on the screen and centred whatever their count.
float rowX(int i, int count, float width, float gap);

}  // namespace content::menu_pieces
