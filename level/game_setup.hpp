#pragma once
// The controller of the robot-elimination levels (scene "levels"): mission statement, level
// clock, pause and how-to-play, cash label and its own outcome dialogs. It sits on the object
// named "MainCamera" beside GamePlay.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "level/control_hub.hpp"
#include "engine/core/process_statics.hpp"

namespace engine {
class Text;
class AudioSource;
struct AudioClip;
}  // namespace engine

namespace game {

class GameSetup : public ControlHub {
 public:
  // Process-wide; the start step sets every one again except levelNo.
  static inline float timePassed = 0;  // seconds left on the level clock
  static inline bool isLevelFinish = false;
  static inline bool isCrashed = false;
  static inline bool gameOver = false;
  static inline bool pauseActive = false;
  static inline bool adShow = false;  // the outcome has not been shown yet
  static inline bool MissionStart = false;
  static inline int levelNo = 0;  // the level most recently completed in this process
  static inline float bulletCount = 0;
  static inline const auto statics_ = engine::ProcessStatics::keep(timePassed, isLevelFinish, isCrashed, gameOver, pauseActive,
                                                                   adShow, MissionStart, levelNo, bulletCount);

  engine::Ref<engine::GameObject> timeBar, howToPlay, successDialogue, timeUpDialogue, missionStatementDialogue,
      pauseButton, pauseDialogue, crashDialogue, gameOverDialogue;
  engine::Ref<engine::Text> cashText, timeText, targetText, levelNoText, missionStatement;
  engine::Ref<engine::GameObject> swipeSprite;
  float maxTime = 150;
  int maxBullet = 0;
  std::vector<engine::Ref<engine::GameObject>> PlayerSpawnPoints;
  std::vector<engine::Ref<engine::GameObject>> enemyRobots;
  engine::Ref<engine::GameObject> player;
  bool isTimeCount = false;
  float currentHealth = 0;
  bool showMissionStatement = true;

  int maxTarget = 0;
  int rewardedCash = 20;
  bool timeUp = false;
  bool isDead = false;

  void awake() override;
  void start() override;
  void update() override;

  void btn_Play();
  void Pause();
  void Resume();
  void HowToPlay();
  void LevelFinish(float timeDelay);
  void GameOver(float timeDelay);
  void btn_main();
  void btn_next();
  void btn_restart();
  void ChangeScene(int sceneNo);
  void CoinsDeduction(int coinsDeduction);
  void HealthIncrement(int health);
  void ButtonCheck();

  // The names of the operations other parts of the game refer to (the desktop key map); the
  // operations table lists them under these names.
  struct Op {
    static constexpr const char* btn_Play = "btn_Play";
    static constexpr const char* Pause = "Pause";
    static constexpr const char* Resume = "Resume";
    static constexpr const char* btn_next = "btn_next";
    static constexpr const char* btn_restart = "btn_restart";
    static constexpr const char* btn_main = "btn_main";
  };

  const engine::Operations& operations() const override;

 private:
  void click();
  void hideDialogues();
  void play(const char* clip);
  engine::Routine levelFinishRoutine(float timeDelay);
  engine::Routine gameOverRoutine(float timeDelay);
  std::map<std::string, std::shared_ptr<const engine::AudioClip>> clips_;
};

}  // namespace game
