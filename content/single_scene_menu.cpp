// The single-scene menu ("levelSelection"): title, vehicle cards, missions and their level panels
// and the exit dialog, all in one scene.
#include "content/frontend_scenes.hpp"
#include "content/menu_pieces.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/settings.hpp"
#include "engine/platform/application.hpp"
#include "frontend/car_buy.hpp"
#include "frontend/level_info.hpp"
#include "frontend/menus.hpp"
#include "frontend/mission_info.hpp"
#include "frontend/player_index.hpp"
#include "frontend/row_keys.hpp"
#include "state/constants.hpp"

namespace content {

using engine::Button;
using engine::GameObject;
using engine::Scene;
using engine::Text;
using namespace widgets;
using namespace menu_pieces;

namespace {
// This layout's wallet is the cash a level pays (its "Total Score"), not the main menu's coins.
void cashHint(GameObject* panel) {
  // label takes no colour, but it returns the text component, so the colour can be set on the
  // result.
  label(panel, "CashHint", "the Total Score your levels paid", {1, 1}, {-40, -68}, {320, 24}, 16)->color = {
      0.75f, 0.78f, 0.85f, 1};
}
}  // namespace

// Builds the whole menu under one canvas, from back to front: the front page buttons, the vehicle
// cards, the missions, the level panels and last the exit dialog. The menus component is made
// first because the buttons bind their clicks to it, and it is given references to the panels as
// they are finished. The order matters, since a modal panel takes the keys only from what is drawn
// before it.
void buildSingleSceneMenu(Scene& scene) {
  camera(scene, {0.14f, 0.12f, 0.22f, 1});
  GameObject* canvas = widgets::canvas(scene, "Canvas");
  GameObject* menusObject = object(canvas, "Menus");
  auto* click = menusObject->addComponent<engine::AudioSource>();
  click->clip = clickSound();
  auto* menu = menusObject->addComponent<game::menus>();
  menu->btnClicked = click;

  label(canvas, "Title", "METRO MORPH", {0.5f, 1}, {0, -80}, {800, 90}, 64);
  GameObject* play = keyed(button(canvas, "PlayBtn", "PLAY", {0.5f, 0.5f}, {0, 0}, {300, 90}), engine::KeyCode::Return);
  bindClick(play, menu, &game::menus::OnplayBtn);
  menu->playBtn = play->getComponent<Button>();
  GameObject* privacy =
      keyed(button(canvas, "PrivacyPolicyButton", "PRIVACY", {0, 1}, {40, -100}, {160, 44}), engine::KeyCode::P);
  // The address is looked up when the button is pressed, not when the menu is built, so the click
  // uses the setting as it stands then.
  privacy->getComponent<Button>()->onClick.addListener(
      [] { engine::Application::openURL(engine::Settings::get("privacyUrl")); });
  menu->privacyPolicyButton = privacy;
  // The way back to the main menu this layout was opened from.
  bindClick(keyed(button(canvas, "Back", "BACK", {0, 1}, {40, -30}, {160, 60}), engine::KeyCode::Escape), menu,
            &game::menus::OnBackPressed);
  bindClick(keyed(button(canvas, "RateUs", "RATE US", {0, 0}, {40, 80}, {180, 60}), engine::KeyCode::U), menu,
            &game::menus::OnRateUsPressed);
  bindClick(keyed(button(canvas, "MoreApps", "MORE GAMES", {0, 0}, {240, 80}, {180, 60}), engine::KeyCode::G), menu,
            &game::menus::more_apps);
  bindClick(keyed(button(canvas, "Exit", "EXIT", {1, 0}, {-40, 80}, {180, 60}), engine::KeyCode::X), menu,
            &game::menus::OnExitPressed);

  // Vehicle cards: two bought with cash, one with cash or miles.
  // Each panel covers the screen and is modal: keys and key names are its own.
  GameObject* players =
      modal(box(canvas, "PlayerSelection", {0.5f, 0.5f}, {0, 0}, {0, 0}, {0.1f, 0.1f, 0.18f, 1}));
  // box gives a fixed rectangle, here of zero size, so the panel covers the canvas only after
  // stretch.
  engine::rectTransformOf(*players).stretch();
  label(players, "Title", "CHOOSE YOUR VEHICLE", {0.5f, 1}, {0, -70}, {700, 60}, 40);
  menu->playerSelectionWallet = label(players, "Wallet", "Cash: $0", {1, 1}, {-40, -30}, {260, 40}, 24);
  cashHint(players);
  // Escape is also the key of the canvas's own Back button. The two do not clash because this
  // panel is modal and is drawn after that button.
  bindClick(keyed(button(players, "Back", "BACK", {0, 1}, {40, -30}, {160, 60}), engine::KeyCode::Escape), menu,
            &game::menus::playerSelectionBack);
  // SELECT on the digits, BUY on the letter row under them.
  const engine::KeyCode buyKeys[] = {engine::KeyCode::Q, engine::KeyCode::W, engine::KeyCode::E, engine::KeyCode::R};
  // One price per vehicle, read by card index, so a further vehicle needs an entry here. It would
  // need another buy key too, as a card with two ways to pay takes keys i and i + 1: card index 2
  // uses E and R, the last of the four.
  const int cardPrices[] = {0, 300, 900};
  for (int i = 0; i < kVehicleCount; ++i) {
    GameObject* card = box(players, "Card" + std::to_string(i + 1), {0.5f, 0.5f},
                           {rowX(i, kVehicleCount, 340, 40), -20}, {340, 420}, kPanel);
    label(card, "Name", kVehicleNames[i], {0.5f, 1}, {0, -30}, {320, 40}, 26);
    image(card, "Picture", {0.5f, 0.5f}, {0, 60}, {260, 130}, kVehicleColours[i]);
    // A price of 0 reads FREE and 300 reads $300. The last card replaces this text further down.
    const std::string price = cardPrices[i] == 0 ? std::string("FREE") : "$" + std::to_string(cardPrices[i]);
    GameObject* priceText = of(label(card, "PriceText", price, {0.5f, 0.5f}, {0, -30}, {300, 40}, 24));
    GameObject* locked =
        &label(card, "Locked", "NOT ENOUGH CASH", {0.5f, 0}, {0, 70}, {300, 40}, 20)->gameObject();
    GameObject* select = keyed(button(card, "Select", "SELECT", {0.5f, 0}, {0, 40}, {220, 60}),
                               game::digitKeys(1, kVehicleCount)[static_cast<size_t>(i)]);
    // The first two cards have a single price and are run by PlayerIndex; the remaining one can be
    // paid for in two ways and is run by CarBuy. Both kinds are handed the same locked label,
    // select button and price text, so a change to those shared parts has to suit both components.
    if (i < 2) {
      auto* index = card->addComponent<game::PlayerIndex>();
      index->playerIndex = i;
      index->price = cardPrices[i];
      GameObject* buy = keyed(button(card, "BuyBtn", "BUY", {0.5f, 0}, {0, 110}, {220, 60}), buyKeys[i]);
      bindClick(buy, index, &game::PlayerIndex::BuyBtnPressed);
      bindClick(select, index, &game::PlayerIndex::SelectPlayer);
      index->BuyBtn = buy;
      index->Locked = locked;
      index->Select = select;
      index->PriceText = priceText;
    } else {
      auto* carBuy = card->addComponent<game::CarBuy>();
      carBuy->PlayerIndex = i;
      carBuy->price_coins = cardPrices[i];
      carBuy->price_miles = 40;
      // Gives $900 or 40 miles. The 40 is written out here a second time, so it has to change
      // together with price_miles.
      priceText->getComponent<Text>()->text = "$" + std::to_string(cardPrices[i]) + " or 40 miles";
      GameObject* buyCoins = keyed(button(card, "BuyBtn_coins", "BUY $", {0.5f, 0}, {-80, 110}, {150, 60}), buyKeys[i]);
      GameObject* buyMiles =
          keyed(button(card, "BuyBtn_miles", "BUY MILES", {0.5f, 0}, {80, 110}, {150, 60}), buyKeys[i + 1]);
      bindClick(buyCoins, carBuy, &game::CarBuy::OnCoinsBuyButtonPressed);
      bindClick(buyMiles, carBuy, &game::CarBuy::OnMilesBuyButtonPressed);
      bindClick(select, carBuy, &game::CarBuy::SelectCar);
      carBuy->BuyBtn_coins = buyCoins;
      carBuy->BuyBtn_miles = buyMiles;
      carBuy->Locked = locked;
      carBuy->Select = select;
      carBuy->PriceText = priceText;
    }
  }
  // The panel is switched off only once it is filled, and the menu keeps the reference through
  // which it can be shown later.
  players->setActive(false);
  menu->playerSelection = players;

  // Missions, then one level panel per mission over them.
  GameObject* missions =
      modal(box(canvas, "MissionSelection", {0.5f, 0.5f}, {0, 0}, {0, 0}, {0.1f, 0.1f, 0.18f, 1}));
  engine::rectTransformOf(*missions).stretch();
  label(missions, "Title", "CHOOSE A MISSION", {0.5f, 1}, {0, -70}, {700, 60}, 40);
  menu->Wallet = label(missions, "Wallet", "Cash: $0", {1, 1}, {-40, -30}, {260, 40}, 24);
  cashHint(missions);
  bindClick(keyed(button(missions, "Back", "BACK", {0, 1}, {40, -30}, {160, 60}), engine::KeyCode::Escape), menu,
            &game::menus::missionSelectionBack);
  auto* missionInit = missions->addComponent<game::missionInitializer>();
  // The four handlers share one signature, so they fit in an array and the loop can bind them by
  // index.
  void (game::menus::*onMission[])() = {&game::menus::onMission1, &game::menus::onMission2,
                                        &game::menus::onMission3, &game::menus::onMission4};
  // These point at the menu's own fields, so that the later loop can fill them: writing through
  // missionPanels[0] sets menu->mission1.
  engine::Ref<GameObject>* missionPanels[] = {&menu->mission1, &menu->mission2, &menu->mission3,
                                              &menu->mission4};
  // m counts from 1, as the captions and missionNum do, while the arrays count from 0, hence m -
  // 1: mission 3 takes entry 2, which is onMission3.
  for (int m = 1; m <= 4; ++m) {
    GameObject* b = keyed(button(missions, "Mission" + std::to_string(m), "MISSION " + std::to_string(m),
                                 {0.5f, 0.5f}, {rowX(m - 1, 4, 240, 30), 0}, {240, 240}),
                          game::digitKeys(1, 4)[static_cast<size_t>(m - 1)]);
    // A mission button starts out locked in two ways, not interactable and under an overlay, so
    // unlocking it means undoing both.
    b->getComponent<Button>()->interactable = false;
    lockOverlay(b, "Lock");
    auto* info = b->addComponent<game::missionInfo>();
    info->missionNum = m;
    // One click has two listeners: the mission's own missionStart is added first, then the menu's
    // handler for that mission.
    bindClick(b, info, &game::missionInfo::missionStart);
    bindClick(b, menu, onMission[m - 1]);
    // Added in mission order, so entry 0 of the list is mission 1.
    missionInit->missions.push_back(info);
  }
  missions->setActive(false);
  menu->missionSelection = missions;
  // The level panels are children of the canvas, not of the mission panel, so switching the
  // mission panel off does not take them with it. They are made after it so that they are drawn
  // over it.
  for (int m = 1; m <= 4; ++m) {
    GameObject* panel = modal(box(canvas, "Mission" + std::to_string(m) + "Levels", {0.5f, 0.5f}, {0, 0}, {0, 0},
                                  {0.1f, 0.12f, 0.2f, 1}));
    engine::rectTransformOf(*panel).stretch();
    label(panel, "Title", "MISSION " + std::to_string(m), {0.5f, 1}, {0, -70}, {700, 60}, 40);
    bindClick(keyed(button(panel, "Back", "BACK", {0, 1}, {40, -30}, {160, 60}), engine::KeyCode::Escape), menu,
              &game::menus::levelSelectionBack);
    auto* levelInit = panel->addComponent<game::levelInitializer>();
    for (int k = 1; k <= 5; ++k) {
      GameObject* b = keyed(button(panel, "Level" + std::to_string(k), "LEVEL " + std::to_string(k), {0.5f, 0.5f},
                                   {rowX(k - 1, 5, 200, 30), 0}, {200, 200}),
                            game::digitKeys(1, 5)[static_cast<size_t>(k - 1)]);
      b->getComponent<Button>()->interactable = false;
      lockOverlay(b, "Lock");
      auto* info = b->addComponent<game::levelInfo>();
      // The caption starts again at LEVEL 1 in each mission, so the component is given a number
      // worked out from both the mission and the level.
      info->levelNumb = game::globalLevel(m, k);
      bindClick(b, info, &game::levelInfo::StartGame);
      levelInit->levels.push_back(info);
    }
    panel->setActive(false);
    *missionPanels[m - 1] = panel;
  }

  // Built last so that it is drawn over all the panels above.
  menu->ExitDialogue = exitDialogue(canvas, menu, &game::menus::OnExitYes, &game::menus::OnExitNo);
}

}  // namespace content
