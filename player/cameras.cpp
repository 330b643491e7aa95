/*
 * View motion worked out once per frame: a spinner turns its own object by speed times frame time,
 * and the minimap camera copies its target's position in lateUpdate.
 */
#include "player/cameras.hpp"

#include "state/constants.hpp"

namespace game {

using engine::Vec3;

void ObjectRotation::update() {
  if (!canMove) return;
  const float step = speed * engine::Time::deltaTime();
  if (x) transform().rotate(Vec3(-step, 0, 0));
  if (y) transform().rotate(Vec3(0, step, 0));
  if (z) transform().rotate(Vec3(0, 0, step));
}

void MiniMapCameraFollow::start() {
  const int i = state::PlayerSelection::SelectCount;
  // With an empty list the target set beforehand stays, so a caller can clear the list to impose
  // its own.
  if (i >= 0 && i < static_cast<int>(player.size())) target = player[static_cast<size_t>(i)];
}

void MiniMapCameraFollow::lateUpdate() {
  if (!target) return;
  const engine::Transform& t = target->transform();
  transform().setPosition(Vec3(t.position().x, height, t.position().z));
  if (rotataion) transform().setRotation(t.rotation());
}

}  // namespace game
