#pragma once
// The main menu of the multi-scene layout: play, bonus levels, exit dialog, free coins and the
// service buttons. Coins here are "CashPref".
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/engine.hpp"
#include "frontend/menu_support.hpp"
#include "engine/core/process_statics.hpp"

namespace engine {
class AudioSource;
class Button;
class Text;
}  // namespace engine

namespace game {

class MainMenu : public engine::Component {
 public:
  // Set by the play button; a later visit to the menu then drops the extra music object.
  static inline bool isBackToMainMenu = false;
  static inline const auto statics_ = engine::ProcessStatics::keep(isBackToMainMenu);

  engine::Ref<engine::GameObject> loadingScreen;
  engine::Ref<engine::GameObject> exitDialogue;
  std::vector<engine::Ref<engine::GameObject>> UIobjects;
  engine::Ref<engine::AudioSource> audioSource;
  engine::AudioClipPtr buttonSound;
  engine::Ref<engine::GameObject> backGorundMusic;
  std::vector<engine::Ref<engine::GameObject>> RewardedVideoObjects;
  engine::Ref<engine::Text> coinsText;
  engine::Ref<engine::Text> coinsTextMain;
  engine::Ref<engine::GameObject> BonusUnlockStuff;
  std::vector<engine::Ref<engine::Button>> BonusLevels;
  int freeCoinsOnVideo = 250;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

  void btn_play();
  void begin();
  // The robot-elimination levels, from their first level.
  void btn_robotLevels();
  void PlayBonus(int value);
  void Exit();
  void btn_yes();
  void btn_no();
  void QuitThisApp();
  void more_apps();
  void rate_us();
  void sendfeedback();
  void feedback();
  void ShowRewardedVideo();
  void RewardedVideoCompleted();
  void CoinsAlteration(std::string sign);
  void ActivateObject(engine::GameObject* obj);
  void DeactivateObject(engine::GameObject* obj);

  // The names of the operations other parts of the game refer to (the desktop key map); the
  // operations table lists them under these names.
  struct Op {
    static constexpr const char* btn_play = "btn_play";
  };

  const engine::Operations& operations() const override;

 private:
  RewardedVideoSubscription rewarded_;
};

}  // namespace game
