// The vehicle carousel, the vehicle cards and their purchases.
#include "frontend/car_buy.hpp"
#include "frontend/menus.hpp"
#include "frontend/player_index.hpp"
#include "frontend/player_selection.hpp"
#include "state/constants.hpp"
#include "state/game_data.hpp"
#include "tests/frontend/ad_probe.hpp"
#include "tests/frontend/frontend_fixture.hpp"

namespace frontend_test {
namespace {

using game::PlayerSelection;

// Builds a three-vehicle carousel in code and keeps a raw pointer to it. The pointer is null until
// openCarousel() has run, so a test calls that first and only then touches the carousel.
// SelectCount is static, which lets a test set the position without going through the arrows.
class CarouselTest : public FrontendTest {
 protected:
  // Three vehicles priced 0, 100 and 300 "CashPref".
  void openCarousel() {
    open("Carousel", [this](engine::Scene& s) {
      engine::GameObject* root = make(s, "Carousel");
      carousel = root->addComponent<PlayerSelection>();
      for (int i = 0; i < 3; ++i) {
        carousel->Players.push_back(make(s, "Vehicle" + std::to_string(i + 1)));
        carousel->Features.push_back(make(s, "Features" + std::to_string(i + 1)));
      }
      carousel->prices = {0, 100, 300};
      carousel->leftBtn = make(s, "Left");
      carousel->rightBtn = make(s, "Right");
      carousel->BuyBtn = makeButton(s, "Buy");
      // The handler is bound by its name as a string, so renaming BuyButton() means changing this
      // text too. The exact-price purchase relies on this link when it calls press().
      carousel->BuyBtn->onClick.addCall(carousel, "BuyButton");
      carousel->SelectBtn = makeButton(s, "Select");
      carousel->buyText = makeText(s, "BuyText");
      carousel->coins = makeText(s, "Coins");
      carousel->EarnCoinPanel = make(s, "EarnCoinPanel");
      carousel->EarnCoinPanel->setActive(false);
    });
  }
  bool shown(const engine::Ref<engine::GameObject>& g) const { return g->activeSelf(); }
  PlayerSelection* carousel = nullptr;
};

TEST_F(CarouselTest, OpensOnTheFirstVehicleAtNormalSpeed) {
  // A leftover position and a stopped clock are set up before opening, so the checks below show
  // that opening resets both and does not just find the start values.
  PlayerSelection::SelectCount = 2;
  engine().setTimeScale(0);
  openCarousel();
  EXPECT_EQ(PlayerSelection::SelectCount, 0);
  // This is the last valid index, not the number of vehicles: three vehicles give 2.
  EXPECT_EQ(carousel->maxSelectCount, 2);
  EXPECT_FLOAT_EQ(engine().timeScale(), 1.0f);
}

TEST_F(CarouselTest, PositionIsClampedInTheNextFrameAndArrowsFollowIt) {
  openCarousel();
  carousel->SelectionBtn("left");
  EXPECT_EQ(PlayerSelection::SelectCount, -1) << "the range is enforced by the next frame, not the press";
  step();
  EXPECT_EQ(PlayerSelection::SelectCount, 0);
  EXPECT_FALSE(shown(carousel->leftBtn));
  EXPECT_TRUE(shown(carousel->rightBtn));

  // From 0, three presses reach 3, one past the last index, and the next frame brings the position
  // back to 2.
  for (int i = 0; i < 3; ++i) carousel->SelectionBtn("right");
  step();
  EXPECT_EQ(PlayerSelection::SelectCount, 2);
  EXPECT_TRUE(shown(carousel->leftBtn));
  EXPECT_FALSE(shown(carousel->rightBtn));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(shown(carousel->Players[i]), i == 2);
    EXPECT_EQ(shown(carousel->Features[i]), i == 2);
  }

