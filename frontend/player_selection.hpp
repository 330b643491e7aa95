#pragma once
// The vehicle carousel of the multi-scene layout: one vehicle at a time, arrows, a price or state
// label, buy and select. Coins are "CashPref"; ownership is "Player" + n + "Buy".
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/engine.hpp"
#include "frontend/menu_support.hpp"
#include "state/constants.hpp"

namespace engine {
class AudioSource;
class Button;
class Text;
}  // namespace engine

namespace game {

// SelectCount, the carousel position of the chosen vehicle, is the run's (state::PlayerSelection).
class PlayerSelection : public MenuScreen, public state::PlayerSelection {
 public:
  int maxSelectCount = 0;
  std::vector<engine::Ref<engine::GameObject>> Players;
  std::vector<engine::Ref<engine::GameObject>> Features;
  std::vector<int> prices;
  engine::Ref<engine::GameObject> leftBtn;
  engine::Ref<engine::GameObject> rightBtn;
  engine::Ref<engine::Button> BuyBtn;
  engine::Ref<engine::Button> SelectBtn;
  engine::Ref<engine::Text> buyText;
  engine::Ref<engine::Text> coins;
  engine::Ref<engine::GameObject> EarnCoinPanel;
  engine::Ref<engine::AudioSource> audioSource;
  int freeCoinsOnVideo = 250;

  void awake() override;
  void update() override;

  void SelectionBtn(std::string direction);
  void BuyButton();
  void ChangeScene(int levelno);
  void ActivateObject(engine::GameObject* obj);
  void DeactivateObject(engine::GameObject* obj);
  void EarnCoins();
  void ShowRewardedVideo();
  void RewardedVideoCompleted() override;

  const engine::Operations& operations() const override;
};

}  // namespace game
