/*
 * Plays clips by mixing them as stereo floats in a callback that SDL runs on its own thread.
 * Starting a sound picks its samples (the clip's own, a shipped file's or a synthesised tone),
 * brings them to the device's rate and adds a voice to a shared list. The callback sums the voices
 * and limits the result, while the game's clock separately decides when a voice stops counting as
 * playing. The device lock guards the voice list between the two threads.
 */
#include "engine/render/sdl_audio.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace engine {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    // SDL is shut down entirely only when no other subsystem, such as video, is still in use.
    if (SDL_WasInit(0) == 0) SDL_Quit();
    return nullptr;
  }
  std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioBackend::callback;
  want.userdata = b.get();
  // Only the frequency may differ from the request; SDL converts format and channel count itself,
  // so the callback can rely on stereo floats.
  b->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (b->device_ == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(0) == 0) SDL_Quit();
    return nullptr;
  }
  // The device opens paused, so the real rate is stored before the callback first runs.
  b->rate_ = have.freq;
  SDL_PauseAudioDevice(b->device_, 0);
  return b;
}

SdlAudioBackend::~SdlAudioBackend() {
  if (device_) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

std::vector<int16_t> SdlAudioBackend::synthesise(const AudioClip& clip, int rate) {
  // Each name gets its own pitch, so different sounds can be told apart by ear. Short plucks for
  // effects; a soft repeating figure for loops (music, engines).
  const size_t h = std::hash<std::string>{}(clip.name);
  // Picks one of 24 semitone steps above 220 Hz: a remainder of 12 gives 440 Hz, and 23 gives
  // about 831 Hz.
  const float base = 220.0f * std::pow(2.0f, static_cast<float>(h % 24) / 12.0f);
  const bool longClip = clip.length > 1.0f;
  const float seconds = longClip ? std::min(clip.length, 2.0f) : clamp(clip.length, 0.08f, 0.35f);
  const int frames = std::max(1, static_cast<int>(seconds * static_cast<float>(rate)));
  std::vector<int16_t> out(static_cast<size_t>(frames));
  const float notes[3] = {1.0f, 1.25f, 1.5f};
  for (int i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    float v = 0;
    if (longClip) {
      // Three equal notes fill the sound. Over 2 seconds each lasts about 0.67, so t = 1.0 falls
      // in note 1 with ratio 1.25; the modulo keeps rounding at the end inside the array.
      const int note = static_cast<int>(t / (seconds / 3)) % 3;
      const float local = std::fmod(t, seconds / 3);
      v = 0.18f * std::sin(2 * kPi * base * 0.5f * notes[note] * t) * std::exp(-local * 3.0f);
    } else {
      // A 5 ms ramp from silence avoids a click at the start.
      const float attack = std::min(1.0f, t / 0.005f);
      v = 0.5f * attack * std::exp(-t * 12.0f) *
          (std::sin(2 * kPi * base * t) + 0.3f * std::sin(2 * kPi * base * 2.01f * t));
    }
    out[static_cast<size_t>(i)] = static_cast<int16_t>(clamp(v, -1.0f, 1.0f) * 32000.0f);
  }
  return out;
}

std::shared_ptr<const std::vector<int16_t>> SdlAudioBackend::resampled(
    const std::shared_ptr<const std::vector<int16_t>>& samples, int channels, int rate) {
  if (rate == rate_) return samples;
  // The key is a bare address, which a later clip may reuse once the first is freed; the weak
  // pointer check below accepts an entry only if it was made from these very samples.
  auto& cached = resampled_[samples.get()];
  if (cached.source.lock() == samples && cached.samples) return cached.samples;
  // SDL's audio stream does the rate conversion with its band-limited resampler, once per clip.
  SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                                               static_cast<Uint8>(channels), rate_);
  // The flush pushes out the resampler's held-back tail, so the available byte count covers the
  // whole clip. A failed conversion stays uncached and is tried again on the next play.
  auto out = std::make_shared<std::vector<int16_t>>();
  if (stream && SDL_AudioStreamPut(stream, samples->data(), static_cast<int>(samples->size() * sizeof(int16_t))) == 0 &&
      SDL_AudioStreamFlush(stream) == 0) {
    out->resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(int16_t));
    const int got = SDL_AudioStreamGet(stream, out->data(), static_cast<int>(out->size() * sizeof(int16_t)));
    out->resize(got > 0 ? static_cast<size_t>(got) / sizeof(int16_t) : 0);
  }
  if (stream) SDL_FreeAudioStream(stream);
  if (out->empty()) return samples;  // played at the wrong pitch rather than not at all
  cached = {samples, out};
  return out;
}

