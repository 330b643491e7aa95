/*
 * Shows one vehicle card as owned, affordable or locked, deciding afresh every frame from the
 * stored ownership flag, the price and the coin balance. Buying writes the flag and takes the
 * coins; selecting stores the vehicle in the run state and moves the menus object on to the
 * mission panel.
 */
#include "frontend/player_index.hpp"

#include "engine/store/key_value_store.hpp"
#include "frontend/menus.hpp"
#include "frontend/menu_support.hpp"
#include "state/constants.hpp"
#include "state/game_data.hpp"

namespace game {

using engine::Prefs;

void PlayerIndex::showOwned() {
  setShown(BuyBtn, false);
  setShown(Locked, false);
  setShown(Select, true);
  setShown(PriceText, false);
}

void PlayerIndex::update() {
  // A free vehicle is everyone's from the start: nothing to buy.
  if (price <= 0 || Prefs::getInt("P" + name(), 0) != 0) {
    showOwned();
    return;
  }
  // At a price of 500, a balance of 499 shows the lock and 500 shows the buy button; the two are
  // never shown together.
  const bool affordable = gameData::GetCoins() >= price;
  setShown(Locked, !affordable);
  setShown(BuyBtn, affordable);
  setShown(Select, false);
}

// Relies on update offering the button only when the price is covered, as the balance is not
// compared here. Calling showOwned switches the card at once instead of at the next update.
void PlayerIndex::BuyBtnPressed() {
  Prefs::setInt("P" + name(), 1);
  gameData::AddCoins(-price);
  showOwned();
}

void PlayerIndex::SelectPlayer() {
  state::select({.vehicle = playerIndex});
  // The choice is already stored by now, so it stands even when no menus object is found and the
  // panels stay as they are.
  menus* menu = engine::findObjectOfType<menus>();
  if (!menu) {
    engine::logError("PlayerIndex: no menus object in the scene to open the mission panel");
    return;
  }
  setShown(menu->missionSelection, true);
  setShown(menu->playerSelection, false);
}

const engine::Operations& PlayerIndex::operations() const {
  static const engine::Operations table = engine::Operations(Component::operations())
                                              .add("BuyBtnPressed", &PlayerIndex::BuyBtnPressed)
                                              .add("SelectPlayer", &PlayerIndex::SelectPlayer);
  return table;
}

}  // namespace game
