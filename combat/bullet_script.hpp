#pragma once
// The one projectile of the game, fired by every gun, the player's and the enemies'. A shot
// flies on the velocity its shooter gave it, finds what it hits (a short look-ahead ray each
// frame, or a contact), applies that one hit by the target's tag and its shooter's tag, and is
// removed.
#include <optional>
#include <string>

#include "engine/core/engine.hpp"

namespace engine {
class Camera;
struct RaycastHit;
}  // namespace engine

namespace game {

class BulletScript : public engine::Component {
 public:
  engine::Template hitExplosionPrefab;   // impact effect spawned at every hit
  engine::Ref<engine::GameObject> fireSource;  // the shooter; its tag decides friend or foe
  bool fireHit = false;                  // a shot handles at most one hit
  float palyerDamage = 5;                // per hit on the player; replaced by the level's value
  engine::Template roboHalved;           // what a full-size robot splits into

  static constexpr float kLookAhead = 1.3f;
  static constexpr int kLayer = 8;  // the bullet templates' layer, which does not meet itself
  static constexpr float kLifetime = 5.0f;
  static constexpr float kCrosshairReach = 10000.0f;
  static constexpr float kHalfDamage = 25;  // a half-size robot's whole health
  // Where the two halves of a split robot stand, from where it stood.
  static inline const engine::Vec3 kSplitOffsets[2] = {{3, 0, 2}, {-3, 0, 0}};

  // The shot procedure every gun uses: a copy of `bullet` at the muzzle's pose, fired by
  // `shooter`, turned to face `aim` when given, flying along its forward axis at speed x the
  // fixed step (speed 0: it lies at the muzzle), removed after five seconds.
  static engine::GameObject* fire(const engine::Template& bullet, const engine::Transform& muzzle,
                                  engine::GameObject& shooter, float speed,
                                  std::optional<engine::Vec3> aim = std::nullopt);

  // Where the ray through the crosshair (a screen point seen through `camera`) first meets
  // something other than `shooter` within kCrosshairReach; nothing when it meets nothing.
  static std::optional<engine::Vec3> crosshairAim(engine::GameObject& crossHair, const engine::Camera& camera,
                                                  const engine::GameObject* shooter);

  // The damage a shot deals the player on a level: 6 on levels 6..10, 8 on 11..15, 10 on
  // 16..20; elsewhere the template's own value.
  static float damageForLevel(int level, float wired);

  void awake() override;
  void update() override;
  void onCollisionEnter(const engine::Collision& collision) override;

 private:
  // Part of the shooter (or this shot itself): a shot never hits the gun that fired it.
  bool ownSide(const engine::GameObject& other) const;
  void impact(const engine::Vec3& at, float removeAfter);
  void applyHit(engine::GameObject& target, bool lookAhead);
  void hitRobot(engine::GameObject& robot);
  bool firedBy(const char* tag) const;
  std::string shooterTag_;  // kept for a shot whose shooter is gone before it lands
};

}  // namespace game
