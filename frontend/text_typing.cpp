/*
 * Types a message through a chain of short routines, each adding one character and starting the
 * next. The position l and the flag isMissionTyping are shared by the chain, update and Skip.
 * awake chooses the text and starts the chain; once the flag goes up, update starts the delayed
 * hiding.
 */
#include "frontend/text_typing.hpp"

#include "engine/audio/audio.hpp"
#include "engine/ui/text.hpp"
#include "frontend/name_number.hpp"

namespace game {

const char* TextTyping::briefingFor(int sceneNumber) {
  switch (sceneNumber) {
    case 1: return "Cop: Where is MR. RB \nPrisoner: He is in the city club, catch him if u can.";
    case 2: return "Cop: Mr. RB finally you are busted.";
    case 6:
      return "Cop: Your brother is involved in drug dealing? \nRB: yes.\nCop: where he is?\nRB: you can find "
             "him on country side sea port.\n";
    case 9: return "Mr. RB's brother is arrested";
    case 16:
      return "Cop: Who is involved in explosives smuggling.\nRB: Dr. jay\nCOP: where we can find him\nRB: Main "
             "city buliding";
    case 17: return "Explosives smuggling accused person is arrested";
    default: return nullptr;
  }
}

void TextTyping::awake() {
  const std::string& scene = engine::SceneManager::activeSceneName();
  const std::optional<int> number = numberAfter(scene, 5);
  if (!number) {
    engine::logError("TextTyping: scene \"", scene, "\" does not end in a scene number; no briefing typed");
    return;
  }
  // A number with no briefing leaves StoryText as the scene set it.
  if (const char* briefing = briefingFor(*number)) StoryText = briefing;
  StartMissionMessage(0.1f, StoryText);
}

void TextTyping::update() {
  // The flag turns true when the text has run out, not while characters are still being typed.
  if (isMissionTyping) startRoutine(HideLater());
}

void TextTyping::StartMissionMessage(float showtime, std::string str) {
  // Ends the chain already running, since two chains would both advance l and mix their
  // characters.
  stopAllRoutines();
  if (StoryBoard) StoryBoard->gameObject().setActive(true);
  isMissionTyping = false;
  typing_ = str;
  startRoutine(Typing(showtime, std::move(str)));
}

// One run handles one step. With "Hi" and 0.1, the runs add H at about 0.1 s and i at 0.2 s; the
// third finds l at 2 and raises the flag, and the run it starts returns at the first line, ending
// the chain.
engine::Routine TextTyping::Typing(float interval, std::string str) {
  if (isMissionTyping) co_return;
  co_await engine::seconds(interval);
  if (audioSource && clip)
    if (auto* source = audioSource->getComponent<engine::AudioSource>()) source->playOneShot(clip);
  if (l >= static_cast<int>(str.size())) {
    isMissionTyping = true;
    invoke("DeActiveUIlable", 2);
  } else {
    // The characters come from the text this run was given, so a message longer than the
    // scene's own text cannot read past its end.
    if (StoryBoard) StoryBoard->text += str[static_cast<size_t>(l)];
    ++l;
  }
  startRoutine(Typing(interval, std::move(str)));
}

engine::Routine TextTyping::HideLater() {
  co_await engine::seconds(1);
  gameObject().setActive(false);
}

void TextTyping::Skip() {
  // A player who skips has read enough of the typing, not of the briefing: the rest shows at once.
  if (StoryBoard && l < static_cast<int>(typing_.size())) StoryBoard->text += typing_.substr(static_cast<size_t>(l));
  // With l at the end, a second Skip finds nothing left to append.
  l = static_cast<int>(typing_.size());
  gameObject().setActive(false);
}

void TextTyping::DeActiveUIlable() {}

const engine::Operations& TextTyping::operations() const {
  static const engine::Operations table = engine::Operations(Component::operations())
                                              .add("Skip", &TextTyping::Skip)
                                              .add("DeActiveUIlable", &TextTyping::DeActiveUIlable);
  return table;
}

}  // namespace game