  carousel->SelectionBtn("up");
  step();
  EXPECT_EQ(PlayerSelection::SelectCount, 2);
}

struct BuyCase {
  int position;
  int owned;  // stored under "Player" + (position + 1) + "Buy"
  int cash;
  bool buyShown;  // an owned vehicle has nothing to buy
  bool buyInteractable;
  bool selectInteractable;
  const char* label;
};

TEST_F(CarouselTest, ButtonsAndLabelFollowOwnershipAndBalance) {
  // Price 300 is tried at its edge: with 300 coins BUY can be pressed, with 299 it stays visible
  // but dead. Position 0 costs nothing, so it can be selected although its stored ownership is 0.
  const BuyCase cases[] = {
      {0, 0, 0, false, false, true, "Free"},
      {1, 1, 0, false, false, true, "Bought"},
      {2, 0, 300, true, true, false, "300 coins"},
      {2, 0, 299, true, false, false, "300 coins"},
      {1, 0, 5000, true, true, false, "100 coins"},
  };
  openCarousel();
  for (const BuyCase& c : cases) {
    SCOPED_TRACE("position " + std::to_string(c.position) + ", cash " + std::to_string(c.cash));
    // The cases share one scene and one store, so each writes both values it depends on. The last
    // row, for instance, sets "Player2Buy" back to 0 after the second row made that vehicle owned.
    setPref(game::keys::playerBuy(c.position + 1), c.owned);
    setPref(game::keys::cashPref, c.cash);
    PlayerSelection::SelectCount = c.position;
    step();
    EXPECT_EQ(carousel->BuyBtn->gameObject().activeSelf(), c.buyShown);
    EXPECT_EQ(carousel->BuyBtn->interactable, c.buyInteractable);
    EXPECT_EQ(carousel->SelectBtn->interactable, c.selectInteractable);
    EXPECT_EQ(carousel->buyText->text, c.label);
    EXPECT_EQ(carousel->coins->text, std::to_string(c.cash));
  }
}

TEST_F(CarouselTest, AnOwnershipValueOtherThanZeroOrOneLeavesTheButtonsAlone) {
  openCarousel();
  setPref(game::keys::playerBuy(2), 7);
  PlayerSelection::SelectCount = 1;
  // These three values are planted so that a refresh would show: both the owned and the for-sale
  // state write a label, so "as it was" would not survive either of them.
  carousel->BuyBtn->interactable = true;
  carousel->SelectBtn->interactable = false;
  carousel->buyText->text = "as it was";
  step();
  EXPECT_TRUE(carousel->BuyBtn->interactable);
  EXPECT_FALSE(carousel->SelectBtn->interactable);
  EXPECT_EQ(carousel->buyText->text, "as it was");
}

TEST_F(CarouselTest, BuyingWithExactlyThePriceLeavesNothingAndMarksTheVehicleBought) {
  openCarousel();
  setPref(game::keys::cashPref, 300);
  PlayerSelection::SelectCount = 2;
  // A frame has to pass before the press, since it is the refresh that makes BUY interactable for
  // the new position and balance.
  step();
  ASSERT_TRUE(carousel->BuyBtn->press());
  EXPECT_EQ(pref(game::keys::cashPref), 0);
  EXPECT_EQ(pref("Player3Buy"), 1);
  step();
  EXPECT_EQ(carousel->buyText->text, "Bought");
  EXPECT_TRUE(carousel->SelectBtn->interactable);
}

TEST_F(CarouselTest, BuyingTheFreeVehicleChargesNothing) {
  openCarousel();
  setPref(game::keys::cashPref, 40);
  // The handler is called directly because BUY is hidden for a free vehicle. With a price of 0 the
  // balance stays at 40, yet ownership is still stored.
  carousel->BuyButton();
  EXPECT_EQ(pref("Player1Buy"), 1);
  EXPECT_EQ(pref(game::keys::cashPref), 40);
}

TEST_F(CarouselTest, SelectingCopiesThePositionIntoTheLevelChoiceAndLoadsTheScene) {
  addScene("Next");
  openCarousel();
  PlayerSelection::SelectCount = 2;
  step();
  // The scene must already be registered, as ChangeScene() takes its index. The choice is checked
  // right after the call, and the scene once a frame has passed.
  carousel->ChangeScene(engine().sceneIndex("Next"));
  EXPECT_EQ(game::Constants::selectedCharacter, 2);
  EXPECT_EQ(sceneAfterFrame(), "Next");
}

TEST_F(CarouselTest, FreeCoinsOfferHidesTheVehicleUntilTheVideoPays) {
  AdProbe ads;
  openCarousel();
  PlayerSelection::SelectCount = 1;
  step();
  carousel->EarnCoins();
  EXPECT_TRUE(carousel->EarnCoinPanel->activeSelf());
  EXPECT_FALSE(carousel->Players[1]->activeSelf());
  // An ordinary refresh would show the vehicle at the current position again, so three frames pass
  // to prove that the open panel holds it back.
  step(3);
  EXPECT_FALSE(carousel->Players[1]->activeSelf()) << "the display is not refreshed under the offer";

  ads.completeRewardedVideo();
  // No cash was set in this test, so the 250 is the reward itself. Panel and vehicle change back
  // within the completion call, with no frame in between.
  EXPECT_EQ(pref(game::keys::cashPref), 250);
  EXPECT_FALSE(carousel->EarnCoinPanel->activeSelf());
  EXPECT_TRUE(carousel->Players[1]->activeSelf());
}

// ---------------------------------------------------------------- cards bought with coins or miles

class CardTest : public FrontendTest {
 protected:
  void openCard(int priceCoins, int priceMiles) {
    // The prices are captured by value, so the builder keeps no reference to this call's
    // parameters. PlayerIndex 4 makes "P4" the ownership key and 4 the character that SelectCar()
    // picks.
    open("Cards", [=, this](engine::Scene& s) {
      engine::GameObject* g = make(s, "Card");
      card = g->addComponent<game::CarBuy>();
      card->PlayerIndex = 4;
      card->price_coins = priceCoins;
      card->price_miles = priceMiles;
      card->BuyBtn_coins = make(s, "BuyCoins", g);
      card->BuyBtn_miles = make(s, "BuyMiles", g);
      card->Locked = make(s, "Locked", g);
      card->Select = make(s, "Select", g);
      card->PriceText = make(s, "PriceText", g);
    });
  }
  game::CarBuy* card = nullptr;
};

struct OfferCase {
  int coins, miles;
  bool coinsButton, milesButton, locked;
};

TEST_F(CardTest, BuyButtonsFollowWhatThePlayerCanAfford) {
  // Price 100 coins or 50 miles.
  const OfferCase cases[] = {
      {100, 40, true, false, false},
      {99, 50, false, true, false},
      {150, 60, true, true, false},
      {0, 0, false, false, true},
  };
  openCard(100, 50);
  // Each currency is compared with its own price: 99 coins miss 100, yet 50 miles are enough for
  // the miles button. Locked shows only when neither is enough.
  for (const OfferCase& c : cases) {
    SCOPED_TRACE("coins " + std::to_string(c.coins) + ", miles " + std::to_string(c.miles));
    setPref(game::keys::cash, c.coins);
    setPref(game::keys::milesDriven, c.miles);
    card->PriceText->setActive(true);
    step();
    EXPECT_EQ(card->BuyBtn_coins->activeSelf(), c.coinsButton);
    EXPECT_EQ(card->BuyBtn_miles->activeSelf(), c.milesButton);
    EXPECT_EQ(card->Locked->activeSelf(), c.locked);
    EXPECT_FALSE(card->Select->activeSelf());
    EXPECT_TRUE(card->PriceText->activeSelf()) << "a card for sale keeps its price";
  }
}

TEST_F(CardTest, AnOwnedCardShowsOnlySelectWhateverTheBalances) {
  openCard(100, 50);
  setPref("P4", 1);
  // Without ownership, 0 coins would lock the card and 1000 would offer the coin button; owning it
  // must override both.
  for (int coins : {0, 1000}) {
    setPref(game::keys::cash, coins);
    step();
    EXPECT_FALSE(card->BuyBtn_coins->activeSelf());
    EXPECT_FALSE(card->BuyBtn_miles->activeSelf());
    EXPECT_FALSE(card->Locked->activeSelf());
    EXPECT_TRUE(card->Select->activeSelf());
    EXPECT_FALSE(card->PriceText->activeSelf());
  }
}

TEST_F(CardTest, PurchasesSpendTheirOwnCurrencyOnly) {
  openCard(100, 50);
  setPref(game::keys::cash, 120);
  setPref(game::keys::milesDriven, 70);
  // Only the miles price is charged: 70 - 50 leaves 20, and the 120 coins stay. Select is already
  // up without a frame, so the handler updates the card itself.
  card->OnMilesBuyButtonPressed();
  EXPECT_EQ(pref("P4"), 1);
  EXPECT_EQ(game::gameData::GetMiles(), 20);
  EXPECT_EQ(game::gameData::GetCoins(), 120);
  EXPECT_TRUE(card->Select->activeSelf());

  // Ownership is cleared so the same card can be bought again, this time with coins: 120 - 100
  // leaves 20.
  setPref("P4", 0);
  card->OnCoinsBuyButtonPressed();
  EXPECT_EQ(game::gameData::GetCoins(), 20);
  EXPECT_EQ(game::gameData::GetMiles(), 20);
}

TEST_F(CardTest, SelectingStartsGameplayWithTheCardsVehicle) {
  addScene("Gameplay");
  openCard(0, 0);
  card->SelectCar();
  EXPECT_EQ(game::Constants::selectedCharacter, 4);
  EXPECT_EQ(sceneAfterFrame(), "Gameplay");
}

// ---------------------------------------------------------------- single-scene cards

TEST_F(FrontendTest, SingleSceneCardIsBoughtWithCashAndOpensTheMissionPanel) {
  game::PlayerIndex* card = nullptr;
  game::menus* menu = nullptr;
  open("Single", [&](engine::Scene& s) {
    menu = make(s, "Menus")->addComponent<game::menus>();
    menu->playerSelection = make(s, "PlayerSelection");
    menu->missionSelection = make(s, "MissionSelection");
    menu->missionSelection->setActive(false);
    engine::GameObject* g = make(s, "Card2", menu->playerSelection.get());
    card = g->addComponent<game::PlayerIndex>();
    card->playerIndex = 2;
    card->price = 300;
    card->BuyBtn = make(s, "BuyBtn", g);
    card->Locked = make(s, "Locked", g);
    card->Select = make(s, "Select", g);
    card->PriceText = make(s, "PriceText", g);
  });

  setPref(game::keys::cash, 299);
  step();
  EXPECT_TRUE(card->Locked->activeSelf());
  EXPECT_FALSE(card->BuyBtn->activeSelf());
  EXPECT_FALSE(card->Select->activeSelf());

  setPref(game::keys::cash, 300);
  step();
  EXPECT_FALSE(card->Locked->activeSelf());
  EXPECT_TRUE(card->BuyBtn->activeSelf());

  card->BuyBtnPressed();
  EXPECT_EQ(pref("PCard2"), 1) << "ownership is stored under the card object's name";
  EXPECT_EQ(game::gameData::GetCoins(), 0);
  step();
  EXPECT_TRUE(card->Select->activeSelf());
  EXPECT_FALSE(card->PriceText->activeSelf());

  card->SelectPlayer();
  EXPECT_EQ(game::Constants::selectedCharacter, 2);
  EXPECT_TRUE(menu->missionSelection->activeSelf());
  EXPECT_FALSE(menu->playerSelection->activeSelf());

  // A free card offers no BUY: it can be chosen at once, with no cash at all.
  card->price = 0;
  // The new name changes the ownership key to "PCard1", so the purchase stored under "PCard2" no
  // longer counts and Select can come only from the price of 0.
  card->gameObject().setName("Card1");
  // SelectPlayer() hid the panel that holds the card, so it is shown again before the frame that
  // refreshes the card.
  menu->playerSelection->setActive(true);
  setPref(game::keys::cash, 0);
  step();
  EXPECT_FALSE(card->BuyBtn->activeSelf());
  EXPECT_FALSE(card->Locked->activeSelf());
  EXPECT_TRUE(card->Select->activeSelf());
}

}  // namespace
}  // namespace frontend_test
