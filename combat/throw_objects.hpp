#pragma once
// A prop the hero picks up with the HUD's pick button and throws with its throw button; while
// the throw is on it bursts into an effect on whatever it strikes.
#include "engine/core/engine.hpp"

namespace game {

class hudscript;

class ThrowObjects : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Player;  // carries the prop; the throw goes along its forward axis
  float ThrowForce = 10;
  bool beingCarried = false;
  int threwCOunt = 0;  // 1 from a second after the throw: never carried again
  engine::Template explodedPrefab;
  engine::Ref<hudscript> hud;

  static constexpr float kReach = 2.5f;

  void awake() override;
  void update() override;
  void onCollisionEnter(const engine::Collision& collision) override;
  void countThrow() { threwCOunt = 1; }

  const engine::Operations& operations() const override;

 private:
  void carry();
  void release();
  bool thrown_ = false;
};

}  // namespace game
