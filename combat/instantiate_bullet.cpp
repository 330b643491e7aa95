/*
 * Fires one shot per call from the muzzle toward the point BulletScript finds under the crosshair,
 * then turns this component's own object to face that point. All four references must be set; if
 * one is missing, the call logs an error and does nothing.
 */
#include "combat/instantiate_bullet.hpp"

#include "combat/bullet_script.hpp"
#include "engine/graphics/camera.hpp"

namespace game {

void instantiateBullet::bulletInstantiate() {
  if (!robotBullet || !bulletPoint || !crossHair || !mainCamera) {
    engine::logError("instantiateBullet: needs robotBullet, bulletPoint, crossHair and mainCamera");
    return;
  }
  const std::optional<engine::Vec3> aim = BulletScript::crosshairAim(*crossHair, *mainCamera, &gameObject());
  if (!aim) return;
  BulletScript::fire(robotBullet, bulletPoint->transform(), gameObject(), kSpeed, aim);
  transform().lookAt(*aim);
}

const engine::Operations& instantiateBullet::operations() const {
  static const engine::Operations table =
      engine::Operations(Component::operations()).add("bulletInstantiate", &instantiateBullet::bulletInstantiate);
  return table;
}

}  // namespace game
