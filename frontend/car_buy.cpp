/*
 * Redraws a vehicle card each frame from stored ownership and the two balances, so a purchase or a
 * changed balance shows without any notification. Buying with either currency writes the same
 * ownership flag, after which the price comparison is skipped. Selecting records the vehicle in
 * the run's choice before the gameplay scene loads.
 */
#include "frontend/car_buy.hpp"
#include "frontend/menu_support.hpp"

#include "engine/store/key_value_store.hpp"
#include "state/constants.hpp"
#include "state/game_data.hpp"
#include "state/scenes.hpp"

namespace game {

using engine::Prefs;

namespace {
std::string ownedKey(int vehicle) { return "P" + std::to_string(vehicle); }
}  // namespace

// A balance equal to the price is enough, and the lock shows only when neither currency reaches
// its price: 500 coins and 20 miles against prices of 500 and 50 give the coins button alone.
CarBuy::Offer CarBuy::offerFor(int coins, int miles, int priceCoins, int priceMiles) {
  const bool byCoins = coins >= priceCoins;
  const bool byMiles = miles >= priceMiles;
  return {byCoins, byMiles, !byCoins && !byMiles};
}

void CarBuy::showOwned() {
  setShown(BuyBtn_coins, false);
  setShown(BuyBtn_miles, false);
  setShown(Locked, false);
  setShown(Select, true);
  setShown(PriceText, false);
}

void CarBuy::update() {
  if (Prefs::getInt(ownedKey(PlayerIndex), 0) != 0) {
    showOwned();
    return;
  }
  const Offer offer = offerFor(gameData::GetCoins(), gameData::GetMiles(), price_coins, price_miles);
  setShown(BuyBtn_coins, offer.coinsButton);
  setShown(BuyBtn_miles, offer.milesButton);
  setShown(Locked, offer.locked);
  setShown(Select, false);
}

void CarBuy::OnCoinsBuyButtonPressed() {
  Prefs::setInt(ownedKey(PlayerIndex), 1);
  gameData::AddCoins(-price_coins);
  showOwned();
}

void CarBuy::OnMilesBuyButtonPressed() {
  Prefs::setInt(ownedKey(PlayerIndex), 1);
  gameData::AddMiles(-price_miles);
  showOwned();
}

void CarBuy::SelectCar() {
  state::select({.vehicle = PlayerIndex});
  engine::SceneManager::loadScene(scenes::kGameplay);
}

const engine::Operations& CarBuy::operations() const {
  static const engine::Operations table =
      engine::Operations(Component::operations())
          .add("OnCoinsBuyButtonPressed", &CarBuy::OnCoinsBuyButtonPressed)
          .add("OnMilesBuyButtonPressed", &CarBuy::OnMilesBuyButtonPressed)
          .add("SelectCar", &CarBuy::SelectCar);
  return table;
}

}  // namespace game
