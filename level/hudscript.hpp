#pragma once
// The hub of a "Gameplay" level: the opening (mission details, fade, count-down), the control
// set of the player's form, the HUD buttons, and the end of the level (complete, failed, time
// up, rewarded revive, next / retry / menu). It does not judge the level: the components that
// know the goal call DisplayLevelComplete / DisplayLevelFailed / TimeUpFailed.
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "level/control_hub.hpp"

namespace engine {
class Text;
class Image;
class Camera;
class Animator;
class AudioSource;
}  // namespace engine

namespace game {

class RaceHandler;
class FlyingControl;
class CameraZoomIn;

class hudscript : public ControlHub {
 public:
  // Panels.
  engine::Ref<engine::GameObject> gameScreen, pauseScreen, missionDetails, levelFailed, timesUp, levelComplete;
  engine::Ref<engine::GameObject> panelcar1, panelcar2, panelcar3;
  std::vector<engine::Ref<engine::GameObject>> canvasList;  // hidden at failure; 0 and 1 come back on revive
  // Buttons, hints and markers.
  engine::Ref<engine::GameObject> CarFlyBtn, ObjPickBtn, ObjThrowBtn, lookText, moveText, crosshair, zoomCam, miniMap;
  engine::Ref<engine::GameObject> pizzaPickText, moveToNextPointText, ParkingBarBG, parkingBar;
  engine::Template hitEffect;
  engine::Ref<engine::GameObject> CarKitCanvas;  // carries the driving canvas (pedals, steering)
  // Texts.
  engine::Ref<engine::Text> countdown, milesText, ScoreText, motivationText, completeReward, hudtext;
  engine::Ref<engine::Text> timeText;  // the seconds left on a level's clock
  std::vector<engine::Ref<engine::Text>> CashWallet;
  // Images.
  engine::Ref<engine::Image> timeBar, healthBarImg;
  // The HUD's gun.
  engine::Ref<engine::GameObject> crossHair;
  engine::Ref<engine::Camera> mainCamera;
  std::vector<engine::Ref<engine::GameObject>> bulletSpawnPoints;
  engine::Template bulletPrefab;
  // Sound sources: button click, outcome stings, explosion.
  engine::Ref<engine::AudioSource> btnClicked, completeSound, failedSound, explosion;
  int reward = 0;
  float totalTime = 10;
  engine::Ref<RaceHandler> ranceHandler;

  // Found when created or started.
  engine::Ref<engine::GameObject> player, wings, imgFader, missionDetailCamera, mCamera, CarFlyingCanvas;
  engine::Ref<FlyingControl> flyCont;  // the on-foot hero's, in the levels that have one
  engine::Ref<CameraZoomIn> camZoom;

  int punchBtnPressedCount = 0;
  bool pickBtnIsPressed = false;
  bool ThrowBtnPressed = false;
  bool levelcompleted = false;
  bool timeupOnce = false;
  bool levelFailOnce = false;
  bool failurePending = false;  // stopped for a failure whose panel is still to come
  float remTime = 0;

  // The names of the operations other parts of the game refer to (the desktop key map); the
  // operations table lists them under these names.
  struct Op {
    static constexpr const char* OnFlyBtnPressed = "OnFlyBtnPressed";
    static constexpr const char* OnDrivingModePressed = "OnDrivingModePressed";
    static constexpr const char* PauseGame = "PauseGame";
    static constexpr const char* ResumeGame = "ResumeGame";
    static constexpr const char* OnDonePressed = "OnDonePressed";
    static constexpr const char* onNextPressed = "onNextPressed";
    static constexpr const char* onRetryPressed = "onRetryPressed";
    static constexpr const char* onMenuPressed = "onMenuPressed";
    static constexpr const char* onZoomPressed = "onZoomPressed";
    static constexpr const char* PickUpBtnPressed = "PickUpBtnPressed";
    static constexpr const char* OnThrowPressed = "OnThrowPressed";
    static constexpr const char* PunchBtnPressed = "PunchBtnPressed";
    static constexpr const char* KickBtnPressed = "KickBtnPressed";
    static constexpr const char* BatbtnPressed = "BatbtnPressed";
    static constexpr const char* DoFire = "DoFire";
    static constexpr const char* CarOnePressed = "CarOnePressed";
    static constexpr const char* CarTwoPressed = "CarTwoPressed";
    static constexpr const char* CarThreePressed = "CarThreePressed";
    static constexpr const char* CarPanelBack = "CarPanelBack";
    static constexpr const char* GunDrop = "GunDrop";
  };

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void start() override;
  void update() override;

  // --- opening and controls ---
  void OnFlyBtnPressed();
  void OnDrivingModePressed();
  void PauseGame();
  void ResumeGame();
  void CarOnePressed();
  void CarTwoPressed();
  void CarThreePressed();
  void CarPanelBack();
  void OnDonePressed();
  void onZoomPressed();
  void PickUpBtnPressed();
  void OnThrowPressed();
  void PunchBtnPressed();
  void KickBtnPressed();
  void BatbtnPressed();
  void ShootBtnPressed(bool value);
  void DoFire();
  void GunDrop();

  // --- outcome ---
  // The level has stopped for its failure, and its panel follows later (after the splash): it
  // takes no pause meanwhile, since resuming would restart a level that has ended.
  void FailurePending();
  void DisplayLevelComplete();
  void DisplayLevelFailed();
  void TimeUpFailed();
  engine::Routine displayCompleteWait();
  engine::Routine enemyGap();
  engine::Routine playerGap();
  engine::Routine levelClock();
  void enemyGapCall();
  void playerGapCall();
  void showRewardedVideo();
  void RestartGameAfterRewarded();
  void onNextPressed();
  void onRetryPressed();
  void onMenuPressed();
  void UpdateScore();
  void UpdateCompleteScore();

  const engine::Operations& operations() const override;

 private:
  int rewardedSubscription_ = 0;
  engine::Routine intro();
  bool ended() const;
  engine::Routine countDown();
  // Each count-down word comes in large and settles to its size.
  void countdownWord(const char* word);
  engine::Routine popCountdown();
  float countdownSize_ = 0;
  void onBackKey();
  void setDrivingCanvas(bool on);
  void setRivalsDriving(bool on, bool logEach = false);
  void setCamera(const engine::Ref<engine::GameObject>& object, bool on);
  void setFader(bool on);
  void tweenWings(float scale);
  void playSound(const engine::Ref<engine::AudioSource>& source);
  void click() { playSound(btnClicked); }
  engine::Animator* playerAnimator() const;
  void releasePlayer();
  void stopEnemies();  // the time is up: robots and helicopters stand down
};

}  // namespace game
