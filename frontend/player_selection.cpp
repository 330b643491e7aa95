/*
 * Drives a vehicle carousel around SelectCount, the position that the arrows change, update clamps
 * and draws, and ChangeScene hands to the run state. Each frame update reads the balance and
 * ownership from the preference store and sets the buttons, label and visible vehicle from them,
 * so BuyButton only has to write the store. EarnCoins opens a panel over the carousel, and a
 * completed rewarded video pays out and closes it again.
 */
#include "frontend/player_selection.hpp"
#include "frontend/menu_support.hpp"

#include "engine/audio/audio.hpp"
#include "engine/platform/ad_mediation.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "services/mediata_orvik_utills.hpp"
#include "state/constants.hpp"
#include "state/game_data.hpp"

namespace game {

using engine::Prefs;

void PlayerSelection::awake() {
  engine::log("Coins: ", Prefs::getInt(keys::cashPref, 0));
  // The position belongs to the run state rather than to this object alone, so the carousel is put
  // back on the first vehicle explicitly.
  SelectCount = 0;
  engine::Time::setTimeScale(1);
  // The last valid index: five vehicles give 4.
  maxSelectCount = static_cast<int>(Players.size()) - 1;
  if (auto* source = getComponent<engine::AudioSource>()) audioSource = source;
}

void PlayerSelection::update() {
  const int cash = Prefs::getInt(keys::cashPref, 0);
  if (coins) coins->text = std::to_string(cash);

  // SelectionBtn steps without checking bounds, so the position is brought into range here before
  // anything below uses it.
  if (SelectCount < 0) SelectCount = 0;
  else if (SelectCount > maxSelectCount) SelectCount = maxSelectCount;

  // Each arrow disappears at its own end of the list; with a single vehicle both are hidden.
  setShown(leftBtn, SelectCount != 0);
  setShown(rightBtn, SelectCount != maxSelectCount);

  // Positions count from 0 but the ownership keys count from 1: position 2 reads playerBuy(3),
  // while its price is prices[2]. BuyButton must use the same offsets.
  const int n = SelectCount;
  // An owned vehicle (the free first one, or one bought) has nothing to buy: no BUY button.
  if (BuyBtn) BuyBtn->gameObject().setActive(n > 0 && Prefs::getInt(keys::playerBuy(n + 1), 0) != 1);
  if (n == 0) {
    // The first vehicle needs no stored purchase; it can be selected whatever its key holds.
    if (BuyBtn) BuyBtn->interactable = false;
    if (SelectBtn) SelectBtn->interactable = true;
    if (buyText) buyText->text = "Free";
  } else if (n > 0) {
    const int owned = Prefs::getInt(keys::playerBuy(n + 1), 0);
    if (owned == 1) {
      if (BuyBtn) BuyBtn->interactable = false;
      if (SelectBtn) SelectBtn->interactable = true;
      if (buyText) buyText->text = "Bought";
      engine::logDebug("Player ", n + 1, " is bought");
    } else if (owned == 0) {
      // The price list may be shorter than the vehicle list, so the index is checked before it is
      // read.
      if (n < static_cast<int>(prices.size())) {
        const int price = prices[static_cast<size_t>(n)];
        const bool affordable = cash >= price;
        // With a price of 300, a balance of 300 enables the button and 299 disables it, though the
        // price label shows either way.
        if (BuyBtn) BuyBtn->interactable = affordable;
        engine::logDebug(affordable ? "Buy Active " : "Buy DeActive ", price);
        if (buyText) buyText->text = std::to_string(price) + " coins";
      } else {
        // A vehicle without a price cannot be bought.
        if (BuyBtn) BuyBtn->interactable = false;
      }
      // An unowned vehicle can be looked at but not selected, whether or not it has a price.
      if (SelectBtn) SelectBtn->interactable = false;
      engine::logDebug("Player ", n + 1, " is not bought");
    }
  }

  // Redrawing pauses while the earn panel is open; otherwise the next frame would show the vehicle
  // that EarnCoins has just hidden.
  if (!(EarnCoinPanel && EarnCoinPanel->activeSelf())) {
    // Vehicles and features are matched by position in two separate loops, so the lists may differ
    // in length.
    for (size_t i = 0; i < Players.size(); ++i) setShown(Players[i], static_cast<int>(i) == SelectCount);
    for (size_t i = 0; i < Features.size(); ++i) setShown(Features[i], static_cast<int>(i) == SelectCount);
  }
}

void PlayerSelection::SelectionBtn(std::string direction) {
  click();
  // The words must match exactly; anything else plays the click and leaves the position alone.
  if (direction == "left") {
    engine::log("left pushed", SelectCount);
    --SelectCount;
  } else if (direction == "right") {
    ++SelectCount;
    engine::log("Right pushed", SelectCount);
  }
}

void PlayerSelection::BuyButton() {
  click();
  const int n = SelectCount;
  // The first vehicle is free: it is marked as bought and no coins are taken.
  if (n <= 0) {
    Prefs::setInt(keys::playerBuy(1), 1);
    return;
  }
  // Checked before anything is written, so a vehicle without a price is neither marked as bought
  // nor charged.
  if (n >= static_cast<int>(prices.size())) {
    engine::logError("PlayerSelection: vehicle ", n + 1, " has no price; not bought");
    return;
  }
  Prefs::setInt(keys::playerBuy(n + 1), 1);
  // The balance is not compared here; update keeps the button disabled while the price is out of
  // reach.
  addCashPref(-prices[static_cast<size_t>(n)]);
}

void PlayerSelection::ChangeScene(int levelno) {
  click();
  engine::SceneManager::loadScene(levelno);
  state::select({.vehicle = SelectCount});
}

void PlayerSelection::ActivateObject(engine::GameObject* obj) {
  click();
  if (obj) obj->setActive(true);
}

void PlayerSelection::DeactivateObject(engine::GameObject* obj) {
  click();
  if (obj) obj->setActive(false);
}

// The vehicle is hidden by hand because update stops touching vehicles once the panel is active.
// The range check covers a position that update has not clamped yet.
void PlayerSelection::EarnCoins() {
  setShown(EarnCoinPanel, true);
  if (SelectCount >= 0 && SelectCount < static_cast<int>(Players.size()))
    setShown(Players[static_cast<size_t>(SelectCount)], false);
}

void PlayerSelection::ShowRewardedVideo() { MediataOrvikUtills::showRewardedVideo(); }

// Undoes EarnCoins after paying: the panel closes and the current vehicle returns at once, without
// waiting for the next update.
void PlayerSelection::RewardedVideoCompleted() {
  addCashPref(freeCoinsOnVideo);
  setShown(EarnCoinPanel, false);
  if (SelectCount >= 0 && SelectCount < static_cast<int>(Players.size()))
    setShown(Players[static_cast<size_t>(SelectCount)], true);
}

const engine::Operations& PlayerSelection::operations() const {
  static const engine::Operations table =
      engine::Operations(Component::operations())
          .add("SelectionBtn", &PlayerSelection::SelectionBtn)
          .add("BuyButton", &PlayerSelection::BuyButton)
          .add("ChangeScene", &PlayerSelection::ChangeScene)
          .add("ActivateObject", &PlayerSelection::ActivateObject)
          .add("DeactivateObject", &PlayerSelection::DeactivateObject)
          .add("EarnCoins", &PlayerSelection::EarnCoins)
          .add("ShowRewardedVideo", &PlayerSelection::ShowRewardedVideo)
          .add("RewardedVideoCompleted", &PlayerSelection::RewardedVideoCompleted);
  return table;
}

}  // namespace game
