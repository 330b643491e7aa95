// The mission screen (build index 2): the mission row, the wallet and the unlock-all offer.
#include "content/frontend_scenes.hpp"
#include "content/menu_pieces.hpp"
#include "engine/audio/audio.hpp"
#include "frontend/mission_selection.hpp"
#include "frontend/row_keys.hpp"

namespace content {

using engine::Button;
using engine::GameObject;
using engine::Scene;
using namespace widgets;
using namespace menu_pieces;

// Creates the controller first, because every button below binds its click to it, and ends by
// handing it the groups it works with. Progress and coins are not read here: each tile starts
// locked and the coin text starts at 0.
void buildMissionScreen(Scene& scene) {
  camera(scene, {0.1f, 0.12f, 0.2f, 1});
  GameObject* canvas = widgets::canvas(scene, "Canvas");
  auto* screen = screenController<game::MissionSelection>(canvas, "MissionSelectionController");
  // Must be set before the offer panel is built, since the panel's message takes the number from
  // this field. The message is fixed then, so a later change of price would not show in it.
  screen->unlockLevelsPrice = 5000;

  GameObject* bg = box(canvas, "Background", {0.5f, 0.5f}, {0, 0}, {0, 0}, {0.1f, 0.12f, 0.2f, 1});
  engine::rectTransformOf(*bg).stretch();
  label(bg, "Title", "CHOOSE A MISSION", {0.5f, 1}, {0, -100}, {700, 70}, 48);
  GameObject* scroll = object(canvas, "Scroll");
  engine::rectTransformOf(*scroll).place({0.5f, 0.5f}, {0, 0}, {1100, 260});
  const char* titles[] = {"The Club", "The Sea Port", "Iron Fists", "Skyline"};
  // The 4 here, in rowX and in digitKeys must agree with the number of titles. Tile centres run
  // from -405 to 405, so the outer edges at -525 and 525 fit inside the 1100 wide scroll area.
  for (int m = 1; m <= 4; ++m) {
    const std::string name = "Mission" + std::to_string(m);
    GameObject* b = keyed(button(scroll, name, std::string("MISSION ") + std::to_string(m) + "\n" + titles[m - 1],
                                 {0.5f, 0.5f}, {rowX(m - 1, 4, 240, 30), 0}, {240, 240}),
                          game::digitKeys(1, 4)[static_cast<size_t>(m - 1)]);
    b->getComponent<Button>()->interactable = false;
    // The object's name is also the argument of the call, so renaming a tile changes what
    // ChangeScene receives: "Mission1" to "Mission4".
    b->getComponent<Button>()->onClick.addCall(screen, &game::MissionSelection::ChangeScene, name);
    // Comes after the button is complete, as the overlay reads its size and caption.
    lockOverlay(b, "Lock");
    // Pushed in row order, so index 0 holds mission 1.
    screen->levelsContent.push_back(b->getComponent<Button>());
  }
  GameObject* btns = object(canvas, "Buttons");
  engine::rectTransformOf(*btns).stretch();
  bindClick(keyed(button(btns, "Back", "BACK", {0, 1}, {40, -30}, {160, 60}), engine::KeyCode::Escape), screen,
            &game::MissionSelection::OnBtnBack);
  screen->coinsText = label(btns, "CoinsText", "Your Coins : 0", {1, 1}, {-40, -30}, {260, 40}, 22);
  GameObject* freeCoins =
      keyed(button(btns, "FreeCoins", "FREE COINS", {1, 1}, {-40, -80}, {220, 50}), engine::KeyCode::V);
  bindClick(freeCoins, screen, &game::MissionSelection::ShowRewardedVideo);
  screen->RewardedVideoObjects = {freeCoins};

  GameObject* unlockPanel = offerPanel(
      canvas, "UnlockAllPanel",
      "Unlock every mission and level for " + std::to_string(screen->unlockLevelsPrice) + " coins?",
      {640, 320});
  GameObject* confirm =
      keyed(button(unlockPanel, "Confirm", "UNLOCK", {0.5f, 0}, {-130, 70}, {220, 70}), engine::KeyCode::Return);
  // One click carries two calls, the unlock and then the closing of the panel. The closing is
  // bound on its own and does not depend on how the unlock went.
  confirm->getComponent<Button>()->onClick.addCall(screen, &game::MissionSelection::UnlockLevels);
  confirm->getComponent<Button>()->onClick.addCall(screen, &game::MissionSelection::DeactivateObject,
                                                   engine::Ref<GameObject>(unlockPanel));
  // Escape also belongs to Back. The panel is modal, so while it is open the key cancels the offer
  // instead of leaving the screen.
  keyed(button(unlockPanel, "Cancel", "CANCEL", {0.5f, 0}, {130, 70}, {220, 70}), engine::KeyCode::Escape)
      ->getComponent<Button>()
      ->onClick.addCall(screen, &game::MissionSelection::DeactivateObject,
                        engine::Ref<GameObject>(unlockPanel));
  // This is the button inside the offer; unLockLevelMainBtn below is the one that opens it.
  screen->unLockLevelPanelBtn = confirm->getComponent<Button>();
  GameObject* unlockAll =
      keyed(button(btns, "UnlockAll", "UNLOCK ALL", {0.5f, 0}, {0, 80}, {260, 70}), engine::KeyCode::U);
  unlockAll->getComponent<Button>()->onClick.addCall(screen, &game::MissionSelection::ActivateObject,
                                                     engine::Ref<GameObject>(unlockPanel));
  screen->unLockLevelMainBtn = unlockAll->getComponent<Button>();

  // The overlay hangs directly under the canvas, beside bg, scroll and btns, so switching those
  // groups off does not hide it.
  screen->loading = loadingOverlay(canvas, "Loading");
  screen->bg = bg;
  screen->scroll = scroll;
  screen->btns = btns;
}

}  // namespace content
