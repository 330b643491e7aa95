// The vehicle carousel (build index 1): the showroom, its arrows, buy and select, the coin offer.
#include "content/frontend_scenes.hpp"
#include "content/menu_pieces.hpp"
#include "engine/audio/audio.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/model/model.hpp"
#include "player/cameras.hpp"
#include "frontend/player_selection.hpp"

namespace content {

using engine::Button;
using engine::GameObject;
using engine::Scene;
using engine::Vec3;
using namespace widgets;
using namespace menu_pieces;

// Builds the showroom in two halves, the vehicle models under a stage object and the cards and
// buttons on a canvas, and joins them through one PlayerSelection component. That component is
// made before the buttons, since their clicks are bound to it. Its prices, Players and Features
// lists are all in vehicle order, so one index picks the same vehicle in each.
void buildVehicleCarousel(Scene& scene) {
  camera(scene, {0.2f, 0.22f, 0.3f, 1});
  GameObject* stage = scene.createObject("Showroom");
  GameObject* canvas = widgets::canvas(scene, "Canvas");
  auto* carousel = screenController<game::PlayerSelection>(canvas, "PlayerSelectionController");

  // One price per vehicle. The loop below runs to kVehicleCount, so a further vehicle needs a
  // price here as well.
  carousel->prices = {0, 250, 750};
  for (int i = 0; i < kVehicleCount; ++i) {
    GameObject* vehicle = scene.createObject("Vehicle" + std::to_string(i + 1));
    vehicle->transform().setParent(&stage->transform(), false);
    // In the middle of the view, turned to show its side, clear of its name above (the tall
    // cruiser too) and of the buttons below.
    vehicle->transform().setLocalPosition({0, 0.6f, 3});
    vehicle->transform().setLocalEulerAngles({0, 35, 0});
    engine::attachModel(*vehicle, kVehicleModels[i]);
    // The showroom turns each vehicle round for the player to see it whole.
    auto* turn = vehicle->addComponent<game::ObjectRotation>();
    turn->y = true;
    turn->speed = 30;
    // The vehicles all stand on the same spot, and their cards share one place on the canvas, so
    // just one of each should show at a time.
    carousel->Players.push_back(vehicle);
    GameObject* feature =
        box(canvas, "Features" + std::to_string(i + 1), {0.5f, 1}, {0, -110}, {420, 130}, kPanel);
    label(feature, "Name", kVehicleNames[i], {0.5f, 1}, {0, -14}, {400, 40}, 28);
    label(feature, "Stats", kVehicleFeatures[i], {0.5f, 0}, {0, 16}, {400, 40}, 20);
    carousel->Features.push_back(feature);
  }

  GameObject* left = keyed(button(canvas, "Left", "<", {0.5f, 0.5f}, {-420, 0}, {90, 90}), engine::KeyCode::LeftArrow);
  GameObject* right =
      keyed(button(canvas, "Right", ">", {0.5f, 0.5f}, {420, 0}, {90, 90}), engine::KeyCode::RightArrow);
  // Both arrows call the same operation and differ only in the word passed, so these words must
  // match what SelectionBtn expects.
  left->getComponent<Button>()->onClick.addCall(carousel, &game::PlayerSelection::SelectionBtn,
                                                std::string("left"));
  right->getComponent<Button>()->onClick.addCall(carousel, &game::PlayerSelection::SelectionBtn,
                                                 std::string("right"));
  carousel->leftBtn = left;
  carousel->rightBtn = right;
  GameObject* buy = keyed(button(canvas, "Buy", "BUY", {0.5f, 0}, {-150, 80}, {240, 80}), engine::KeyCode::B);
  bindClick(buy, carousel, &game::PlayerSelection::BuyButton);
  // Buy and select are kept as Button components, while the two arrows above are kept as whole
  // objects.
  carousel->BuyBtn = buy->getComponent<Button>();
  carousel->buyText = label(canvas, "BuyText", "Free", {0.5f, 0}, {-150, 165}, {240, 40}, 26);
  GameObject* select =
      keyed(button(canvas, "Select", "SELECT", {0.5f, 0}, {150, 80}, {240, 80}), engine::KeyCode::Return);
  // The mission screen is the next scene in build order.
  select->getComponent<Button>()->onClick.addCall(carousel, &game::PlayerSelection::ChangeScene, 2);
  carousel->SelectBtn = select->getComponent<Button>();
  carousel->coins = walletBadge(canvas, "Coins", "0", {1, 1}, {-40, -30});
  label(canvas, "Title", "CHOOSE YOUR VEHICLE", {0.5f, 1}, {0, -30}, {600, 60}, 40);
  GameObject* back = keyed(button(canvas, "Back", "BACK", {0, 1}, {40, -30}, {160, 60}), engine::KeyCode::Escape);
  // Scene 0 comes just before this one, which has build index 1.
  back->getComponent<Button>()->onClick.addCall(carousel, &game::PlayerSelection::ChangeScene, 0);

  GameObject* earn =
      keyed(button(canvas, "EarnCoins", "GET COINS", {1, 1}, {-40, -90}, {200, 50}), engine::KeyCode::V);
  bindClick(earn, carousel, &game::PlayerSelection::EarnCoins);
  // The number of coins is put into the text once, while building; changing freeCoinsOnVideo
  // afterwards does not alter the caption.
  GameObject* earnPanel = offerPanel(
      canvas, "EarnCoinPanel",
      "Watch a video and earn " + std::to_string(carousel->freeCoinsOnVideo) + " coins", {640, 340});
  // Return and Escape also belong to SELECT and BACK behind this panel, so while the offer is up
  // it has to keep those keys to itself.
  bindClick(keyed(button(earnPanel, "Watch", "WATCH", {0.5f, 0}, {-130, 70}, {220, 70}), engine::KeyCode::Return),
            carousel, &game::PlayerSelection::ShowRewardedVideo);
  // The panel to close travels as the call's argument, so closing needs no operation of its own.
  keyed(button(earnPanel, "Close", "CLOSE", {0.5f, 0}, {130, 70}, {220, 70}), engine::KeyCode::Escape)
      ->getComponent<Button>()
      ->onClick.addCall(carousel, &game::PlayerSelection::DeactivateObject,
                        engine::Ref<GameObject>(earnPanel));
  carousel->EarnCoinPanel = earnPanel;
}

}  // namespace content
