#pragma once
// The player's striking collider (a fist, a foot, a bat): it wounds enemy robots it touches and
// outright destroys enemy cars, helicopters and tanks.
#include <vector>

#include "engine/core/engine.hpp"

namespace engine {
class AudioSource;
}

namespace game {

class hudscript;
class HeroCharacter;

class playerWeapon : public engine::Component {
 public:
  engine::Template sparkle1;   // at every contact point with a robot, 0.5 s
  engine::Template explosion;  // a destroyed enemy car's, 3 s
  std::vector<engine::Ref<engine::AudioSource>> collisionSounds;  // one of the first three per robot hit
  int damage = 10;
  engine::Ref<hudscript> hud;
  engine::Ref<HeroCharacter> thirdP;

  void awake() override;
  void onCollisionEnter(const engine::Collision& collision) override;
  // A striking volume that is a trigger strikes where the other object stands.
  void onTriggerEnter(engine::Collider& other) override;

 private:
  void strike(engine::GameObject& target, const std::vector<engine::Vec3>& points);
  void hitRobot(engine::GameObject& robot, const std::vector<engine::Vec3>& points);
  void destroyCar(engine::GameObject& car);
};

// One of the first three hit sounds, drawn at random; fewer than three is a scene fault.
void playHitSound(const std::vector<engine::Ref<engine::AudioSource>>& sounds, const engine::GameObject& owner);

}  // namespace game
