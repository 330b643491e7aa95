#pragma once
// Sound playback: a small backend interface (a recorder for headless runs and tests; the
// desktop client puts a real one behind it), the per-engine audio system, and audio sources.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/engine.hpp"

namespace engine {

// What plays sounds. Voices are ids > 0; 0 means the backend refused.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // position: where in the world the sound comes from; none for a sound without a place (UI, music).
  virtual int play(const AudioClipPtr& clip, float volume, bool loop, std::optional<Vec3> position) = 0;
  virtual void stop(int voice) = 0;
  virtual bool isPlaying(int voice) const = 0;
  virtual void setVolume(int /*voice*/, float /*volume*/) {}
  // Real seconds since the last call, once a frame, for backends that keep time themselves.
  virtual void advance(float /*seconds*/) {}
};

// Plays nothing and remembers everything: each voice lasts its clip's length (or until stopped,
// for loops). Headless runs use it; tests read it.
class RecorderBackend : public AudioBackend {
 public:
  struct Played {
    int voice = 0;
    std::string clip;
    float volume = 1;
    bool loop = false;
    std::optional<Vec3> position;
  };
  int play(const AudioClipPtr& clip, float volume, bool loop, std::optional<Vec3> position) override;
  void stop(int voice) override;
  bool isPlaying(int voice) const override;
  void setVolume(int voice, float volume) override;
  void advance(float seconds) override;

  const std::vector<Played>& played() const { return played_; }
  int count(const std::string& clip) const;
  std::vector<std::string> playingClips() const;
  void clear() { played_.clear(); }
  static constexpr size_t kMaxPlayed = 1 << 16;

 private:
  struct Voice {
    int id;
    std::string clip;
    float left;  // seconds; ignored for loops
    bool loop;
  };
  std::vector<Played> played_;
  std::vector<Voice> voices_;
  int next_ = 1;
};

// What a sound is, for its volume: music, or any other sound (effects).
enum class SoundGroup { Effects, Music };

class AudioSystem : public System {
 public:
  AudioSystem();
  AudioBackend& backend() { return *backend_; }
  // The recorder, when it is the backend (headless, tests); null otherwise.
  RecorderBackend* recorder() { return dynamic_cast<RecorderBackend*>(backend_.get()); }
  // The client swaps in a real backend at start-up; voices of the old one are dropped.
  void setBackend(std::unique_ptr<AudioBackend> backend);

  // Volumes 0..1 (outside that, clamped): the master scales both groups. A change reaches the
  // voices already playing, so a settings change is heard at once, the music loop included.
  void setVolume(float master);
  void setGroupVolume(SoundGroup group, float volume);
  float volume() const { return master_; }
  float groupVolume(SoundGroup group) const { return group_[static_cast<int>(group)]; }

  // Starts a voice at this volume (0..1, before the master's and the group's).
  int play(const AudioClipPtr& clip, float volume, SoundGroup group, bool loop, std::optional<Vec3> position);
  // Starts a sound with no source: a one-shot at a point or without one.
  int playOneShot(const AudioClipPtr& clip, float volume, std::optional<Vec3> position,
                  SoundGroup group = SoundGroup::Effects);

  void poll() override;
  // True the first time a key is seen in this engine (keeps warnings to one line per name).
  static bool warnOnce(const std::string& key);

 private:
  void applyVolumes();
  std::unique_ptr<AudioBackend> backend_;
  std::set<std::string> warned_;
  float master_ = 1.0f;
  float group_[2] = {1.0f, 1.0f};
  // The voices started here, with their own volume, until they end.
  struct Voice {
    float volume;
    SoundGroup group;
  };
  std::map<int, Voice> voices_;
};

// A sound emitter on an object.
class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;
  // 0: a flat sound (UI, music); 1: heard from the object's position.
  float spatialBlend = 0.0f;
  // Whose volume it follows.
  SoundGroup group = SoundGroup::Effects;

  // Starts the clip from the beginning (stopping this source's last play). A missing clip or a
  // disabled source is one warning and no sound.
  void play();
  // Plays a clip over whatever this source plays; stop() ends these too.
  void playOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
  void stop();
  bool isPlaying() const;

  // A sound at a point with no source of its own.
  static void playClipAtPoint(const AudioClipPtr& clip, const Vec3& position, float volume = 1.0f);

  void onEnable() override;
  void onDisable() override;

 private:
  bool usable(const AudioClipPtr& c, const char* what);
  std::optional<Vec3> where() const;
  int voice_ = 0;
  std::vector<int> oneShots_;
};

}  // namespace engine
