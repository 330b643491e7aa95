// The briefing rooms ("Story" + level): the story's slides (pictures made by
// tools/make_story_pictures.py) with their captions, then the briefing typed over the room.
#include <map>

#include "content/frontend_scenes.hpp"
#include "content/menu_pieces.hpp"
#include "engine/audio/audio.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/image/texture.hpp"
#include "frontend/mission_story.hpp"
#include "frontend/name_number.hpp"
#include "frontend/text_typing.hpp"

namespace content {

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vec3;
using namespace widgets;
using namespace menu_pieces;

const std::vector<int>& briefingLevels() {
  static const std::vector<int> levels = {1, 2, 6, 9, 16, 17};
  return levels;
}

std::string briefingSceneName(int level) { return std::string(kBriefingScenePrefix) + std::to_string(level); }

namespace {

// A slide: its picture (content/story/<picture>.png) and the captions read over it in turn.
struct Slide {
  const char* picture;
  std::vector<const char*> captions;
};
// A level's story: its slides, then the room the briefing is typed in.
struct Story {
  std::vector<Slide> slides;
  const char* room;
};

const Story& storyOf(int level) {
  static const std::map<int, Story> stories = {
      {1,
       {{{"city_night", {"The city never sleeps, and neither do its crooks.", "Mr. RB runs his rackets from the shadows."}},
         {"interrogation", {"A prisoner knows where he hides tonight."}}},
        "interrogation"}},
      {2,
       {{{"club", {"The city club is surrounded.", "Mr. RB has nowhere left to run."}}, {"arrest", {"Time to bring him in."}}},
        "arrest"}},
      {6,
       {{{"interrogation", {"Behind bars, Mr. RB starts to talk.", "His brother deals drugs in the city."}},
         {"sea_port", {"The trail leads to the sea port."}}},
        "interrogation"}},
      {9,
       {{{"sea_port", {"The raid on the sea port is over."}}, {"arrest", {"The drug ring is broken."}}}, "arrest"}},
      {16,
       {{{"city_night", {"Explosives are being smuggled into the city.", "Someone in the rackets knows who."}},
         {"tower", {"All eyes on the main city building."}}},
        "interrogation"}},
      {17,
       {{{"tower", {"The main city building is taken."}}, {"arrest", {"Dr. Jay's smuggling ring is finished."}}},
        "arrest"}},
  };
  static const Story none{{{"city_night", {"The city never sleeps, and neither do its crooks."}}}, "interrogation"};
  const auto it = stories.find(level);
  return it == stories.end() ? none : it->second;
}

// A full-screen picture of the story.
GameObject* picture(GameObject* parent, const std::string& name, const std::string& file) {
  engine::Image* img = image(parent, name, {0.5f, 0.5f}, {0, 0}, {0, 0}, Color::white());
  img->sprite = engine::Texture::loadSprite("story/" + file);
  engine::rectTransformOf(img->gameObject()).stretch();
  return &img->gameObject();
}

}  // namespace

void buildBriefing(Scene& scene) {
  const int level = game::numberAfter(scene.name(), kBriefingScenePrefix.size()).value_or(0);
  const Story& story = storyOf(level);

  // The room the briefing is typed in; its camera comes on when the slides end.
  GameObject* roomCamera = camera(scene, {0.08f, 0.08f, 0.12f, 1});
  roomCamera->setActive(false);
  GameObject* slideCamera = scene.createObject("Slide Camera");
  slideCamera->addComponent<engine::Camera>()->depth = -1;

  GameObject* storyCanvas = widgets::canvas(scene, "StoryCanvas");
  GameObject* storyObject = object(storyCanvas, "MissionStory");
  storyObject->addComponent<engine::AudioSource>();
  auto* show = storyObject->addComponent<game::MissionStory>();
  show->MainCamera = roomCamera;
  game::MissionStory::ClipList* clips[] = {&show->audioClip1, &show->audioClip2, &show->audioClip3,
                                           &show->audioClip4};
  game::MissionStory::ObjectList* texts[] = {&show->text1, &show->text2, &show->text3, &show->text4};
  for (size_t s = 0; s < story.slides.size() && s < 4; ++s) {
    const Slide& slide = story.slides[s];
    GameObject* slidePicture = picture(storyObject, "Slide" + std::to_string(s + 1), slide.picture);
    show->Images.push_back(slidePicture);
    // Captions read on a dark strip, long enough on screen to be read whole.
    GameObject* strip = box(slidePicture, "CaptionStrip", {0.5f, 0}, {0, 150}, {1100, 70}, {0, 0, 0, 0.6f});
    for (size_t c = 0; c < slide.captions.size(); ++c) {
      const std::string text = slide.captions[c];
      clips[s]->push_back(sound("story_voice_" + std::to_string(s + 1) + "_" + std::to_string(c + 1),
                                1.5f + 0.06f * static_cast<float>(text.size())));
      GameObject* caption =
          of(label(strip, "Caption" + std::to_string(c + 1), text, {0.5f, 0.5f}, {0, 0}, {1060, 60}, 30));
      caption->setActive(false);
      texts[s]->push_back(caption);
    }
  }
  bindClick(keyed(button(storyObject, "Skip", "SKIP", {1, 0}, {-40, 80}, {160, 60}), engine::KeyCode::Return), show,
            &game::MissionStory::SkipBtn);

  // The board lives under the room camera, so it wakes, and starts typing, when the slides end.
  // The typewriter (the typing and its SKIP) goes when the text is typed; the text stays on the
  // board, whole, over the room's picture, until the player goes back.
  GameObject* boardCanvas = widgets::canvas(scene, "BoardCanvas");
  boardCanvas->transform().setParent(&roomCamera->transform(), false);
  picture(boardCanvas, "Room", story.room);
  GameObject* board = box(boardCanvas, "BriefingBoard", {0.5f, 1}, {0, -30}, {1040, 260}, kPanel);
  engine::Text* text = label(board, "StoryBoard", "", {0.5f, 0.5f}, {0, 0}, {980, 220}, 28);
  text->alignment = engine::TextAnchor::UpperLeft;
  GameObject* typewriter = object(board, "Typewriter");
  typewriter->addComponent<engine::AudioSource>();
  auto* typing = typewriter->addComponent<game::TextTyping>();
  typing->clip = sound("typewriter_click", 0.05f);
  typing->audioSource = typewriter;
  typing->StoryText = "Level " + std::to_string(level) + ": drive safe, fly high.";
  typing->StoryBoard = text;
  bindClick(keyed(button(typewriter, "Skip", "SKIP", {1, 0}, {-20, 16}, {160, 50}), engine::KeyCode::Return), typing,
            &game::TextTyping::Skip);

  // The way back, over the slides and the board alike.
  GameObject* backCanvas = widgets::canvas(scene, "BackCanvas");
  keyed(button(backCanvas, "Back", "BACK TO LEVELS", {0, 0}, {40, 80}, {260, 60}), engine::KeyCode::Escape)
      ->getComponent<Button>()
      ->onClick.addListener([] { engine::SceneManager::loadScene(game::scenes::kLevelScreen); });
}

}  // namespace content
