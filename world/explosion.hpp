#pragma once
// An explosion's sound: one clip of Sounds, chosen at random, once, where the explosion is.
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/engine.hpp"

namespace game {

// Plays one of the clips, chosen uniformly at random, at a point; nothing for an empty list.
void playRandomClip(const std::vector<engine::AudioClipPtr>& clips, const engine::Vec3& position);

class Explosion : public engine::Component {
 public:
  std::vector<engine::AudioClipPtr> Sounds;
  void awake() override;
};

}  // namespace game
