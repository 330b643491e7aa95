#pragma once
// The level screen of the multi-scene layout: the five levels of the chosen mission, opened by
// "LevelOpen", and the watch-a-video offer that opens one more.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/engine.hpp"
#include "frontend/menu_support.hpp"

namespace engine {
class AudioSource;
class Button;
}  // namespace engine

namespace game {

class LevelSelection : public engine::Component {
 public:
  // The chosen global level number, (mission - 1) * 5 + level. Process-wide, never saved.
  static inline int LevelSelect = 0;

  engine::Ref<engine::GameObject> loading;
  engine::AudioClipPtr buttonSound;
  std::vector<engine::Ref<engine::Button>> levelsContent;
  engine::Ref<engine::GameObject> unlockLevelBtn;
  engine::Ref<engine::GameObject> watchVideoPanel;
  // "LevelOpen" as read when the screen was created.
  int levelOpen = 0;

  // "LevelOpen" brought into 1..25.
  static int repairedLevelOpen(int stored);
  // How many levels of `mission` are open (may be below 0 or above 5).
  static int openLevelsIn(int levelOpen, int mission);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

  void OnBtnLevel(std::string levelName);
  void OnBtnBack();
  void OnLoading();
  void SceneChange(int SceneNo);
  void ShowRewardedVideo();
  void RewardedVideoCompleted();

  const engine::Operations& operations() const override;

 private:
  void click();
  RewardedVideoSubscription rewarded_;
};

}  // namespace game
