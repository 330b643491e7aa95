#pragma once
// Runs an AnimatorController on an object: parameters set by game code, states advanced on
// scaled time in the engine's animation phase, events called by name, root motion.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/animator_controller.hpp"
#include "engine/core/engine.hpp"

namespace engine {

// A component on the animated object that takes the root motion itself (a character body
// turning it into a rigid body's velocity). With one present the Animator does not move the
// object; it calls this instead, once per evaluation with motion applied.
class AnimatorMoveReceiver {
 public:
  virtual ~AnimatorMoveReceiver() = default;
  virtual void onAnimatorMove() = 0;
};

struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0;  // grows past 1: the whole part counts finished loops
  float length = 0;
  bool loop = false;
  bool isName(std::string_view n) const { return name == n; }
};

class Animator : public Component {
 public:
  AnimatorControllerPtr controller;
  bool applyRootMotion = false;
  float speed = 1.0f;

  // --- parameters; an unknown name or a name of another type is one warning, then ignored ---
  void setFloat(const std::string& name, float value);
  // Moves the float toward value with a critically damped spring over dampTime seconds.
  void setFloat(const std::string& name, float value, float dampTime, float deltaTime);
  float getFloat(const std::string& name) const;
  void setInteger(const std::string& name, int value);
  int getInteger(const std::string& name) const;
  void setBool(const std::string& name, bool value);
  bool getBool(const std::string& name) const;
  // Stays set until a transition that tests it is taken.
  void setTrigger(const std::string& name);
  void resetTrigger(const std::string& name);
  bool hasParameter(const std::string& name) const;

  // --- states ---
  AnimatorStateInfo currentStateInfo(int layer = 0) const;
  std::string currentStateName(int layer = 0) const { return currentStateInfo(layer).name; }
  bool isInTransition(int layer = 0) const;
  // Jumps to a state (no transition); an unknown state is one warning.
  void play(const std::string& state, int layer = 0, float normalizedTime = 0);
  void crossFade(const std::string& state, float duration, int layer = 0);

  // Root motion of the last evaluation, in world space, whether or not it was applied.
  Vec3 deltaPosition() const { return deltaPosition_; }
  Quat deltaRotation() const { return deltaRotation_; }
  Vec3 velocity() const { return velocity_; }

  // Advances by dt seconds of game time (the animation phase calls this).
  void evaluate(float dt);

  void onEnable() override;

 private:
  struct Parameter {
    AnimatorParameterType type;
    float f = 0;
    int i = 0;
    bool b = false;
    float dampVelocity = 0;
  };
  struct LayerState {
    int state = -1;
    double time = 0;  // normalised, unwrapped
    float blendLeft = 0;
  };

  void bind() const;
  Parameter* param(const std::string& name, AnimatorParameterType type) const;
  bool conditionsHold(const AnimatorTransition& t) const;
  void consumeTriggers(const AnimatorTransition& t);
  void enter(size_t layer, int state, double time, float blend);
  const AnimatorState* stateOf(size_t layer) const;
  void warnOnce(const std::string& what) const;

  mutable AnimatorControllerPtr bound_;
  mutable std::map<std::string, Parameter> params_;
  mutable std::vector<LayerState> layers_;
  mutable std::set<std::string> warned_;
  Vec3 deltaPosition_{0, 0, 0};
  Quat deltaRotation_{1, 0, 0, 0};
  Vec3 velocity_{0, 0, 0};
};

// Calls each event whose time the play head passes in [from, to) (normalised, unwrapped), once
// per pass: a looping clip calls its events every loop. Shared by animators and legacy clips.
void fireAnimationEvents(GameObject& object, const std::vector<AnimationEvent>& events, double from, double to,
                         bool loop, std::set<std::string>& warned);

// Steps every animator and legacy animation of the current engine in the animation phase.
class AnimationSystem : public System {
 public:
  void animate(float dt) override;
};

}  // namespace engine
