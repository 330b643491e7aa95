#pragma once
// Legacy clip playback: named clips on one object, play one, or cross-fade from the one playing;
// the clips' bone tracks pose the object's children, blended by the clips' weights.
#include <set>
#include <string>
#include <vector>

#include "engine/animation/clip.hpp"
#include "engine/animation/pose.hpp"
#include "engine/core/engine.hpp"

namespace engine {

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
  // Resolves the clips' bone paths again (after children were added or clips edited in place).
  void rebind();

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

  void pose();

  std::vector<Playing> states_;
  std::string current_;
  std::set<std::string> warned_;
  PoseBlender pose_;
  // The clip list the binding was made for: adding a clip may move them all.
  const AnimationClip* boundClips_ = nullptr;
  size_t boundCount_ = 0;
};

}  // namespace engine
