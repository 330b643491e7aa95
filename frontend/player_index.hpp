#pragma once
// One vehicle card of the single-scene layout, bought with "cash"; owned when "P" + the card
// object's name is nonzero.
#include "engine/core/engine.hpp"

namespace game {

class PlayerIndex : public engine::Component {
 public:
  int playerIndex = 0;
  int price = 0;
  engine::Ref<engine::GameObject> BuyBtn;
  engine::Ref<engine::GameObject> Locked;
  engine::Ref<engine::GameObject> Select;
  engine::Ref<engine::GameObject> PriceText;

  void update() override;

  void BuyBtnPressed();
  void SelectPlayer();

  const engine::Operations& operations() const override;

 private:
  void showOwned();
};

}  // namespace game
