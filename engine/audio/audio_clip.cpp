/*
 * Turns the bytes of a sound file into a clip of interleaved 16-bit samples and finds clips by
 * name. Both decoders fill the same fields, and fromFile picks between them by the leading bytes.
 * load goes through the resources cache, whose loader, registered on the first call, ends in
 * fromFile; shippedSound keeps its own map of results instead. A file that cannot be decoded gives
 * an error line and a null clip.
 */
#include "engine/audio/audio_clip.hpp"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>


#include "engine/audio/audio.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"

// From stb_vorbis (Debian's libstb); its header defines one-letter macros, so only the one
// function used is declared.
extern "C" int stb_vorbis_decode_memory(const unsigned char* data, int length, int* channels, int* rate,
                                        short** output);

namespace engine {

namespace {
// The top byte is widened before its shift, because 255 << 24 does not fit a signed int. Building
// from bytes also makes the result independent of host byte order and alignment.
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Registered once per process: clips come from content files through the resources cache.
void registerWavLoader() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The cache holds clips as mutable objects; everything outside hands them out as const.
    Resources::registerLoader<AudioClip>([](const std::string& name) -> std::shared_ptr<AudioClip> {
      auto bytes = Resources::loadBytes(name, {".ogg", ".wav"});
      if (!bytes) return nullptr;
      return std::const_pointer_cast<AudioClip>(AudioClip::fromFile(name, *bytes));
    });
  });
}
}  // namespace

AudioClipPtr AudioClip::silent(std::string name, float lengthSeconds) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  // A negative length becomes 0. The samples pointer stays null here, so a reader must test it
  // before looking at the samples.
  c->length = std::max(0.0f, lengthSeconds);
  return c;
}

AudioClipPtr AudioClip::fromWav(std::string name, const std::vector<uint8_t>& b) {
  auto refuse = [&](const char* why) -> AudioClipPtr {
    logError("Audio clip \"", name, "\": ", why);
    return nullptr;
  };
  // The size test comes first, so the comparison at offset 8 stays inside the buffer.
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return refuse("not a WAVE file");
  int channels = 0, rate = 0, bits = 0, format = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  // Each round needs a whole 8-byte chunk header, which also keeps the subtraction below from
  // going under zero. Unknown chunks are stepped over, and a repeated chunk replaces the earlier
  // one.
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = le32(&b[at + 4]);
    const size_t body = at + 8;
    if (size > b.size() - body) return refuse("chunk runs past the end of the file");
    if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
      format = le16(&b[body]);
      channels = le16(&b[body + 2]);
      rate = static_cast<int>(le32(&b[body + 4]));
      bits = le16(&b[body + 14]);
    } else if (std::memcmp(&b[at], "data", 4) == 0) {
      data = &b[body];
      dataSize = size;
    }
    // A chunk of size 5 at offset 12 has its body at 20 and ends at 25, so the next header is read
    // at 26.
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  if (format != 1 || (bits != 8 && bits != 16)) return refuse("only 8- and 16-bit PCM is supported");
  if (channels < 1 || channels > 8 || rate <= 0) return refuse("bad channel count or sample rate");
  if (!data) return refuse("no sample data");
  auto samples = std::make_shared<std::vector<int16_t>>();
  if (bits == 16) {
    samples->resize(dataSize / 2);
    for (size_t i = 0; i < samples->size(); ++i) (*samples)[i] = static_cast<int16_t>(le16(data + i * 2));
  } else {
    samples->resize(dataSize);
    // 8-bit samples are unsigned around 128: 128 becomes 0, 0 becomes -32768 and 255 becomes
    // 32512.
    for (size_t i = 0; i < dataSize; ++i) (*samples)[i] = static_cast<int16_t>((int(data[i]) - 128) << 8);
  }
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->channels = channels;
  c->sampleRate = rate;
  // Length counts frames, not samples: 88200 samples in 2 channels at 44100 Hz are 44100 frames,
  // or 1 second.
  c->length = static_cast<float>(samples->size() / static_cast<size_t>(channels)) / static_cast<float>(rate);
  c->samples = std::move(samples);
  return c;
}

AudioClipPtr AudioClip::fromOgg(std::string name, const std::vector<uint8_t>& bytes) {
  int channels = 0, rate = 0;
  short* decoded = nullptr;
  // The decoder takes an int length, so larger input is turned into the same failure value instead
  // of being cut short.
  const int frames = bytes.size() > static_cast<size_t>(INT32_MAX)
                         ? -1
                         : stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &decoded);
  if (frames <= 0 || channels < 1 || channels > 8 || rate <= 0) {
    std::free(decoded);
    logError("Audio clip \"", name, "\" is not a readable Ogg Vorbis file");
    return nullptr;
  }
  // The frame count is per channel, so 1000 stereo frames copy 2000 samples. The decoder's buffer
  // was allocated with malloc and must be released with free after the copy.
  auto samples = std::make_shared<std::vector<int16_t>>(decoded, decoded + static_cast<size_t>(frames) * channels);
  std::free(decoded);
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->channels = channels;
  c->sampleRate = rate;
  c->length = static_cast<float>(frames) / static_cast<float>(rate);
  c->samples = std::move(samples);
  return c;
}

AudioClipPtr AudioClip::fromFile(std::string name, const std::vector<uint8_t>& bytes) {
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return fromOgg(std::move(name), bytes);
  return fromWav(std::move(name), bytes);
}

AudioClipPtr AudioClip::shippedSound(const std::string& name) {
  static std::mutex lock;
  static std::map<std::string, AudioClipPtr> decoded;  // null for names without a file
  // Held through the decoding, so two threads asking for one name decode it once. A null result is
  // remembered too, which keeps a broken file from being decoded and reported again.
  std::lock_guard<std::mutex> hold(lock);
  if (auto it = decoded.find(name); it != decoded.end()) return it->second;
  AudioClipPtr clip;
  if (!Resources::locate("sounds/" + name, {".ogg", ".wav"}).empty())
    if (auto bytes = Resources::loadBytes("sounds/" + name, {".ogg", ".wav"})) clip = fromFile(name, *bytes);
  return decoded[name] = clip;
}

void AudioClip::add(AudioClipPtr clip) {
  if (!clip) return;
  // Copied first, because the clip is moved away in the same call that needs its name.
  const std::string name = clip->name;
  Resources::add<AudioClip>(name, std::const_pointer_cast<AudioClip>(std::move(clip)));
}

AudioClipPtr AudioClip::load(const std::string& name) {
  registerWavLoader();
  // The cache is asked before the disk, since a clip added in code may have no file to locate. A
  // missing name is not stored, so adding it later still works.
  if (Resources::cached<AudioClip>(name)) return Resources::load<AudioClip>(name);
  if (Resources::locate(name, {".ogg", ".wav"}).empty()) {
    if (AudioSystem::warnOnce("clip:" + name)) logWarning("Audio clip \"", name, "\" not found");
    return nullptr;
  }
  return Resources::load<AudioClip>(name);
}

}  // namespace engine