std::shared_ptr<const std::vector<int16_t>> SdlAudioBackend::samplesFor(const AudioClip& clip, int& channels,
                                                                        int& rate) {
  // A clip made in code is heard as the sound file content ships under its name, else a beep.
  const AudioClip* source = &clip;
  AudioClipPtr shipped;
  if (!clip.samples || clip.samples->empty())
    if ((shipped = AudioClip::shippedSound(clip.name))) source = shipped.get();
  if (source->samples && !source->samples->empty() && source->channels > 0 && source->sampleRate > 0) {
    channels = source->channels;
    rate = rate_;
    return resampled(source->samples, source->channels, source->sampleRate);
  }
  channels = 1;
  rate = rate_;
  auto& cached = synthesised_[clip.name];
  if (!cached) cached = std::make_shared<const std::vector<int16_t>>(synthesise(clip, rate_));
  return cached;
}

// Sets the voice's two gains once, when play starts it; later listener moves do not change them.
// At 25 units the gain is half. The square roots keep left² + right² equal to gain², so loudness
// holds as the side changes: straight ahead gives about 0.707 of the gain to each ear, fully right
// gives 0 and 1.
void SdlAudioBackend::pan(Voice& v, const Vec3& position) const {
  // Quieter with distance, and to the side it comes from.
  const Vec3 local = glm::inverse(listenerRotation_) * (position - listener_);
  const float d = magnitude(local);
  const float gain = 1.0f / (1.0f + d / 25.0f);
  const float side = d > 1e-3f ? clamp(local.x / d, -1.0f, 1.0f) : 0.0f;
  v.left = gain * std::sqrt(0.5f * (1 - side));
  v.right = gain * std::sqrt(0.5f * (1 + side));
}

// Returns the new voice's id, counted up from 1, or 0 for a null clip. Samples are prepared before
// the lock is taken, so slow conversion does not hold up the mixing thread.
int SdlAudioBackend::play(const AudioClipPtr& clip, float volume, bool loop, std::optional<Vec3> position) {
  if (!clip) return 0;
  Voice v;
  int rate = rate_;
  v.samples = samplesFor(*clip, v.channels, rate);
  v.step = static_cast<double>(rate) / rate_;
  v.volume = volume;
  v.loop = loop;
  const float sampleSeconds = static_cast<float>(v.samples->size() / static_cast<size_t>(v.channels)) / rate;
  // A clip without a stated length counts as playing for as long as its samples last.
  v.secondsLeft = clip->length > 0 ? clip->length : sampleSeconds;
  v.left = v.right = std::sqrt(0.5f);
  if (position) pan(v, *position);
  SDL_LockAudioDevice(device_);
  v.id = next_++;
  voices_.push_back(v);
  SDL_UnlockAudioDevice(device_);
  return v.id;
}

void SdlAudioBackend::stop(int voice) {
  SDL_LockAudioDevice(device_);
  std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
  SDL_UnlockAudioDevice(device_);
}

bool SdlAudioBackend::isPlaying(int voice) const {
  SDL_LockAudioDevice(device_);
  bool found = false;
  for (const Voice& v : voices_) found = found || v.id == voice;
  SDL_UnlockAudioDevice(device_);
  return found;
}

