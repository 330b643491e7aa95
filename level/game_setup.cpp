#include "level/game_setup.hpp"

#include "combat/health_manager.hpp"
#include "combat/kill_tally.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/input/input.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/text.hpp"
#include "level/game_play.hpp"
#include "level/level_rules.hpp"
#include "state/game_data.hpp"
#include "state/constants.hpp"
#include "state/scenes.hpp"

namespace game {

using engine::Time;

namespace {
void place(engine::GameObject& what, const engine::GameObject& where) {
  what.transform().setPositionAndRotation(where.transform().position(), where.transform().rotation());
}
}  // namespace

void GameSetup::awake() {
  // Opened with no level of 1..20 chosen (straight into the scene), it plays its first level:
  // otherwise no spawn point or robot matches and the goal would be whatever the last level left.
  if (state::LevelSelection::LevelSelect < 1 || state::LevelSelection::LevelSelect > kLastLevel) {
    engine::logWarning("GameSetup: no robot level ", state::LevelSelection::LevelSelect, " chosen, playing level 1");
    state::select({.mission = 1, .level = 1});
  }
  const int level = state::LevelSelection::LevelSelect;
  // Lists shorter than the level's position are skipped: nothing matches.
  for (size_t i = 0; i < PlayerSpawnPoints.size(); ++i) {
    if (!matchesLevel(static_cast<int>(i), level)) continue;
    if (player && PlayerSpawnPoints[i]) place(*player, *PlayerSpawnPoints[i]);
    GamePlay::maxTarget = static_cast<int>(i) + 1;
  }
  for (size_t i = 0; i < enemyRobots.size(); ++i) {
    if (!matchesLevel(static_cast<int>(i), level)) continue;
    for (size_t k = 0; k <= i; ++k) setShown(enemyRobots[k], true);  // level k of a mission brings k robots
  }
  kills::startLevel();
}

void GameSetup::start() {
  Time::setTimeScale(0);
  bulletCount = static_cast<float>(maxBullet);
  timePassed = 0;
  maxTarget = GamePlay::maxTarget;
  if (levelNoText) levelNoText->text = "Level " + std::to_string(state::LevelSelection::LevelSelect);
  if (missionStatement) missionStatement->text = "Eliminate all the enemy robots from the city";
  maxTime = levelClockFor(levelNo, maxTime);
  setShown(missionStatementDialogue, true);
  adShow = true;
  rewardedCash = 20;
  MissionStart = false;
  Time::setTimeScale(1);
  timePassed = maxTime;
  pauseActive = true;
  timeUp = false;
  isCrashed = isLevelFinish = gameOver = false;
  isDead = false;
  setShown(timeBar, isTimeCount);
  for (const char* name : {"levelComplete", "levelFailed", "gamePlay", "button"}) clips_[name] = engine::AudioClip::load(name);
  if (auto* source = getComponent<engine::AudioSource>()) {
    source->clip = clips_["gamePlay"];
    source->play();
  }
}

void GameSetup::update() {
  if (gameOver) setShown(missionStatementDialogue, false);
  maxTarget = GamePlay::maxTarget;  // a split robot's halves are targets too
  if (targetText) targetText->text = std::to_string(maxTarget - GamePlay::targetCount);
  if (isTimeCount) {
    timePassed -= Time::deltaTime();
    if (timeText) timeText->text = clockText(timePassed, maxTime);
  }
  if (cashText) cashText->text = std::to_string(engine::Prefs::getInt(keys::cashPref, 0));
  // The back key: in play it pauses; how-to-play and the pause dialogue close as their own
  // buttons close them; a dialogue's button that has the key (the statement's way back) has it.
  if (engine::backKeyLeftToScreen()) {
    if (isShown(howToPlay) || isShown(pauseDialogue)) Resume();
    else if (!pauseActive) Pause();
  }

  if (adShow && (isCrashed || gameOver || (timePassed <= 0 && !timeUp))) {
    timeUp = true;
    adShow = false;
    play("levelFailed");
    setShown(pauseButton, false);
    hideDialogues();
    if (isCrashed) setShown(crashDialogue, true);
    else if (gameOver) setShown(gameOverDialogue, true);
    else if (timePassed <= 0) setShown(timeUpDialogue, true);
    HideUI();
  }
  // Only once the statement has been read and play began: a goal met behind it waits for Play.
  if (isLevelFinish && adShow && MissionStart) {
    adShow = false;
    engine::Prefs::addInt(keys::cashPref, rewardedCash);
    play("levelComplete");
    pauseActive = true;
    hideDialogues();
    setShown(successDialogue, true);
    levelNo = state::LevelSelection::LevelSelect;
    gameData::UnlockProgress(levelNo, state::MissionSelection::MissionSelect);
    engine::log("LevelOpen", engine::Prefs::getInt(keys::levelOpen, 0));
    HideUI();
  }
}

void GameSetup::hideDialogues() {
  // An outcome is the only dialog on the screen.
  for (auto* d : {&missionStatementDialogue, &pauseDialogue, &howToPlay}) setShown(*d, false);
}

void GameSetup::btn_Play() {
  click();
  setShown(swipeSprite, true);
  Time::setTimeScale(1);
  MissionStart = true;
  pauseActive = false;
  timePassed = maxTime;
  ShowUI();
  setShown(missionStatementDialogue, false);
}

void GameSetup::Pause() {
  click();
  HideUI();
  pauseActive = true;
  setShown(pauseDialogue, true);
  isTimeCount = false;
  Time::setTimeScale(0);
}

void GameSetup::Resume() {
  Time::setTimeScale(1);
  engine::log("Resume");
  click();
  if (isShown(howToPlay)) {
    setShown(howToPlay, false);
  } else {
    ShowUI();
    pauseActive = false;
    setShown(pauseDialogue, false);
  }
  // The clock is not restarted: a paused level plays on untimed.
}

void GameSetup::HowToPlay() {
  click();
  isTimeCount = false;
  HideUI();
  setShown(howToPlay, true);
  Time::setTimeScale(0);
}

void GameSetup::LevelFinish(float timeDelay) {
  HideUI();
  startRoutine(levelFinishRoutine(timeDelay));
}

engine::Routine GameSetup::levelFinishRoutine(float timeDelay) {
  engine::log("Finish");
  co_await engine::seconds(timeDelay);
  isLevelFinish = true;
}

void GameSetup::GameOver(float timeDelay) {
  HideUI();
  startRoutine(gameOverRoutine(timeDelay));
}

engine::Routine GameSetup::gameOverRoutine(float timeDelay) {
  co_await engine::seconds(timeDelay);
  isDead = true;
  gameOver = true;
}

void GameSetup::btn_main() {
  click();
  engine::SceneManager::loadSceneAsync(0);
}

void GameSetup::btn_next() {
  Time::setTimeScale(1);
  click();
  // After the last level there is none to play: back to the menu.
  if (state::LevelSelection::LevelSelect >= kLastLevel) {
    engine::SceneManager::loadSceneAsync(0);
    return;
  }
  state::LevelSelection::LevelSelect += 1;
  engine::SceneManager::loadSceneAsync(scenes::kRobotLevels);
}

void GameSetup::btn_restart() {
  Time::setTimeScale(1);
  click();
  engine::SceneManager::loadSceneAsync(engine::SceneManager::activeSceneIndex());
}

void GameSetup::ChangeScene(int sceneNo) {
  click();
  engine::SceneManager::loadSceneAsync(sceneNo);
}

void GameSetup::CoinsDeduction(int coinsDeduction) {
  engine::Prefs::addInt(keys::cashPref, -static_cast<int64_t>(coinsDeduction));
}

void GameSetup::HealthIncrement(int health) {
  currentHealth += static_cast<float>(health);
  // The object named "Player"; where the player is the robot, its form shown now (every form
  // carries the "Player" tag and hands its health to the next).
  engine::GameObject* p = engine::GameObject::find("Player");
  if (!p) p = engine::GameObject::findWithTag("Player");
  if (auto* h = p ? p->getComponent<HealthManager>() : nullptr) h->currentHealth += static_cast<float>(health);
}

void GameSetup::ButtonCheck() { engine::log("Button Pressed"); }

void GameSetup::click() { play("button"); }

void GameSetup::play(const char* clip) {
  auto* source = getComponent<engine::AudioSource>();
  auto it = clips_.find(clip);
  if (source && it != clips_.end() && it->second) source->playOneShot(it->second);
}

const engine::Operations& GameSetup::operations() const {
  static const engine::Operations t = engine::Operations(ControlHub::operations())
                                          .add(Op::btn_Play, &GameSetup::btn_Play)
                                          .add(Op::Pause, &GameSetup::Pause)
                                          .add(Op::Resume, &GameSetup::Resume)
                                          .add("HowToPlay", &GameSetup::HowToPlay)
                                          .add("LevelFinish", &GameSetup::LevelFinish)
                                          .add("GameOver", &GameSetup::GameOver)
                                          .add(Op::btn_main, &GameSetup::btn_main)
                                          .add(Op::btn_next, &GameSetup::btn_next)
                                          .add(Op::btn_restart, &GameSetup::btn_restart)
                                          .add("ChangeScene", &GameSetup::ChangeScene)
                                          .add("CoinsDeduction", &GameSetup::CoinsDeduction)
                                          .add("HealthIncrement", &GameSetup::HealthIncrement)
                                          .add("ButtonCheck", &GameSetup::ButtonCheck);
  return t;
}

}  // namespace game
