#include "level/move_towards.hpp"

#include "engine/animation/animation.hpp"
#include "level/game_setup.hpp"

namespace game {

void MoveTowards::start() {
  pointCount = 0;
  targertArray.clear();
  if (MovingPoints)
    for (engine::Transform* child : MovingPoints->transform().children()) targertArray.emplace_back(&child->gameObject());
  target = targertArray.empty() ? nullptr : targertArray.front();
}

void MoveTowards::update() {
  engine::Transform& self = transform();
  // The target is brought up to date before measuring: measured against the point just
  // reached, the walker would count it twice and skip every other point of its path.
  if (!targertArray.empty()) target = targertArray[static_cast<size_t>(pointCount)];
  if (!target) return;  // no path: nothing to walk
  distance = engine::distance(self.position(), target->transform().position());

  if (distance == 0) {
    ++pointCount;
    engine::log("Point Count", pointCount);
  }
  if (pointCount == static_cast<int>(targertArray.size())) {
    engine::log("Array length", targertArray.size());
    engine::log("Reached");
    if (auto* clips = getComponent<engine::Animation>()) clips->crossFade("idle");
    isMove = false;
    pointCount = 0;
    GameSetup::isLevelFinish = true;
  }
  // The escort sets off when the player presses play, not behind the mission statement.
  if (isMove && GameSetup::MissionStart) {
    const engine::Vec3 to = target->transform().position();
    const engine::Vec3 dir = to - self.position();
    if (engine::sqrMagnitude(dir) > 0) {
      const engine::Quat look = engine::lookRotation(dir);
      self.setRotation(engine::slerp(self.rotation(), look, engine::Time::deltaTime() * damping));
    }
    self.setPosition(engine::moveTowards(self.position(), to, moveSpeed * engine::Time::deltaTime()));
  }
}

}  // namespace game
