#pragma once
// A vehicle card bought with "cash" or with miles; selecting it starts "Gameplay" at once.
// Owned when "P" + the vehicle index is nonzero.
#include "engine/core/engine.hpp"

namespace game {

class CarBuy : public engine::Component {
 public:
  int PlayerIndex = 0;
  int price_coins = 0;
  int price_miles = 0;
  engine::Ref<engine::GameObject> BuyBtn_coins;
  engine::Ref<engine::GameObject> BuyBtn_miles;
  engine::Ref<engine::GameObject> Locked;
  engine::Ref<engine::GameObject> Select;
  engine::Ref<engine::GameObject> PriceText;

  // Which buy buttons a card that is not owned shows.
  struct Offer {
    bool coinsButton;
    bool milesButton;
    bool locked;
    bool operator==(const Offer&) const = default;
  };
  static Offer offerFor(int coins, int miles, int priceCoins, int priceMiles);

  void update() override;

  void OnCoinsBuyButtonPressed();
  void OnMilesBuyButtonPressed();
  void SelectCar();

  const engine::Operations& operations() const override;

 private:
  void showOwned();
};

}  // namespace game
