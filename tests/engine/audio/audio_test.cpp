#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/audio.hpp"
#include "tests/support/test_world.hpp"

using namespace engine;

namespace {

// A 16-bit PCM WAVE file of `frames` frames of silence.
std::vector<uint8_t> wav(int channels, int rate, int frames) {
  std::vector<uint8_t> b;
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&](uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  const uint32_t dataSize = static_cast<uint32_t>(frames * channels * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  put32(36 + dataSize);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(16);
  put16(1);
  put16(static_cast<uint16_t>(channels));
  put32(static_cast<uint32_t>(rate));
  put32(static_cast<uint32_t>(rate * channels * 2));
  put16(static_cast<uint16_t>(channels * 2));
  put16(16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put32(dataSize);
  b.resize(b.size() + dataSize, 0);
  return b;
}

class AudioTest : public ::testing::Test {
 protected:
  test::TempDir content;
  test::TestWorld world{1, content.path()};
  RecorderBackend* recorder = nullptr;
  void SetUp() override {
    world.loadEmptyScene();
    recorder = world.engine().system<AudioSystem>().recorder();
    ASSERT_NE(recorder, nullptr);
  }
};

TEST_F(AudioTest, PlayIsRecordedWithItsClipAndEndsAfterItsLength) {
  auto* source = GameObject::create("Hud")->addComponent<AudioSource>();
  source->clip = AudioClip::silent("levelFailed", 0.5f);
  source->volume = 0.8f;
  source->play();
  ASSERT_EQ(recorder->played().size(), 1u);
  EXPECT_EQ(recorder->played()[0].clip, "levelFailed");
  EXPECT_FLOAT_EQ(recorder->played()[0].volume, 0.8f);
  EXPECT_FALSE(recorder->played()[0].position.has_value());  // a flat sound
  EXPECT_TRUE(source->isPlaying());
  world.step(20);  // 0.33 s
  EXPECT_TRUE(source->isPlaying());
  // Real time: the sound finishes even while the game is paused.
  world.engine().setTimeScale(0);
  world.step(12);
  EXPECT_FALSE(source->isPlaying());

  // A loop plays on until stopped; hiding the object stops it.
  source->loop = true;
  source->play();
  world.step(120);
  EXPECT_TRUE(source->isPlaying());
  source->gameObject().setActive(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(recorder->playingClips().empty());
}

TEST_F(AudioTest, OneShotsOverlapAndSoundsAtAPointKeepTheirPlace) {
  GameObject* car = GameObject::create("Car");
  car->transform().setPosition({5, 0, 2});
  auto* source = car->addComponent<AudioSource>();
  source->spatialBlend = 1;
  source->clip = AudioClip::silent("engine", 2.0f);
  source->play();
  source->playOneShot(AudioClip::silent("horn", 0.3f), 0.5f);
  source->playOneShot(AudioClip::silent("horn", 0.3f), 0.5f);
  EXPECT_EQ(recorder->count("horn"), 2);
  EXPECT_EQ(recorder->played()[1].position, (Vec3{5, 0, 2}));
  EXPECT_FLOAT_EQ(recorder->played()[1].volume, 0.5f);
  EXPECT_TRUE(source->isPlaying());  // one-shots do not replace the clip

  AudioSource::playClipAtPoint(AudioClip::silent("explosion", 1.0f), {1, 2, 3}, 0.7f);
  EXPECT_EQ(recorder->played().back().clip, "explosion");
  EXPECT_EQ(recorder->played().back().position, (Vec3{1, 2, 3}));
  EXPECT_EQ(recorder->playingClips().size(), 4u);
  source->stop();
  EXPECT_EQ(recorder->playingClips(), std::vector<std::string>{"explosion"});
}

// The master scales both groups; music and effects each have their own volume, and a change is
// heard on the voices already playing (the menu loop plays for minutes), not only on new ones.
TEST_F(AudioTest, MusicAndEffectsFollowTheirOwnVolumesUnderTheMaster) {
  AudioSystem& audio = world.engine().system<AudioSystem>();
  audio.setVolume(0.5f);
  audio.setGroupVolume(SoundGroup::Music, 0.4f);
  audio.setGroupVolume(SoundGroup::Effects, 0.8f);
  auto* music = GameObject::create("BackgroundMusic")->addComponent<AudioSource>();
  music->clip = AudioClip::silent("menu_music", 95.0f);
  music->loop = true;
  music->group = SoundGroup::Music;
  music->play();
  auto* hud = GameObject::create("Hud")->addComponent<AudioSource>();
  hud->volume = 0.5f;
  hud->clip = AudioClip::silent("click", 0.2f);
  hud->play();
  hud->playOneShot(AudioClip::silent("coin", 1.0f), 2.0f);  // a scale above 1 is held at full
  AudioSource::playClipAtPoint(AudioClip::silent("explosion", 1.0f), {1, 2, 3}, 1.0f);
  const auto& played = recorder->played();
  ASSERT_EQ(played.size(), 4u);
  EXPECT_FLOAT_EQ(played[0].volume, 0.5f * 0.4f);
  EXPECT_FLOAT_EQ(played[1].volume, 0.5f * 0.5f * 0.8f);
  EXPECT_FLOAT_EQ(played[2].volume, 0.5f * 0.8f);
  EXPECT_FLOAT_EQ(played[3].volume, 0.5f * 0.8f);

  // Turning the music up changes the loop at once and leaves the effects as they are.
  audio.setGroupVolume(SoundGroup::Music, 1.0f);
  EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(played[1].volume, 0.5f * 0.5f * 0.8f);
  // Out of range is held to 0..1; the master reaches both groups.
  audio.setGroupVolume(SoundGroup::Effects, 3.0f);
  audio.setVolume(-1.0f);
  EXPECT_FLOAT_EQ(audio.groupVolume(SoundGroup::Effects), 1.0f);
  EXPECT_FLOAT_EQ(played[0].volume, 0.0f);
  EXPECT_FLOAT_EQ(played[3].volume, 0.0f);

  // A voice that ended is no longer followed; one started later plays at the levels of now.
  world.step(90);  // 1.5 s: the effects are over, the loop plays on
  audio.setVolume(1.0f);
  EXPECT_FLOAT_EQ(played[0].volume, 1.0f);
  EXPECT_FLOAT_EQ(played[3].volume, 0.0f);
  hud->play();
  EXPECT_FLOAT_EQ(recorder->played().back().volume, 0.5f);
}

TEST_F(AudioTest, MissingClipsAndDisabledSourcesWarnOnceAndPlayNothing) {
  auto* source = GameObject::create("Hud")->addComponent<AudioSource>();
  for (int i = 0; i < 3; ++i) {
    source->clip = AudioClip::load("gamePlay");
    source->play();
  }
  EXPECT_EQ(source->clip, nullptr);
  source->clip = AudioClip::silent("click", 0.1f);
  source->setEnabled(false);
  source->play();
  source->play();
  EXPECT_TRUE(recorder->played().empty());
  EXPECT_EQ(world.log().count(LogLevel::Warning), 3);  // the name, the empty source, the disabled one
  EXPECT_EQ(world.log().count(LogLevel::Error), 0);
}

TEST_F(AudioTest, ClipsLoadByNameFromFilesOrFromCode) {
  std::filesystem::create_directories(content.path() / "Sounds");
  {
    const auto bytes = wav(2, 8000, 4000);  // half a second of stereo
    std::ofstream(content.path() / "Sounds/click.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  AudioClipPtr click = AudioClip::load("Sounds/click");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->name, "Sounds/click");
  EXPECT_FLOAT_EQ(click->length, 0.5f);
  EXPECT_EQ(click->channels, 2);
  EXPECT_EQ(click->samples->size(), 8000u);
  EXPECT_EQ(AudioClip::load("Sounds/click"), click);  // cached

  AudioClip::add(AudioClip::silent("levelComplete", 3.0f));
  ASSERT_NE(AudioClip::load("levelComplete"), nullptr);
  EXPECT_FLOAT_EQ(AudioClip::load("levelComplete")->length, 3.0f);

  // Damaged files are refused, not read past their end.
  auto bad = wav(1, 8000, 100);
  bad[40] = 0xff;  // data chunk claims more bytes than there are
  EXPECT_EQ(AudioClip::fromWav("bad", bad), nullptr);
  EXPECT_EQ(AudioClip::fromWav("tiny", {'R', 'I', 'F', 'F'}), nullptr);
  EXPECT_EQ(world.log().count(LogLevel::Error), 2);
  EXPECT_TRUE(world.log().contains("\"bad\": chunk runs past the end of the file"));
}

// The sound files content ships decode (Ogg Vorbis through stb_vorbis) into clips of their own
// length; a clip made in code finds the file of its name; broken bytes are refused with an error.
TEST(SoundFiles, ShippedClipsDecodeAndBrokenOnesAreRefused) {
  test::TestWorld world;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(world.engine().contentDir() / "sounds")) {
    if (entry.path().extension() != ".ogg") continue;
    ++files;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto clip = engine::AudioClip::fromFile(entry.path().stem().string(), bytes);
    ASSERT_NE(clip, nullptr) << entry.path();
    EXPECT_EQ(clip->sampleRate, 44100) << entry.path();
    EXPECT_GT(clip->length, 0.01f) << entry.path();
    EXPECT_EQ(clip->samples->size(), static_cast<size_t>(clip->length * 44100 + 0.5f) * clip->channels) << entry.path();
  }
  EXPECT_GE(files, 8);
  auto click = engine::AudioClip::shippedSound("click");
  ASSERT_NE(click, nullptr);
  EXPECT_NEAR(click->length, 0.06f, 0.005f);
  EXPECT_EQ(engine::AudioClip::shippedSound("no_such_sound"), nullptr);

  engine::LogCapture capture;
  std::vector<uint8_t> broken = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3};
  EXPECT_EQ(engine::AudioClip::fromFile("broken", broken), nullptr);
  EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "\"broken\" is not a readable Ogg Vorbis file"));
}

}  // namespace
