#pragma once
// The mission screen of the multi-scene layout: four mission buttons opened by "MissionOpen",
// the unlock-all offer and free coins. Coins are "CashPref".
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

// MissionSelect, the chosen mission, is the run's (state::MissionSelection).
class MissionSelection : public MenuScreen, public state::MissionSelection {
 public:
  engine::Ref<engine::GameObject> loading;
  engine::Ref<engine::GameObject> bg;
  engine::Ref<engine::GameObject> scroll;
  engine::Ref<engine::GameObject> btns;
  std::vector<engine::Ref<engine::Button>> levelsContent;
  engine::Ref<engine::Text> coinsText;
  engine::Ref<engine::Button> unLockLevelMainBtn;
  engine::Ref<engine::Button> unLockLevelPanelBtn;
  std::vector<engine::Ref<engine::GameObject>> RewardedVideoObjects;
  int unlockLevelsPrice = 0;
  // "MissionOpen" as read when the screen was created.
  int MissionOpen = 0;
  int freeCoinsOnVideo = 250;

  // "MissionOpen" brought into 1..4.
  static int repairedMissionOpen(int stored);

  void awake() override;
  void update() override;

  void ChangeScene(std::string levelName);
  void OnBtnBack();
  void OnLoading();
  void UnlockLevels();
  void ShowRewardedVideo();
  void RewardedVideoCompleted() override;
  void ActivateObject(engine::GameObject* obj);
  void DeactivateObject(engine::GameObject* obj);

  const engine::Operations& operations() const override;
};

}  // namespace game
