#pragma once
// Sound through SDL: a mixer of the clips the game plays, resampled to the device's rate by SDL's
// audio streams and kept under full scale by a limiter. Clips with samples play them; clips made
// in code play the sound file content ships under their name (sounds/<name>.ogg), or else a short
// synthesised sound, so every play is heard. A voice counts as
// playing for its clip's length, as on the recorder, so game logic that waits for a sound
// behaves the same with and without a sound card.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"

namespace engine {

class SdlAudioBackend : public AudioBackend {
 public:
  // Null, with the reason in error, when no sound device opens.
  static std::unique_ptr<SdlAudioBackend> open(std::string& error);
  ~SdlAudioBackend() override;

  int play(const AudioClipPtr& clip, float volume, bool loop, std::optional<Vec3> position) override;
  void stop(int voice) override;
  bool isPlaying(int voice) const override;
  void setVolume(int voice, float volume) override;
  void advance(float seconds) override;

  // Where the ears are, for sounds with a position (the viewing camera).
  void setListener(const Vec3& position, const Quat& rotation);
  int sampleRate() const { return rate_; }
  size_t voiceCount() const;

  // The sound a clip without samples gets: mono samples at this rate (exposed for tests).
  static std::vector<int16_t> synthesise(const AudioClip& clip, int rate);

 private:
  SdlAudioBackend() = default;
  struct Voice {
    int id = 0;
    std::shared_ptr<const std::vector<int16_t>> samples;
    int channels = 1;
    double step = 1;     // source frames per device frame
    double cursor = 0;   // in source frames
    float volume = 1;
    float left = 1, right = 1;
    bool loop = false;
    float secondsLeft = 0;  // how long it counts as playing; ignored for loops
  };
  static void callback(void* self, unsigned char* stream, int bytes);
  void mix(float* out, int frames);
  void pan(Voice& v, const Vec3& position) const;
  std::shared_ptr<const std::vector<int16_t>> samplesFor(const AudioClip& clip, int& channels, int& rate);
  // The samples at the device's rate (converted once and kept while the clip lives).
  std::shared_ptr<const std::vector<int16_t>> resampled(const std::shared_ptr<const std::vector<int16_t>>& samples,
                                                        int channels, int rate);

  unsigned device_ = 0;
  int rate_ = 44100;
  std::vector<Voice> voices_;  // shared with the mixing thread under the device lock
  std::map<std::string, std::shared_ptr<const std::vector<int16_t>>> synthesised_;
  struct Resampled {
    std::weak_ptr<const std::vector<int16_t>> source;
    std::shared_ptr<const std::vector<int16_t>> samples;
  };
  std::map<const void*, Resampled> resampled_;
  float limiterGain_ = 1;  // touched only by the mixing thread
  Vec3 listener_{0, 0, 0};
  Quat listenerRotation_{1, 0, 0, 0};
  int next_ = 1;
};

}  // namespace engine
