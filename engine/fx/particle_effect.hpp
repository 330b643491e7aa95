#pragma once
// A burst or stream of puffs (smoke, sparks, explosions). Visual only: nothing in the simulation
// reads it. The puffs are a pure function of the effect's time and seed, so a screenshot of a
// given frame is always the same.
#include <deque>
#include <vector>

#include "engine/core/engine.hpp"

namespace engine {

class ParticleEffect : public Component {
 public:
  struct Puff {
    Vec3 position;  // world
    float size;
    Color color;
  };

  float duration = 1.0f;       // seconds of emission
  bool loop = false;
  bool playOnAwake = true;
  float lifetime = 1.0f;       // seconds each puff lives
  float emissionRate = 20.0f;  // puffs per second
  float startSpeed = 3.0f;     // units per second, outward
  float startSize = 0.5f;
  float gravity = 0.0f;        // units per second squared, downward
  Color startColor{1.0f, 0.6f, 0.2f, 1.0f};
  Color endColor{0.3f, 0.3f, 0.3f, 0.0f};
  uint32_t seed = 1;
  // How the client draws the puffs: blended over what is behind (smoke, dust, splashes) or added
  // onto it as light (fire, sparks, muzzle flashes).
  enum class Blend { Alpha, Additive };
  Blend blend = Blend::Alpha;
  // Where a puff stays once born: with the emitter (a flame on an exhaust), or where the emitter
  // was when it was born, so a moving emitter leaves a trail (a flight trail, smoke off a wreck).
  enum class Space { Local, World };
  Space simulationSpace = Space::Local;
  // Plays on real time, so it still runs while the game is stopped (a splash as a level fails).
  bool unscaledTime = false;

  void play();
  void stop();  // no new puffs; the living ones run out
  void clear();  // everything gone at once
  // Emitting, or puffs still alive.
  bool isAlive() const;
  bool isEmitting() const;
  float time() const { return time_; }

  std::vector<Puff> puffs() const;

  void onEnable() override;
  void update() override;

 private:
  // The emitter's position at the end of each recent frame (world space only), as far back as
  // the oldest living puff.
  struct Sample {
    float time;
    Vec3 position;
  };
  Vec3 originAt(float time) const;
  float time_ = 0;
  float stoppedAt_ = -1;  // time emission ended early, or -1
  bool playing_ = false;
  std::deque<Sample> path_;
};

}  // namespace engine
