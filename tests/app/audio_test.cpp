// Sound through SDL, written by SDL's file-output driver so the test can listen to it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "app/client.hpp"
#include "engine/audio/audio.hpp"
#include "engine/render/sdl_audio.hpp"
#include "engine/render/window.hpp"
#include "tests/app/xvfb.hpp"
#include "tests/support/test_world.hpp"

namespace {

// Reads the file as raw 32-bit floats and returns the largest magnitude, negative peaks included.
// A missing or empty file gives 0, so a test that expects sound fails on it. A cut-off last sample
// is ignored.
float loudest(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  float peak = 0;
  for (size_t i = 0; i + sizeof(float) <= bytes.size(); i += sizeof(float)) {
    float v = 0;
    std::memcpy(&v, bytes.data() + i, sizeof v);
    peak = std::max(peak, std::fabs(v));
  }
  return peak;
}

// SDL's file-output driver for the sound of one test, and a window whose client plays through it.
struct DiskSound {
  // SDL reads these variables when its audio starts, so a DiskSound must exist before the client
  // opens its window. The members are already built here, which makes output usable.
  DiskSound() {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  }
  // The environment belongs to the whole process; left set, it would send later tests' sound to
  // this file.
  ~DiskSound() {
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
  }
  bool open(app::Client& client, std::string& error) {
    // The X server comes first because the window needs a display; if it fails, no window is tried
    // and error holds the reason.
    return test::Xvfb::ensure(error) && client.openWindow(engine::WindowConfig{}, error);
  }
  // Must stay above output, whose initialiser asks it for the path.
  test::TempDir dir;
  std::filesystem::path output = dir.path() / "sound.raw";
};

TEST(SdlAudio, AClipWithoutAFileIsHeardAndLastsItsLength) {
  std::string error;
  DiskSound sound;
  const auto& output = sound.output;
  {
    // The inner scope destroys the client and the world before the file is read, so playback has
    // ended by then.
    test::TestWorld world;
    world.engine().addScene("Quiet", {});
    app::Client client(world.engine());
    ASSERT_TRUE(sound.open(client, error)) << error;
    auto& audio = world.engine().system<engine::AudioSystem>();
    ASSERT_EQ(audio.recorder(), nullptr) << "the SDL backend replaced the recorder";
    world.engine().loadScene("Quiet");
    client.frame(1.0 / 60);

    const int voice = audio.playOneShot(engine::AudioClip::silent("click", 0.25f), 1.0f, std::nullopt);
    ASSERT_GT(voice, 0);
    EXPECT_TRUE(audio.backend().isPlaying(voice));
    // Ten frames advance about 0.17 s, still short of the clip's 0.25 s.
    for (int i = 0; i < 10; ++i) client.frame(1.0 / 60);
    EXPECT_TRUE(audio.backend().isPlaying(voice)) << "still inside its quarter second";
    // Give the device's thread real time to write what it mixed.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Now twenty frames make about 0.33 s, and the sleep alone took 0.3 s, so the clip is over by
    // either clock.
    for (int i = 0; i < 10; ++i) client.frame(1.0 / 60);
    EXPECT_FALSE(audio.backend().isPlaying(voice));
  }
  EXPECT_GT(loudest(output), 0.1f) << "the click (its shipped file) reached the device";
}

TEST(SdlAudio, SynthesisedSoundsDifferByNameAndStayShortForEffects) {
  const auto click = engine::SdlAudioBackend::synthesise(*engine::AudioClip::silent("click", 0.1f), 44100);
  const auto boom = engine::SdlAudioBackend::synthesise(*engine::AudioClip::silent("explosion", 3.0f), 44100);
  const auto shortBoom = engine::SdlAudioBackend::synthesise(*engine::AudioClip::silent("explosion", 0.5f), 44100);
  EXPECT_NEAR(static_cast<double>(click.size()), 4410, 2);
  // Half a second was asked for, but 0.35 * 44100 = 15435 samples are expected. The tolerance of 2
  // leaves room for rounding.
  EXPECT_NEAR(static_cast<double>(shortBoom.size()), 0.35 * 44100, 2) << "effects are cut short";
  EXPECT_NEAR(static_cast<double>(boom.size()), 2 * 44100, 2) << "long clips loop a two-second figure";
  // Both are longer than 2000 samples, so comparing equal stretches shows a difference in sound
  // and not merely in length.
  EXPECT_NE(std::vector<int16_t>(click.begin(), click.begin() + 2000),
            std::vector<int16_t>(shortBoom.begin(), shortBoom.begin() + 2000));
}

// Many loud sounds at once are held under full scale by the limiter rather than clipped.
TEST(SdlAudio, ManyLoudSoundsAtOnceStayUnderFullScale) {
  std::string error;
  DiskSound sound;
  {
    test::TestWorld world;
    world.engine().addScene("Loud", {});
    app::Client client(world.engine());
    ASSERT_TRUE(sound.open(client, error)) << error;
    world.engine().loadScene("Loud");
    client.frame(1.0 / 60);
    auto& audio = world.engine().system<engine::AudioSystem>();
    for (int i = 0; i < 12; ++i) audio.playOneShot(engine::AudioClip::silent("explosion", 1.0f), 1.0f, std::nullopt);
    // The device mixes on its own thread in real time; without the wait the file could end before
    // the sounds are in it.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    client.frame(1.0 / 60);
  }
  const float peak = loudest(sound.output);
  // Without this lower bound, silence would pass the limit below.
  EXPECT_GT(peak, 0.5f) << "the explosions were heard";
  EXPECT_LE(peak, 0.951f) << "and kept under full scale";
}

}  // namespace
