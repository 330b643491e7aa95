#include "level/checkpoint_reached_check.hpp"

#include "engine/graphics/camera.hpp"
#include "engine/physics/collider.hpp"
#include "level/hudscript.hpp"
#include "player/smooth_follow.hpp"

namespace game {

void CheckpointReachedCheck::onTriggerEnter(engine::Collider& other) {
  // Switched on only in the levels where this character carries the delivery; elsewhere the
  // "Finish" zones are the robot's parking spots.
  if (!enabled()) return;
  engine::GameObject& o = other.gameObject();
  if (!o.compareTag("Finish")) return;
  o.setActive(false);  // the marker goes, so it cannot fire again
  if (engine::Transform* cam = transform().find("Camera")) {
    if (auto* c = cam->gameObject().getComponent<engine::Camera>()) c->setEnabled(true);
    if (auto* f = cam->gameObject().getComponent<SmoothFollow>()) f->setEnabled(true);
  }
  startRoutine(completeAfter(2));
}

engine::Routine CheckpointReachedCheck::completeAfter(float seconds) {
  co_await engine::seconds(seconds);
  if (hudscript* hud = engine::findObjectOfType<hudscript>()) hud->DisplayLevelComplete();
  else engine::logError("CheckpointReachedCheck: no hudscript in the scene");
}

void CheckpointReachedCheck::BoyPickupAnimationEvent() {
  if (pizzaBoy) pizzaBoy->setActive(false);
  engine::GameObject* arms = engine::GameObject::findWithTag("boyInArms");
  engine::Transform* boy = arms ? arms->transform().findInDescendants("CH_Civilian_Male_03_LOD0") : nullptr;
  if (!boy) {
    engine::logError("CheckpointReachedCheck: no \"CH_Civilian_Male_03_LOD0\" under the object tagged \"boyInArms\"");
    return;
  }
  // The boy's skinned mesh; our meshes are primitive renderers.
  if (auto* mesh = boy->gameObject().getComponent<engine::MeshRenderer>()) mesh->setEnabled(true);
}

const engine::Operations& CheckpointReachedCheck::operations() const {
  static const engine::Operations t = engine::Operations(engine::Component::operations())
                                          .add("BoyPickupAnimationEvent", &CheckpointReachedCheck::BoyPickupAnimationEvent);
  return t;
}

}  // namespace game
