// The slide show before a level and the typed briefing board.
#include "content/build_list.hpp"
#include "content/frontend_scenes.hpp"
#include "engine/audio/audio.hpp"
#include "engine/ui/image.hpp"
#include "frontend/mission_story.hpp"
#include "frontend/text_typing.hpp"
#include "tests/frontend/frontend_fixture.hpp"

namespace frontend_test {
namespace {

using game::MissionStory;
using game::TextTyping;

// Captions are timed by clip length and clips are told apart by name, so silence is enough.
engine::AudioClipPtr clipOf(const std::string& name, float seconds) {
  return engine::AudioClip::silent(name, seconds);
}

// Builds a story whose slides and clip lengths are given as numbers, then watches it through
// captionShown() and ended(). Both pointers are set by openStory(), which has to run before either
// helper.
class StoryTest : public FrontendTest {
 protected:
  // slides[i] = the clip lengths of slide i.
  void openStory(const std::vector<std::vector<float>>& slides) {
    open("Story", [&, this](engine::Scene& s) {
      camera = make(s, "Main Camera");
      camera->setActive(false);
      engine::GameObject* root = make(s, "Story");
      root->addComponent<engine::AudioSource>();
      story = root->addComponent<MissionStory>();
      story->MainCamera = camera;
      // The component keeps one clip list and one caption list per slide as separate members; the
      // arrays let the loop reach them by index. There are four of each, so a fifth slide would
      // index past the end.
      MissionStory::ClipList* clips[] = {&story->audioClip1, &story->audioClip2, &story->audioClip3,
                                         &story->audioClip4};
      MissionStory::ObjectList* texts[] = {&story->text1, &story->text2, &story->text3, &story->text4};
      for (size_t i = 0; i < slides.size(); ++i) {
        engine::GameObject* picture = make(s, "Slide" + std::to_string(i + 1), root);
        story->Images.push_back(picture);
        for (size_t j = 0; j < slides[i].size(); ++j) {
          clips[i]->push_back(clipOf("voice" + std::to_string(i) + std::to_string(j), slides[i][j]));
          engine::GameObject* caption = make(s, "Caption" + std::to_string(j + 1), picture);
          caption->setActive(false);
          texts[i]->push_back(caption);
        }
      }
    });
  }
  // Which caption of the current slide is up, or -1.
  int captionShown(int slide) const {
    const MissionStory::ObjectList* texts[] = {&story->text1, &story->text2, &story->text3, &story->text4};
    int shown = -1;
    for (size_t j = 0; j < texts[slide]->size(); ++j)
      if ((*texts[slide])[j]->activeSelf()) {
        EXPECT_EQ(shown, -1) << "two captions up at once";
        shown = static_cast<int>(j);
      }
    return shown;
  }
  // Converts to frames of 1/60 s. The 0.5 rounds to the nearest frame, since a product that lands
  // just under a whole number would lose a frame in the cast: 0.9 s gives 54.
  void stepSeconds(double s) { world->step(static_cast<int>(s * 60 + 0.5)); }
  // The end is three things at once: the static flag is set, the camera is on and the story object
  // is off.
  bool ended() const { return MissionStory::GameStarted && camera->activeSelf() && !story->gameObject().activeSelf(); }

