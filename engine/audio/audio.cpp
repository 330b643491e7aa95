/*
 * Plays sounds through a replaceable backend and remembers the volume each voice was asked for, so
 * that master and group changes reach sounds already playing. A source checks its clip and enabled
 * state, then calls the system, which scales the volume, starts a backend voice and files it by
 * id; an id of 0 means no voice. The default backend makes no sound: it records plays and counts
 * down their remaining time. Voices run out only as poll is called.
 */
#include "engine/audio/audio.hpp"

namespace engine {

// ---------------------------------------------------------------- recorder

int RecorderBackend::play(const AudioClipPtr& clip, float volume, bool loop, std::optional<Vec3> position) {
  if (!clip) return 0;
  const int id = next_++;
  // A long headless run plays many sounds; keep the most recent ones, not all of them.
  if (played_.size() >= kMaxPlayed) played_.erase(played_.begin(), played_.begin() + kMaxPlayed / 2);
  // played_ is the history and outlives the voice; voices_ holds only what still sounds, with the
  // clip's length as its time left.
  played_.push_back({id, clip->name, volume, loop, position});
  voices_.push_back({id, clip->name, clip->length, loop});
  return id;
}

void RecorderBackend::stop(int voice) {
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

bool RecorderBackend::isPlaying(int voice) const {
  for (const Voice& v : voices_)
    if (v.id == voice) return true;
  return false;
}

// Updates the history entry, so played_ shows a voice's latest volume rather than its starting
// one. Searching from the back reaches recent voices first, and a voice already trimmed from the
// history is ignored.
void RecorderBackend::setVolume(int voice, float volume) {
  for (auto it = played_.rbegin(); it != played_.rend(); ++it)
    if (it->voice == voice) {
      it->volume = volume;
      return;
    }
}

void RecorderBackend::advance(float seconds) {
  for (Voice& v : voices_)
    if (!v.loop) v.left -= seconds;
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.left <= 0; });
}

// Counts finished and stopped plays as well, but only those still in the history, so the number
// can drop after a trim.
int RecorderBackend::count(const std::string& clip) const {
  int n = 0;
  for (const Played& p : played_) n += p.clip == clip;
  return n;
}

std::vector<std::string> RecorderBackend::playingClips() const {
  std::vector<std::string> out;
  for (const Voice& v : voices_) out.push_back(v.clip);
  return out;
}

// ---------------------------------------------------------------- system

AudioSystem::AudioSystem() : backend_(std::make_unique<RecorderBackend>()) {}

// Null is ignored, which lets the other methods use backend_ unchecked. The map is emptied because
// its ids were issued by the old backend.
void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) return;
  backend_ = std::move(backend);
  voices_.clear();
}

void AudioSystem::setVolume(float master) {
  master_ = clamp01(master);
  applyVolumes();
}

void AudioSystem::setGroupVolume(SoundGroup group, float volume) {
  group_[static_cast<int>(group)] = clamp01(volume);
  applyVolumes();
}

// Works from the stored request each time: 0.8 with master 0.5 and group 0.5 gives 0.2. Rescaling
// the current volume instead would compound with every change and could not recover from 0.
void AudioSystem::applyVolumes() {
  for (const auto& [id, v] : voices_) backend_->setVolume(id, v.volume * master_ * groupVolume(v.group));
}

int AudioSystem::play(const AudioClipPtr& clip, float v, SoundGroup group, bool loop, std::optional<Vec3> position) {
  if (!clip) return 0;
  const int id = backend_->play(clip, clamp01(v) * master_ * groupVolume(group), loop, position);
  // Stored without the master and group factors, since applyVolumes multiplies those in again.
  if (id) voices_[id] = {clamp01(v), group};
  return id;
}

int AudioSystem::playOneShot(const AudioClipPtr& clip, float v, std::optional<Vec3> position, SoundGroup group) {
  return play(clip, v, group, false, position);
}

