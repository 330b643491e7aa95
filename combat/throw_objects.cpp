/*
 * Takes a prop from lying to carried to thrown, driven each frame by the HUD's button flags. While
 * the pick button is pressed the prop hangs on the player until the throw button sends it off;
 * otherwise the distance to the player decides whether the pick button shows.
 */
#include "combat/throw_objects.hpp"

#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"
#include "level/hudscript.hpp"

namespace game {

void ThrowObjects::awake() {
  if (!hud) hud = engine::findObjectOfType<hudscript>();
}

void ThrowObjects::carry() {
  if (auto* body = getComponent<engine::Rigidbody>()) body->isKinematic = true;
  transform().setParent(&Player->transform(), true);
  beingCarried = true;
}

void ThrowObjects::release() {
  if (auto* body = getComponent<engine::Rigidbody>()) body->isKinematic = false;
  transform().setParent(nullptr, true);
  beingCarried = false;
}

void ThrowObjects::update() {
  if (!hud || !Player) return;
  if (hud->pickBtnIsPressed) {
    // Nothing here lowers thrown_ again, so a prop is thrown once and a later press of the pick
    // button does not lift it.
    if (thrown_) {
      if (beingCarried) release();
      return;
    }
    carry();
    if (hud->ThrowBtnPressed) {
      // The body must stop being kinematic before the push, since a kinematic body ignores forces.
      // The push ignores mass: a ThrowForce of 10 adds 10 units per second.
      release();
      // One push, the whole throw: a single step of a continuous force would barely move it.
      if (auto* body = getComponent<engine::Rigidbody>())
        body->addForce(Player->transform().forward() * ThrowForce, engine::ForceMode::VelocityChange);
      thrown_ = true;
      invoke("countThrow", 1);
    }
    return;
  }
  const bool near = engine::distance(transform().position(), Player->transform().position()) < kReach;
  // Drops a throw press left from earlier, which would otherwise throw the prop on the frame it is
  // picked up.
  if (near) hud->ThrowBtnPressed = false;
  setShown(hud->ObjPickBtn, near);
}

void ThrowObjects::onCollisionEnter(const engine::Collision& collision) {
  if (!hud || !hud->ThrowBtnPressed || !collision.gameObject || collision.gameObject->compareTag("Player")) return;
  if (explodedPrefab) engine::instantiate(explodedPrefab, transform().position(), transform().rotation());
}

const engine::Operations& ThrowObjects::operations() const {
  static const engine::Operations table =
      engine::Operations(Component::operations()).add("countThrow", &ThrowObjects::countThrow);
  return table;
}

}  // namespace game