  engine::GameObject* camera = nullptr;
  MissionStory* story = nullptr;
};

TEST_F(StoryTest, EachCaptionShowsForItsClipAndTheStoryEndsAfterTheLast) {
  openStory({{1.0f, 2.0f, 0.5f}});
  EXPECT_FALSE(MissionStory::GameStarted);
  EXPECT_EQ(captionShown(0), 0);
  EXPECT_EQ(story->audioSource->clip->name, "voice00");
  // The times sample both sides of each change. With clips of 1, 2 and 0.5 s the captions change
  // at 1.0 and 3.0 s and the story ends at 3.5 s, while the checks fall at 0.9, 1.1, 2.9, 3.1 and
  // 3.7 s.
  stepSeconds(0.9);
  EXPECT_EQ(captionShown(0), 0);
  stepSeconds(0.2);
  EXPECT_EQ(captionShown(0), 1);
  EXPECT_EQ(story->audioSource->clip->name, "voice01");
  stepSeconds(1.8);
  EXPECT_EQ(captionShown(0), 1);
  stepSeconds(0.2);
  EXPECT_EQ(captionShown(0), 2);
  EXPECT_FALSE(ended());
  stepSeconds(0.6);
  EXPECT_TRUE(ended());
  EXPECT_TRUE(log().contains("Complete"));
}

TEST_F(StoryTest, SlidesFollowOneAnother) {
  openStory({{0.5f}, {0.5f, 0.5f}});
  EXPECT_TRUE(story->Images[0]->activeSelf());
  EXPECT_FALSE(story->Images[1]->activeSelf());
  stepSeconds(0.6);
  EXPECT_EQ(story->imageCount, 1);
  EXPECT_FALSE(story->Images[0]->activeSelf());
  EXPECT_TRUE(story->Images[1]->activeSelf());
  EXPECT_EQ(captionShown(1), 0);
  stepSeconds(1.1);
  EXPECT_TRUE(ended());
}

TEST_F(StoryTest, SkipDuringTheSecondSlideEndsTheStoryAtOnce) {
  // The half second passes the first clip of 0.3 s and stops inside the second slide. The third
  // slide is there to show that skipping does not merely move on to it.
  openStory({{0.3f}, {5.0f}, {5.0f}});
  stepSeconds(0.5);
  ASSERT_EQ(story->imageCount, 1);
  story->SkipBtn();
  EXPECT_TRUE(ended());
  step(10);
  EXPECT_TRUE(ended());
}

TEST_F(StoryTest, ALastSlideWithoutClipsEndsTheStoryAtOnce) {
  // The inner braces make one slide with an empty clip list, unlike the {} of the next test, which
  // has no slides at all.
  openStory({{}});
  EXPECT_TRUE(ended());
}

TEST_F(StoryTest, AStoryWithoutPicturesEndsAtOnceAndSaysSo) {
  openStory({});
  EXPECT_TRUE(ended());
  EXPECT_TRUE(log().contains(engine::LogLevel::Error, "no pictures"));
}

TEST_F(StoryTest, MissingCaptionsAreReportedNotFollowed) {
  openStory({{0.2f}});
  // The list now has two clips for one caption. Setting nextSound and audioCount makes the next
  // frame take up index 1, which the message counts from 1 as clip 2.
  story->audioClip1.push_back(clipOf("extra", 0.2f));
  story->nextSound = true;
  story->audioCount = 1;
  step();
  EXPECT_TRUE(log().contains(engine::LogLevel::Error, "no caption for clip 2"));
}

// ---------------------------------------------------------------- briefing board

class BriefingTest : public FrontendTest {
 protected:
  void openBoard(const std::string& sceneName, const std::string& ownText = "") {
    open(sceneName, [&, this](engine::Scene& s) {
      engine::GameObject* root = make(s, "Board");
      root->addComponent<engine::AudioSource>();
      typing = root->addComponent<TextTyping>();
      typing->StoryText = ownText;
      typing->clip = clipOf("click", 0.05f);
      typing->audioSource = root;
      typing->StoryBoard = makeText(s, "StoryBoard", root);
      typing->StoryBoard->text = "";
    });
  }
  // Steps frames until the board has `n` characters or time runs out; returns the seconds taken.
  double secondsUntilLength(size_t n) {
    // Measured on the engine's clock. The wait gives up after 30 s, so a result near 30 means the
    // length was not reached.
    const double start = engine().time();
    world->stepUntil([&] { return typing->StoryBoard->text.size() >= n; }, 30.0);
    return engine().time() - start;
  }
  TextTyping* typing = nullptr;
};

TEST_F(BriefingTest, SceneSixteenTypesItsFourLineBriefingAtTenCharactersASecond) {
  const std::string expected = TextTyping::briefingFor(16);
  ASSERT_EQ(std::count(expected.begin(), expected.end(), '\n'), 3);
  openBoard("Story16", "not this");
  EXPECT_EQ(typing->StoryText, expected);
  // One character takes 0.1 s, so ten take 1.0 s and the rest (size - 10) * 0.1 s.
  EXPECT_NEAR(secondsUntilLength(10), 1.0, 0.05);
  EXPECT_EQ(typing->StoryBoard->text, expected.substr(0, 10));
  EXPECT_NEAR(secondsUntilLength(expected.size()), (expected.size() - 10) * 0.1, 0.1);
  EXPECT_EQ(typing->StoryBoard->text, expected) << "line breaks are typed like any character";
  // Against its name, this flag turns true once the typing is over; when the last character
  // appears it is still false.
  EXPECT_FALSE(typing->isMissionTyping);

  world->stepUntil([&] { return typing->isMissionTyping; }, 1.0);
  const double finished = engine().time();
  world->stepUntil([&] { return !typing->gameObject().activeSelf(); }, 3.0);
  EXPECT_NEAR(engine().time() - finished, 1.0, 0.05) << "the board goes a second after the last step";
}

TEST_F(BriefingTest, ABriefingTextPerSceneNumber) {
  const std::pair<int, const char*> cases[] = {
      {1, "Cop: Where is MR. RB \nPrisoner: He is in the city club, catch him if u can."},
      {2, "Cop: Mr. RB finally you are busted."},
      {9, "Mr. RB's brother is arrested"},
      {17, "Explosives smuggling accused person is arrested"},
      {3, nullptr},
      {0, nullptr},
  };
  for (auto [number, text] : cases) {
    if (text) EXPECT_STREQ(TextTyping::briefingFor(number), text) << number;
    else EXPECT_EQ(TextTyping::briefingFor(number), nullptr) << number;
  }
  EXPECT_TRUE(std::string(TextTyping::briefingFor(6)).starts_with("Cop: Your brother is involved"));
}

TEST_F(BriefingTest, OtherScenesTypeTheirOwnText) {
  // "Story3" carries a number, but there is no briefing for 3, so the board falls back on its own
  // text.
  openBoard("Story3", "Go!");
  EXPECT_NEAR(secondsUntilLength(3), 0.3, 0.05);
  EXPECT_EQ(typing->StoryBoard->text, "Go!");
}

TEST_F(BriefingTest, AnEmptyTextFinishesAtOnceAndTheBoardHidesASecondLater) {
  openBoard("Story3", "");
  world->stepUntil([&] { return typing->isMissionTyping; }, 1.0);
  // Even an empty text takes one 0.1 s step before it counts as finished; the board then hides 1 s
  // later, at 1.1 s.
  EXPECT_NEAR(engine().time(), 0.1, 0.05);
  EXPECT_TRUE(typing->gameObject().activeSelf());
  world->stepUntil([&] { return !typing->gameObject().activeSelf(); }, 3.0);
  EXPECT_NEAR(engine().time(), 1.1, 0.05);
}

TEST_F(BriefingTest, ASceneNameWithoutANumberTypesNothing) {
  openBoard("Gameplay", "Hello");
  // A second would be enough to type all five characters at 0.1 s each.
  step(60);
  EXPECT_EQ(typing->StoryBoard->text, "");
  EXPECT_TRUE(typing->gameObject().activeSelf()) << "the board stays as the scene has it";
  EXPECT_TRUE(log().contains(engine::LogLevel::Error, "Gameplay"));
}

TEST_F(BriefingTest, SkipPutsTheWholeTextOnTheBoardAndHidesTheTypewriterAtOnce) {
  openBoard("Story6");
  // Twelve characters take about 1.2 s, so Skip() arrives in the middle of the text. The lower
  // bound catches a board that was filled at once.
  ASSERT_GT(secondsUntilLength(12), 0.5);
  typing->Skip();
  EXPECT_FALSE(typing->gameObject().activeSelf());
  EXPECT_EQ(typing->StoryBoard->text, TextTyping::briefingFor(6)) << "the rest of the text at once, nothing twice";
}

// ---------------------------------------------------------------- the briefing scenes as built

// Each briefing of the build list, played through as a player leaves it running: every slide
// is a picture with its captions, and the whole briefing ends up on the board and stays there.
TEST_F(FrontendTest, EveryBriefingShowsItsPicturesThenItsWholeTextOnTheBoard) {
  content::registerBuildList(engine());
  for (int level : content::briefingLevels()) {
    const std::string scene = content::briefingSceneName(level);
    SCOPED_TRACE(scene);
    engine().loadScene(scene);
    // Loading takes effect while frames run, so the active scene is checked before anything is
    // looked up in it; otherwise the objects found could belong to the previous briefing.
    step(2);
    ASSERT_EQ(engine().activeScene().name(), scene);
    auto* story = engine::findObjectOfType<MissionStory>();
    ASSERT_NE(story, nullptr);
    ASSERT_FALSE(story->Images.empty());
    const MissionStory::ObjectList* captions[] = {&story->text1, &story->text2, &story->text3, &story->text4};
    for (size_t i = 0; i < story->Images.size(); ++i) {
      auto* picture = story->Images[i]->getComponent<engine::Image>();
      ASSERT_NE(picture, nullptr);
      EXPECT_NE(picture->sprite, nullptr) << "slide " << i + 1 << " has no picture";
      ASSERT_FALSE(captions[i]->empty()) << "slide " << i + 1 << " says nothing";
      for (const auto& caption : *captions[i])
        EXPECT_FALSE(caption->getComponentInChildren<engine::Text>(true)->text.empty());
    }
    // The true argument also finds inactive objects, because the typewriter may still be hidden
    // while the slides run.
    auto* typing = engine::findObjectOfType<TextTyping>(true);
    ASSERT_NE(typing, nullptr);
    // The board's text is held separately because it has to outlive the typewriter on screen: the
    // wait below ends when the typewriter is hidden, and the text must still be visible then.
    engine::Text* board = typing->StoryBoard.get();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(world->stepUntil([&] { return MissionStory::GameStarted; }, 60.0)) << "the slides never end";
    const std::string whole = TextTyping::briefingFor(level);
    ASSERT_TRUE(world->stepUntil([&] { return !typing->gameObject().activeInHierarchy(); }, 60.0));
    step(60);
    EXPECT_EQ(board->text, whole);
    EXPECT_TRUE(board->isActiveAndEnabled()) << "the briefing stays on the board once typed";
    EXPECT_FALSE(log().contains(engine::LogLevel::Error, "story/")) << "a picture is missing";
  }
}

}  // namespace
}  // namespace frontend_test