// Voices run on real time: a paused game does not freeze a sound halfway.
void AudioSystem::poll() {
  // Advancing comes first, so a recorder voice that ends in this step leaves the map in the same
  // poll.
  backend_->advance(Engine::current().unscaledDeltaTime());
  std::erase_if(voices_, [this](const auto& v) { return !backend_->isPlaying(v.first); });
}

// True the first time a key is seen, so callers log once per key. Without an engine there is no
// set to remember keys in, and the answer is true each time.
bool AudioSystem::warnOnce(const std::string& key) {
  if (!Engine::exists()) return true;
  return Engine::current().system<AudioSystem>().warned_.insert(key).second;
}

// ---------------------------------------------------------------- source

bool AudioSource::usable(const AudioClipPtr& c, const char* what) {
  if (!c) {
    // The instance id gives each source its own warning and the prefix keeps the two reasons
    // apart. Only the log line is limited; the refusal itself happens on every call.
    if (AudioSystem::warnOnce("noclip:" + std::to_string(instanceId())))
      logWarning("Audio source on ", gameObject().name(), " has no clip to ", what);
    return false;
  }
  if (!isActiveAndEnabled()) {
    if (AudioSystem::warnOnce("disabled:" + std::to_string(instanceId())))
      logWarning("Audio source on ", gameObject().name(), " is disabled and cannot ", what);
    return false;
  }
  return true;
}

std::optional<Vec3> AudioSource::where() const {
  if (spatialBlend <= 0) return std::nullopt;
  return transform().position();
}

void AudioSource::play() {
  if (!usable(clip, "play")) return;
  AudioSystem& audio = gameObject().engine().system<AudioSystem>();
  // A source has one main voice, so playing again restarts the sound instead of overlapping it.
  if (voice_) audio.backend().stop(voice_);
  // A muted source still starts a voice, at volume 0, so isPlaying answers as it would for an
  // audible one.
  voice_ = audio.play(clip, mute ? 0.0f : volume, group, loop, where());
}

void AudioSource::playOneShot(const AudioClipPtr& c, float volumeScale) {
  if (!usable(c, "play once")) return;
  AudioSystem& audio = gameObject().engine().system<AudioSystem>();
  // Ended one-shots are dropped whenever a new one starts, which keeps the list from growing over
  // the life of the source.
  std::erase_if(oneShots_, [&](int v) { return !audio.backend().isPlaying(v); });
  // A scale above 1 can lift a quiet source: 0.5 times 1.5 gives 0.75. The system clamps the
  // product to 1.
  const float v = mute ? 0.0f : clamp01(volume) * std::max(0.0f, volumeScale);
  if (int id = audio.playOneShot(c, v, where(), group)) oneShots_.push_back(id);
}

void AudioSource::stop() {
  // onDisable comes through here as well, so a missing engine or audio system is a quiet return.
  if (!Engine::exists()) return;
  AudioSystem* audio = gameObject().engine().findSystem<AudioSystem>();
  if (!audio) return;
  if (voice_) audio->backend().stop(voice_);
  for (int v : oneShots_) audio->backend().stop(v);
  voice_ = 0;
  oneShots_.clear();
}

// Reports the main voice only; one-shots still sounding do not count.
bool AudioSource::isPlaying() const {
  AudioSystem* audio = gameObject().engine().findSystem<AudioSystem>();
  return audio && voice_ && audio->backend().isPlaying(voice_);
}

void AudioSource::playClipAtPoint(const AudioClipPtr& clip, const Vec3& position, float volume) {
  if (!clip) {
    if (AudioSystem::warnOnce("noclip:at-point")) logWarning("A sound at a point was asked for with no clip");
    return;
  }
  // The id is dropped and no source owns the sound, so disabling a source does not cut it off.
  Engine::current().system<AudioSystem>().playOneShot(clip, volume, position);
}

void AudioSource::onEnable() {
  // Testing the clip here keeps a source deliberately left empty from logging the missing-clip
  // warning when enabled.
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

}  // namespace engine
