#include "frontend/player_index.hpp"

#include "engine/store/key_value_store.hpp"
#include "frontend/menus.hpp"
#include "state/constants.hpp"
#include "state/game_data.hpp"

namespace game {

using engine::Prefs;

namespace {
void show(const engine::Ref<engine::GameObject>& object, bool on) {
  if (object) object->setActive(on);
}
}  // namespace

void PlayerIndex::showOwned() {
  show(BuyBtn, false);
  show(Locked, false);
  show(Select, true);
  show(PriceText, false);
}

void PlayerIndex::update() {
  if (Prefs::getInt("P" + name(), 0) != 0) {
    showOwned();
    return;
  }
  const bool affordable = gameData::GetCoins() >= price;
  show(Locked, !affordable);
  show(BuyBtn, affordable);
  show(Select, false);
}

void PlayerIndex::BuyBtnPressed() {
  Prefs::setInt("P" + name(), 1);
  Prefs::setInt(keys::cash, gameData::GetCoins() - price);
  showOwned();
}

void PlayerIndex::SelectPlayer() {
  Constants::selectedCharacter = playerIndex;
  menus* menu = engine::findObjectOfType<menus>();
  if (!menu) {
    engine::logError("PlayerIndex: no menus object in the scene to open the mission panel");
    return;
  }
  show(menu->missionSelection, true);
  show(menu->playerSelection, false);
}

const engine::Operations& PlayerIndex::operations() const {
  static const engine::Operations table = engine::Operations(Component::operations())
                                              .add("BuyBtnPressed", &PlayerIndex::BuyBtnPressed)
                                              .add("SelectPlayer", &PlayerIndex::SelectPlayer);
  return table;
}

}  // namespace game
