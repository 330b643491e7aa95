#pragma once
// Legacy clip playback: named clips on one object, play one, or cross-fade from the one playing.
#include <set>
#include <string>
#include <vector>

#include "engine/animation/animator_controller.hpp"
#include "engine/core/engine.hpp"

namespace engine {

struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds
  bool loop = true;
  std::vector<AnimationEvent> events;
};

class Animation : public Component {
 public:
  std::vector<AnimationClip> clips;
  // Played when the component first runs, if set and playAutomatically.
  std::string clip;
  bool playAutomatically = true;
  float speed = 1.0f;

  AnimationClip& addClip(std::string name, float length = 1.0f, bool loop = true);
  bool hasClip(const std::string& name) const { return findClip(name) != nullptr; }

  // Starts the clip from its beginning and stops every other. An unknown name is one warning.
  bool play(const std::string& name);
  bool play() { return play(clip); }
  // The clip takes over from whatever plays over fadeLength seconds; it is the playing clip at once.
  bool crossFade(const std::string& name, float fadeLength = 0.3f);
  void stop();

  // The clip that plays (or fades in); empty when nothing plays.
  const std::string& playingClip() const { return current_; }
  bool isPlaying() const { return !current_.empty(); }
  // True for the playing clip and for one still fading out.
  bool isPlaying(const std::string& name) const;
  // 0..1: how much of the pose the clip makes up now.
  float weight(const std::string& name) const;
  float time(const std::string& name) const;  // seconds into the clip

  void start() override;
  void onEnable() override;
  void evaluate(float dt);

 private:
  struct Playing {
    std::string name;
    double time = 0;  // seconds, unwrapped
    float weight = 1;
    float fadeRate = 0;  // weight per second; negative fades out
  };
  const AnimationClip* findClip(const std::string& name) const;
  Playing* playing(const std::string& name);
  const Playing* playing(const std::string& name) const;

  std::vector<Playing> states_;
  std::string current_;
  std::set<std::string> warned_;
};

}  // namespace engine