size_t SdlAudioBackend::voiceCount() const {
  SDL_LockAudioDevice(device_);
  const size_t n = voices_.size();
  SDL_UnlockAudioDevice(device_);
  return n;
}

void SdlAudioBackend::setVolume(int voice, float volume) {
  SDL_LockAudioDevice(device_);
  for (Voice& v : voices_)
    if (v.id == voice) v.volume = volume;
  SDL_UnlockAudioDevice(device_);
}

// Retires voices by the game's time rather than by what has been heard; loops stay until stopped.
void SdlAudioBackend::advance(float seconds) {
  SDL_LockAudioDevice(device_);
  for (Voice& v : voices_)
    if (!v.loop) v.secondsLeft -= seconds;
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.secondsLeft <= 0; });
  SDL_UnlockAudioDevice(device_);
}

void SdlAudioBackend::setListener(const Vec3& position, const Quat& rotation) {
  SDL_LockAudioDevice(device_);
  listener_ = position;
  listenerRotation_ = rotation;
  SDL_UnlockAudioDevice(device_);
}

// SDL holds the device lock during this call, so mixing takes none. The buffer is zeroed first
// because voices are added onto it; 8192 bytes make 1024 stereo frames.
void SdlAudioBackend::callback(void* self, unsigned char* stream, int bytes) {
  std::memset(stream, 0, static_cast<size_t>(bytes));
  static_cast<SdlAudioBackend*>(self)->mix(reinterpret_cast<float*>(stream),
                                           bytes / static_cast<int>(2 * sizeof(float)));
}

void SdlAudioBackend::mix(float* out, int frames) {
  for (Voice& v : voices_) {
    const auto& s = *v.samples;
    const size_t length = s.size() / static_cast<size_t>(v.channels);
    if (length == 0) continue;
    for (int i = 0; i < frames; ++i) {
      if (v.cursor >= static_cast<double>(length)) {
        if (!v.loop) break;  // the sound is over; the voice still counts until its clip's length
        // Wrapping with the remainder keeps the cursor's fraction, so a loop does not drift.
        v.cursor = std::fmod(v.cursor, static_cast<double>(length));
      }
      const size_t at = static_cast<size_t>(v.cursor) * static_cast<size_t>(v.channels);
      const float l = s[at] / 32768.0f;
      const float r = v.channels > 1 ? s[at + 1] / 32768.0f : l;
      // The factor 1.41 undoes the centre gain of 0.707, so an unpositioned sound plays at about
      // its own level.
      out[2 * i] += l * v.volume * v.left * 1.41f;
      out[2 * i + 1] += r * v.volume * v.right * 1.41f;
      v.cursor += v.step;
    }
  }
  // A limiter instead of clipping: when the mix would pass full scale the gain drops at once to
  // keep it under, then recovers over about a fifth of a second, so many voices at once get
  // quieter rather than crackle.
  const float ceiling = 0.95f;
  const float release = 1.0f / (0.2f * static_cast<float>(rate_));
  for (int i = 0; i < frames; ++i) {
    const float peak = std::max(std::fabs(out[2 * i]), std::fabs(out[2 * i + 1]));
    // Both channels share one gain, which preserves the balance. A peak of 1.9 at full gain drops
    // it to 0.5, landing on 0.95.
    if (peak * limiterGain_ > ceiling) limiterGain_ = ceiling / peak;
    out[2 * i] = clamp(out[2 * i] * limiterGain_, -1.0f, 1.0f);
    out[2 * i + 1] = clamp(out[2 * i + 1] * limiterGain_, -1.0f, 1.0f);
    // The tiny constant lets the gain actually reach 1, which the proportional step alone would
    // only approach.
    limiterGain_ = std::min(1.0f, limiterGain_ + release * (1.0f - limiterGain_) + 1e-6f);
  }
}

}  // namespace engine
