#pragma once
// The vehicle carousel of the multi-scene layout: one vehicle at a time, arrows, a price or state
// label, buy and select. Coins are "CashPref"; ownership is "Player" + n + "Buy".
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/engine.hpp"
#include "frontend/menu_support.hpp"

namespace engine {
class AudioSource;
class Button;
class Text;
}  // namespace engine

namespace game {

class PlayerSelection : public engine::Component {
 public:
  // Carousel position of the chosen vehicle, 0 = first. What the menus chose travels into the
  // level through this process-wide value; it is not saved and starts at 0 with the process.
  static inline int SelectCount = 0;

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
  engine::AudioClipPtr buttonSound;
  engine::Ref<engine::AudioSource> audioSource;
  int freeCoinsOnVideo = 250;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

  void SelectionBtn(std::string direction);
  void BuyButton();
  void ChangeScene(int levelno);
  void ActivateObject(engine::GameObject* obj);
  void DeactivateObject(engine::GameObject* obj);
  void EarnCoins();
  void ShowRewardedVideo();
  void RewardedVideoCompleted();

  const engine::Operations& operations() const override;

 private:
  void click();
  RewardedVideoSubscription rewarded_;
};

}  // namespace game
