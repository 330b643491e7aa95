#pragma once
// On each form of the robot hero: fires the form's guns, and fills the parking-style finish
// zones of the robot levels (stay inside a zone until its bar is full).
#include <vector>

#include "engine/core/engine.hpp"

namespace engine {
class Animator;
class Image;
}  // namespace engine

namespace game {

class RobotPlay : public engine::Component {
 public:
  enum class Player { robot = 0, vehicle = 1 };

  Player playerForm = Player::robot;
  engine::Template bulletPrefab;
  std::vector<engine::Ref<engine::GameObject>> bulletSpawnPoints;
  int FireSpeed = 0;
  engine::Ref<engine::GameObject> joyStick;
  engine::Ref<engine::Animator> playerAnim;  // own, found at start
  engine::Ref<engine::GameObject> crossHair;  // "CrossHair", found at start
  bool isShooting = false;
  bool checkLocoState = false;
  bool isHit = false;

  void start() override;
  void update() override;
  void onDisable() override;
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

  // Bound to the fire button; the S key fires too in robot form.
  void FireAction();
  // Animation event at the end of the hit reaction.
  void OnHitEnd();

  const engine::Operations& operations() const override;

 private:
  engine::Routine fireAfter(float seconds);
  engine::Routine clearShootingAfter(float seconds);
  void fire();
  engine::Image* parkingFill() const;
};

}  // namespace game
