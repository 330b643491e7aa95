/*
 * Plays one randomly chosen clip where the object stands when it wakes.
 */
#include "world/explosion.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/random.hpp"

namespace game {

void playRandomClip(const std::vector<engine::AudioClipPtr>& clips, const engine::Vec3& position) {
  if (clips.empty()) return;
  // The upper bound is exclusive, so three clips give index 0, 1 or 2; an empty list has no valid
  // index and returns earlier.
  const auto i = static_cast<size_t>(engine::Random::range(0, static_cast<int>(clips.size())));
  engine::AudioSource::playClipAtPoint(clips[i], position);
}

void Explosion::awake() { playRandomClip(Sounds, transform().position()); }

}  // namespace game
