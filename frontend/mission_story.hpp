#pragma once
// The slide show before play: up to four pictures, each with voice clips whose captions show
// while they play. At the end, or on skip, the level's main camera comes on and the show goes.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/process_statics.hpp"

namespace engine {
class AudioSource;
}  // namespace engine

namespace game {

class MissionStory : public engine::Component {
 public:
  // False while a story runs, true once it has ended.
  static inline bool GameStarted = false;
  static inline const auto statics_ = engine::ProcessStatics::keep(GameStarted);

  using ClipList = std::vector<engine::AudioClipPtr>;
  using ObjectList = std::vector<engine::Ref<engine::GameObject>>;

  ObjectList Images;
  ClipList audioClip1, audioClip2, audioClip3, audioClip4;
  ObjectList text1, text2, text3, text4;
  engine::Ref<engine::GameObject> MainCamera;
  engine::Ref<engine::AudioSource> audioSource;

  int imageCount = 0;
  int audioCount = 0;
  bool nextSound = true;
  ClipList audioClip;
  ObjectList text;

  void awake() override;
  void update() override;
  void SkipBtn();

  const engine::Operations& operations() const override;

 private:
  engine::Routine ClipDelay(float seconds);
  void loadSlide(int slide);
  int clipsOnSlide(int slide) const;
};

}  // namespace game
