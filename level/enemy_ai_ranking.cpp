/*
 * Keeps a race position up to date without sorting the cars. Trigger hits advance a rival's
 * checkpoint count, and update compares that count with the player's, falling back on distance to
 * the next waypoint when they are equal. Each rival adds itself to the player's shared CarsInFront
 * or takes itself out again, with its own flag remembering which it did last.
 */
#include "level/enemy_ai_ranking.hpp"

#include "engine/physics/collider.hpp"
#include "level/level_rules.hpp"
#include "player/race_handler.hpp"

namespace game {

namespace {
// Parents come before their children, so the container itself takes index 0 and the first waypoint
// under it index 1, where nextWayPoint begins.
void collect(engine::Transform& t, std::vector<engine::Ref<engine::GameObject>>& out) {
  out.emplace_back(&t.gameObject());
  for (engine::Transform* c : t.children()) collect(*c, out);
}
}  // namespace

void EnemyAIRanking::start() {
  carsInScene.clear();
  for (RaceHandler* r : engine::findObjectsOfType<RaceHandler>()) carsInScene.emplace_back(&r->gameObject());
  for (EnemyAIRanking* e : engine::findObjectsOfType<EnemyAIRanking>()) carsInScene.emplace_back(&e->gameObject());
  raceHandlerObj = engine::findObjectOfType<RaceHandler>();
  waypoints.clear();
  if (engine::GameObject* container = engine::GameObject::find("Waypoints Container")) collect(container->transform(), waypoints);
  // A count for whoever reads a race's log, not a fault.
  engine::log("Race: ", carsInScene.size(), " cars ranked");
}

void EnemyAIRanking::onTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().compareTag("RankCounter")) return;
  auto n = checkpointNumber(other.gameObject().name());
  if (!n) {
    engine::logError("Checkpoint \"", other.gameObject().name(), "\" has no number after its 9-character prefix");
    return;
  }
  currentWayPoint = *n;
  // Only the direct successor counts. After checkpoint 2, touching 4 or 2 again changes just
  // currentWayPoint; touching 3 raises the count to 3 and nextWayPoint to 4.
  if (*n == previousWayPoint + 1) {
    ++checkpointCountEnemy;
    previousWayPoint = *n;
    rightWay = true;
  }
  nextWayPoint = checkpointCountEnemy + 1;
}

void EnemyAIRanking::update() {
  RaceHandler* player = raceHandlerObj.get();
  if (!player) return;
  const int P = player->checkpointCountPlayer;
  const int E = checkpointCountEnemy;
  // C and F are references: C is the total all rivals write to, F belongs to this rival. Say P is
  // 2, E is 3 and both C and F are 0: C and F become 1, and later frames add nothing. When P
  // reaches 4, C drops back to 0 and F clears.
  int& C = player->CarsInFront;
  int& F = currentAICarFrontFlag;
  if (P < E) {
    // Once per change of the flag, not once a frame for as long as the player stays behind.
    if (F != loggedFlag_) {
      engine::logError("Flag: ", F);
      loggedFlag_ = F;
    }
    if (F == 0) {
      engine::logError("player is behind");
      C += 1;
      if (C <= 0) C = 1;
      F = 1;
    }
  } else if (P > E) {
    if (F == 1) {
      engine::logError("player is ahead");
      C -= 1;
      const int cars = static_cast<int>(carsInScene.size());
      if (C > cars) C = cars;
      F = 0;
    }
  } else {
    if (nextWayPoint < 0 || nextWayPoint >= static_cast<int>(waypoints.size()) || !waypoints[static_cast<size_t>(nextWayPoint)])
      return;  // past the end of the course: nothing to compare against
    const engine::Vec3 wp = waypoints[static_cast<size_t>(nextWayPoint)]->transform().position();
    const float rival = engine::distance(wp, transform().position());
    const float me = engine::distance(wp, player->transform().position());
    // Both comparisons are strict, so at equal distances the standing order is kept.
    if (rival < me && F == 0) {
      C += 1;
      F = 1;
    } else if (me < rival && F == 1) {
      C -= 1;
      F = 0;
    }
  }
}

void RankHandler::start() {
  raceHandlers.clear();
  for (RaceHandler* r : engine::findObjectsOfType<RaceHandler>()) raceHandlers.emplace_back(r);
  player = engine::findObjectOfType<RaceHandler>();
  rankings.clear();
  for (EnemyAIRanking* e : engine::findObjectsOfType<EnemyAIRanking>()) rankings.emplace_back(e);
}

}  // namespace game
