#include "combat/kill_tally.hpp"

#include "combat/health_manager.hpp"
#include "engine/graphics/camera.hpp"
#include "level/game_play.hpp"
#include "player/smooth_follow.hpp"
#include "state/constants.hpp"

namespace game::kills {

namespace {
int activeWithTag(const char* tag) { return static_cast<int>(engine::GameObject::findGameObjectsWithTag(tag).size()); }

void switchOn(engine::Transform* child) {
  if (!child) return;
  child->gameObject().setActive(true);
  if (auto* camera = child->gameObject().getComponent<engine::Camera>()) camera->setEnabled(true);
  if (auto* follow = child->gameObject().getComponent<SmoothFollow>()) follow->setEnabled(true);
}
}  // namespace

void startLevel() {
  HealthManager::playerDead = false;
  Constants::enemiesKilled = Constants::enemyCoptersKilled = Constants::enemyTanksKilled = 0;
  Constants::totalEnemies = activeWithTag("EnemyRobot");
  Constants::totalEnemyCopters = activeWithTag("enemyCopter");
  Constants::totalEnemyTanks = activeWithTag("EnemyTank");
}

bool levelCleared() {
  return Constants::enemiesKilled == Constants::totalEnemies &&
         Constants::enemyCoptersKilled == Constants::totalEnemyCopters &&
         Constants::enemyTanksKilled == Constants::totalEnemyTanks;
}

void robotSplit() {
  Constants::totalEnemies += 1;
  // In the robot-elimination layout every robot that falls is a target, so the halves are too.
  if (engine::findObjectOfType<GamePlay>()) GamePlay::maxTarget += 1;
}

void countFallen(const engine::GameObject& enemy) {
  if (enemy.compareTag("EnemyRobot")) {
    ++Constants::enemiesKilled;
    if (engine::findObjectOfType<GamePlay>()) ++GamePlay::targetCount;
  } else if (enemy.compareTag("enemyCopter")) {
    ++Constants::enemyCoptersKilled;
  } else if (enemy.compareTag("EnemyTank")) {
    ++Constants::enemyTanksKilled;
  }
}

void showKillCamera(engine::GameObject& fallen) {
  engine::Time::setTimeScale(kSlowMotion);
  engine::Transform* camera = fallen.transform().find("Camera");
  if (!camera) camera = fallen.transform().find("roboCam");
  if (!camera) {
    engine::logError("Kill camera: \"", fallen.name(), "\" has no child \"Camera\" or \"roboCam\"");
    return;
  }
  switchOn(camera);
}

}  // namespace game::kills
