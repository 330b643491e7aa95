#pragma once
// The briefing board's typewriter: types a short text one character at a time with a click onto
// the board's label, picks the text by the number at the end of the scene's name, and hides
// itself a second after the last one (a label outside its object keeps the text). Skip puts the
// rest of the text on the board at once, then hides it the same way.
#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/engine.hpp"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class TextTyping : public engine::Component {
 public:
  engine::AudioClipPtr clip;
  engine::Ref<engine::Text> StoryBoard;
  engine::Ref<engine::GameObject> audioSource;
  std::string StoryText;

  int l = 0;
  bool isMissionTyping = false;

  // The briefing written for a scene number, or null where the scene's own text is used.
  static const char* briefingFor(int sceneNumber);

  void awake() override;
  void update() override;

  void StartMissionMessage(float showtime, std::string str);
  // Shows the whole text at once and hides the typewriter.
  void Skip();
  void DeActiveUIlable();

  const engine::Operations& operations() const override;

 private:
  engine::Routine Typing(float interval, std::string str);
  // The text being typed, so a skip can show the rest of it.
  std::string typing_;
  engine::Routine HideLater();
};

}  // namespace game
