#include "frontend/car_buy.hpp"

#include "engine/store/key_value_store.hpp"
#include "state/constants.hpp"
#include "state/game_data.hpp"

namespace game {

using engine::Prefs;

namespace {
void show(const engine::Ref<engine::GameObject>& object, bool on) {
  if (object) object->setActive(on);
}
std::string ownedKey(int vehicle) { return "P" + std::to_string(vehicle); }
}  // namespace

CarBuy::Offer CarBuy::offerFor(int coins, int miles, int priceCoins, int priceMiles) {
  const bool byCoins = coins >= priceCoins;
  const bool byMiles = miles >= priceMiles;
  return {byCoins, byMiles, !byCoins && !byMiles};
}

void CarBuy::showOwned() {
  show(BuyBtn_coins, false);
  show(BuyBtn_miles, false);
  show(Locked, false);
  show(Select, true);
  show(PriceText, false);
}

void CarBuy::update() {
  if (Prefs::getInt(ownedKey(PlayerIndex), 0) != 0) {
    showOwned();
    return;
  }
  const Offer offer = offerFor(gameData::GetCoins(), gameData::GetMiles(), price_coins, price_miles);
  show(BuyBtn_coins, offer.coinsButton);
  show(BuyBtn_miles, offer.milesButton);
  show(Locked, offer.locked);
  show(Select, false);
}

void CarBuy::OnCoinsBuyButtonPressed() {
  Prefs::setInt(ownedKey(PlayerIndex), 1);
  Prefs::setInt(keys::cash, gameData::GetCoins() - price_coins);
  showOwned();
}

void CarBuy::OnMilesBuyButtonPressed() {
  Prefs::setInt(ownedKey(PlayerIndex), 1);
  gameData::SetMiles(gameData::GetMiles() - price_miles);
  showOwned();
}

void CarBuy::SelectCar() {
  Constants::selectedCharacter = PlayerIndex;
  engine::SceneManager::loadScene("Gameplay");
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
