#pragma once
// A sound: a name, a length, and (when it came from a file) its samples for a real backend.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
  std::string name;
  float length = 0;  // seconds
  int channels = 0;
  int sampleRate = 0;
  // Interleaved 16-bit samples; empty for a silent clip made in code.
  std::shared_ptr<const std::vector<int16_t>> samples;

  // A clip with a length and no samples: headless content and tests play these.
  static std::shared_ptr<const AudioClip> silent(std::string name, float lengthSeconds);
  // Decodes a RIFF WAVE file of 8- or 16-bit PCM. Null (with an error line) for anything else.
  static std::shared_ptr<const AudioClip> fromWav(std::string name, const std::vector<uint8_t>& bytes);
  // Decodes an Ogg Vorbis file (stb_vorbis). Null (with an error line) for anything else.
  static std::shared_ptr<const AudioClip> fromOgg(std::string name, const std::vector<uint8_t>& bytes);
  // A sound file of either kind, told apart by its first bytes.
  static std::shared_ptr<const AudioClip> fromFile(std::string name, const std::vector<uint8_t>& bytes);
  // The sound file that content ships for a clip made in code: "sounds/<name>.ogg" (or .wav),
  // decoded once; null when there is none.
  static std::shared_ptr<const AudioClip> shippedSound(const std::string& name);
  // By name: a clip added in code (Resources::add) or "content/<name>.ogg" / ".wav". A missing
  // clip is one warning per name and a null result.
  static std::shared_ptr<const AudioClip> load(const std::string& name);
  // Makes a clip loadable by its name (content without sound files registers silent clips).
  static void add(std::shared_ptr<const AudioClip> clip);
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
