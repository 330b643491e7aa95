// The level screen (build index 3): the mission's five levels, their briefings, the unlock offer.
#include "content/frontend_scenes.hpp"
#include "content/menu_pieces.hpp"
#include "engine/audio/audio.hpp"
#include "frontend/level_selection.hpp"
#include "frontend/mission_selection.hpp"
#include "frontend/row_keys.hpp"
#include "state/constants.hpp"

namespace content {

using engine::Button;
using engine::GameObject;
using engine::Scene;
using namespace widgets;
using namespace menu_pieces;

// Lays out the mission's five level tiles, the briefing buttons below them and the panel that
// offers an unlock for a video, then hands them to one LevelSelection controller. The tiles start
// out disabled, and the controller receives them, the briefings, the panel and the loading overlay
// through its fields. Presses on levels, briefings, Back and Watch go to its methods, while
// opening and closing the offer is done by small listeners here.
void buildLevelScreen(Scene& scene) {
  camera(scene, {0.1f, 0.12f, 0.2f, 1});
  GameObject* canvas = widgets::canvas(scene, "Canvas");
  auto* screen = screenController<game::LevelSelection>(canvas, "LevelSelectionController");

  // Read once while the scene is built: the title and the level numbers behind the briefings both
  // rest on this value.
  const int mission = game::LevelSelection::shownMission();
  label(canvas, "Title", "MISSION " + std::to_string(mission) + ": CHOOSE A LEVEL", {0.5f, 1}, {0, -70},
        {800, 70}, 44);
  // k counts from 1 for names and captions, but positions and keys are indexed from 0, hence k -
  // 1. The count of five is repeated in rowX, digitKeys and letterUnder, so change them together.
  for (int k = 1; k <= 5; ++k) {
    const std::string name = "Level" + std::to_string(k);
    const float x = rowX(k - 1, 5, 200, 30);
    GameObject* b = keyed(button(canvas, name, "LEVEL " + std::to_string(k), {0.5f, 0.5f}, {x, 40}, {200, 200}),
                          game::digitKeys(1, 5)[static_cast<size_t>(k - 1)]);
    b->getComponent<Button>()->interactable = false;
    b->getComponent<Button>()->onClick.addCall(screen, &game::LevelSelection::OnBtnLevel, name);
    lockOverlay(b, "Lock");
    // A gold edge along the top of a locked tile, clear of its key's badge in the corner.
    image(b, "LockMark", {0.5f, 1}, {0, 0}, {200, 5}, {0.95f, 0.75f, 0.25f, 1});
    screen->levelsContent.push_back(b->getComponent<Button>());

    // Levels with a briefing offer it beside their button (the screen shows it once the level opens).
    screen->briefings.emplace_back();
    // The empty entry just added keeps briefings in step with levelsContent: index k - 1 is level
    // k in both, even where there is no briefing.
    const int level = game::globalLevel(mission, k);
    for (size_t i = 0; i < briefingLevels().size(); ++i) {
      if (briefingLevels()[i] != level) continue;
      // The letter row under the digits: Q under level 1's briefing, W under level 2's, ...
      const engine::KeyCode letterUnder[] = {engine::KeyCode::Q, engine::KeyCode::W, engine::KeyCode::E,
                                             engine::KeyCode::R, engine::KeyCode::T};
      GameObject* story = keyed(
          button(canvas, "Briefing" + std::to_string(k), "BRIEFING", {0.5f, 0.5f}, {x, -100}, {180, 50}),
          letterUnder[k - 1]);
      // The position in briefingLevels() picks the scene, so its third entry (i = 2) opens
      // kFirstBriefingIndex + 2; the briefing scenes must keep the list's order.
      story->getComponent<Button>()->onClick.addCall(screen, &game::LevelSelection::SceneChange,
                                                     kFirstBriefingIndex + static_cast<int>(i));
      screen->briefings.back() = story;
    }
  }
  bindClick(keyed(button(canvas, "Back", "BACK", {0, 1}, {40, -30}, {160, 60}), engine::KeyCode::Escape), screen,
            &game::LevelSelection::OnBtnBack);

  GameObject* watchPanel =
      offerPanel(canvas, "WatchVideoPanel", "Watch a video to open the next level", {640, 320});
  GameObject* watch =
      keyed(button(watchPanel, "Watch", "WATCH", {0.5f, 0}, {-130, 70}, {220, 70}), engine::KeyCode::Return);
  bindClick(watch, screen, &game::LevelSelection::ShowRewardedVideo);
  keyed(button(watchPanel, "Close", "CLOSE", {0.5f, 0}, {130, 70}, {220, 70}), engine::KeyCode::Escape)
      ->getComponent<Button>()
      ->onClick.addListener([panel = engine::Ref<GameObject>(watchPanel)] {
        if (panel) panel->setActive(false);
      });
  screen->watchVideoPanel = watchPanel;
  GameObject* unlockLevel =
      keyed(button(canvas, "UnlockLevel", "UNLOCK A LEVEL", {0.5f, 0}, {0, 80}, {280, 70}), engine::KeyCode::U);
  unlockLevel->getComponent<Button>()->onClick.addListener([panel = engine::Ref<GameObject>(watchPanel)] {
    if (panel) panel->setActive(true);
  });
  screen->unlockLevelBtn = unlockLevel;

  // Created last, so it comes after the tiles and the offer panel among the canvas's children.
  screen->loading = loadingOverlay(canvas, "Loading");
}

}  // namespace content
