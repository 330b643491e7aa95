#pragma once
// A debris burst: a sound, then Num copies of the debris piece scattered about the object
// (leaning upward), each scaled, pushed at random and removed after LifeTimeObject seconds.
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/engine.hpp"

namespace game {

class ExplosionObject : public engine::Component {
 public:
  engine::Template Prefab;
  int Num = 0;
  int Scale = 20;
  bool RandomScale = false;
  engine::Vec3 Force{0, 0, 0};
  float LifeTimeObject = 2;
  std::vector<engine::AudioClipPtr> Sounds;

  // At start, so that the pieces' bodies are in the physics world when they are pushed.
  void start() override;

  // Where piece offsets are drawn from: x and z in [-1.0, 0.9], y in [-1.0, 1.9], in tenths.
  static engine::Vec3 randomOffset();
  // A piece's scale: Scale, or with RandomScale an integer in [1, Scale - 1]; below 1 the
  // piece keeps its template's scale.
  int pieceScale() const;
};

}  // namespace game
