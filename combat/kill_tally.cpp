/*
 * Keeps the fallen and the total for three kinds of enemy, told apart by tag, in the shared
 * Constants. startLevel has to run when the enemies are already in the scene, because it counts
 * them there; after that countFallen raises the tallies and levelWon compares them. downCopter and
 * downTank carry out a one-blow kill themselves instead of waiting for HealthManager's death: they
 * count first, then test for the win, so that the last kill sees its own count.
 */
#include "combat/kill_tally.hpp"

#include "combat/enemy_copter_ai.hpp"
#include "combat/effects.hpp"
#include "combat/health_manager.hpp"
#include "engine/audio/audio.hpp"
#include "engine/fx/minimap_marker.hpp"
#include "engine/navigation/navigation.hpp"
#include "engine/physics/collider.hpp"
#include "level/hudscript.hpp"
#include "player/hero_character.hpp"
#include "engine/graphics/camera.hpp"
#include "level/game_play.hpp"
#include "player/smooth_follow.hpp"
#include "state/constants.hpp"

namespace game::kills {

namespace {
int activeWithTag(const char* tag) { return static_cast<int>(engine::GameObject::findGameObjectsWithTag(tag).size()); }

// Activating an object does not enable components that were disabled on it, so the camera and its
// follower are switched on one by one.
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

bool levelWon() { return levelCleared() && !Constants::isEscapeLevel; }

// The test is equality for each kind, so every fall must be counted exactly once: with 3 robots, a
// fourth count would give 4 against 3 and the level could no longer clear. A kind with no enemies
// passes as 0 against 0.
bool levelCleared() {
  return Constants::enemiesKilled == Constants::totalEnemies &&
         Constants::enemyCoptersKilled == Constants::totalEnemyCopters &&
         Constants::enemyTanksKilled == Constants::totalEnemyTanks;
}

// Two robots in and one out is a net gain of one: a total of 4 becomes 5.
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
  // Time slows before the camera is looked for, so a fallen enemy with no camera child still
  // leaves the game in slow motion.
  engine::Time::setTimeScale(kSlowMotion);
  engine::Transform* camera = fallen.transform().find("Camera");
  if (!camera) camera = fallen.transform().find("roboCam");
  if (!camera) {
    engine::logError("Kill camera: \"", fallen.name(), "\" has no child \"Camera\" or \"roboCam\"");
    return;
  }
  // Kept when the enemy goes: a tank is removed at once, a felled robot soon after.
  camera->setParent(nullptr, true);
  switchOn(camera);
}

namespace {
// What a kill needs from the scene, looked up afresh for each blow. Either pointer may be null:
// without a HUD there is no explosion sound or complete screen, without a hero no explosion effect
// or wreck.
struct Scene {
  hudscript* hud = engine::findObjectOfType<hudscript>();
  HeroCharacter* hero = engine::findObjectOfType<HeroCharacter>(true);
};

void boom(const Scene& s, const engine::GameObject& at) {
  if (s.hud && s.hud->explosion) s.hud->explosion->play();
  if (s.hero) effectAt(s.hero->heli_explode, at.transform().position(), 3);
}

void wreck(const engine::Template& tmpl, const engine::GameObject& at) {
  if (tmpl) engine::instantiate(tmpl, at.transform().position(), at.transform().rotation());
}

void removeMarker(engine::GameObject& o) {
  if (auto* m = o.getComponent<engine::MinimapMarker>()) m->remove(true);
}

void finishIfWon(const Scene& s) {
  if (!levelWon() || !s.hud) return;
  setShown(s.hud->gameScreen, false);
  s.hud->startRoutine(s.hud->displayCompleteWait());
}
}  // namespace

void downCopter(engine::GameObject& copter) {
  auto* box = copter.getComponent<engine::BoxCollider>();
  auto* ai = copter.getComponent<enemyCopterAI>();
  // This function turns the collider off and clears isAlive, and HealthManager::enemyDeath clears
  // isAlive as well, so a helicopter brought down by either path is not counted again here.
  if ((box && !box->enabled()) || (ai && !ai->isAlive)) return;  // already down
  const Scene s;
  countFallen(copter);
  if (levelWon()) {
    if (s.hud) setShown(s.hud->miniMap, false);
    showKillCamera(copter);
  }
  boom(s, copter);
  if (auto* agent = copter.getComponent<engine::NavMeshAgent>()) agent->setEnabled(false);
  if (ai) {
    ai->isAlive = false;
    ai->setEnabled(false);
  }
  if (box) box->setEnabled(false);
  for (auto* audio : copter.getComponents<engine::AudioSource>()) audio->setEnabled(false);
  removeMarker(copter);
  for (auto* mesh : copter.getComponentsInChildren<engine::MeshRenderer>(true)) mesh->setEnabled(false);
  // The object and its health live on. Without this latch, damage that later took the health to
  // zero would run die and count the same helicopter twice.
  if (auto* health = copter.getComponent<HealthManager>()) health->characterDead = true;  // one death only
  if (s.hero) wreck(s.hero->wreckedPrefab_heli, copter);
  finishIfWon(s);
}

void downTank(engine::GameObject& tank) {
  // A tank already marked for removal has been counted; a second collider touching it must not
  // count it again.
  if (tank.isDestroying()) return;
  const Scene s;
  countFallen(tank);
  if (levelWon()) showKillCamera(tank);
  removeMarker(tank);
  boom(s, tank);
  engine::destroy(&tank);
  if (s.hero) wreck(s.hero->wreckedPrefab_tank, tank);
  finishIfWon(s);
}

}  // namespace game::kills
