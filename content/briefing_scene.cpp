// The briefing rooms ("Story" + level): the story slides, then the typed briefing.
#include "content/frontend_scenes.hpp"
#include "content/menu_pieces.hpp"
#include "engine/audio/audio.hpp"
#include "engine/graphics/camera.hpp"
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

void buildBriefing(Scene& scene) {
  const int level = game::numberAfter(scene.name(), kBriefingScenePrefix.size()).value_or(0);

  // The room the briefing is typed in; its camera comes on when the slides end.
  GameObject* roomCamera = camera(scene, {0.08f, 0.08f, 0.12f, 1});
  roomCamera->setActive(false);
  GameObject* slideCamera = scene.createObject("Slide Camera");
  slideCamera->addComponent<engine::Camera>()->depth = -1;
  GameObject* desk = scene.createObject("Desk");
  desk->addComponent<engine::MeshRenderer>(engine::Primitive::Box, Vec3(3, 0.8f, 1.5f),
                                           Color{0.4f, 0.28f, 0.18f, 1});

  GameObject* storyCanvas = widgets::canvas(scene, "StoryCanvas");
  GameObject* storyObject = object(storyCanvas, "MissionStory");
  storyObject->addComponent<engine::AudioSource>();
  auto* story = storyObject->addComponent<game::MissionStory>();
  story->MainCamera = roomCamera;
  const char* captions[2][2] = {
      {"The city never sleeps, and neither do its crooks.", "Our car can fly. They can't."},
      {"Tonight the trail leads to your next target.", ""}};
  const Color slideColours[] = {{0.15f, 0.2f, 0.35f, 1}, {0.3f, 0.15f, 0.12f, 1}};
  for (int s = 0; s < 2; ++s) {
    GameObject* picture =
        box(storyObject, "Slide" + std::to_string(s + 1), {0.5f, 0.5f}, {0, 0}, {0, 0}, slideColours[s]);
    engine::rectTransformOf(*picture).stretch();
    story->Images.push_back(picture);
    auto& clips = s == 0 ? story->audioClip1 : story->audioClip2;
    auto& texts = s == 0 ? story->text1 : story->text2;
    const int count = s == 0 ? 2 : 1;
    for (int c = 0; c < count; ++c) {
      clips.push_back(sound("story_voice_" + std::to_string(s + 1) + "_" + std::to_string(c + 1), 3.0f));
      GameObject* caption = of(label(picture, "Caption" + std::to_string(c + 1), captions[s][c], {0.5f, 0},
                                     {0, 160}, {1000, 60}, 28));
      caption->setActive(false);
      texts.push_back(caption);
    }
  }
  bindClick(keyed(button(storyObject, "Skip", "SKIP", {1, 0}, {-40, 80}, {160, 60}), engine::KeyCode::Return), story,
            &game::MissionStory::SkipBtn);

  // The board lives under the room camera, so it wakes, and starts typing, when the slides end.
  GameObject* boardCanvas = widgets::canvas(scene, "BoardCanvas");
  boardCanvas->transform().setParent(&roomCamera->transform(), false);
  GameObject* board = box(boardCanvas, "BriefingBoard", {0.5f, 0.5f}, {0, 40}, {1000, 420}, kPanel);
  board->addComponent<engine::AudioSource>();
  auto* typing = board->addComponent<game::TextTyping>();
  typing->clip = sound("typewriter_click", 0.05f);
  typing->audioSource = board;
  typing->StoryText = "Level " + std::to_string(level) + ": drive safe, fly high.";
  typing->StoryBoard = label(board, "StoryBoard", "", {0.5f, 0.5f}, {0, 20}, {940, 340}, 26);
  bindClick(keyed(button(board, "Skip", "SKIP", {1, 0}, {-100, 40}, {160, 50}), engine::KeyCode::Return), typing,
            &game::TextTyping::Skip);
  keyed(button(boardCanvas, "Back", "BACK TO LEVELS", {0, 0}, {40, 80}, {260, 60}), engine::KeyCode::Escape)
      ->getComponent<Button>()
      ->onClick.addListener([] { engine::SceneManager::loadScene(game::scenes::kLevelScreen); });
}

}  // namespace content
