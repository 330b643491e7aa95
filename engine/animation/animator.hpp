#pragma once
// Runs an AnimatorController on an object: parameters set by game code, states advanced on
// scaled time in the engine's animation phase, cross-fades over transition durations, bones posed
// from the states' clips and blend trees layer over layer, events called by name, root motion.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/animator_controller.hpp"
#include "engine/animation/pose.hpp"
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
  // During a cross-fade the current state is the one fading out (its transitions wait; any-state
  // transitions and play/crossFade calls may interrupt); the destination is the next state and
  // becomes the current one when the fade ends.
  AnimatorStateInfo currentStateInfo(int layer = 0) const;
  std::string currentStateName(int layer = 0) const { return currentStateInfo(layer).name; }
  AnimatorStateInfo nextStateInfo(int layer = 0) const;  // empty unless in a transition
  bool isInTransition(int layer = 0) const;
  // 0..1: the destination's share of the layer's pose during a transition; 0 otherwise.
  float transitionProgress(int layer = 0) const;
  // Jumps to a state (no transition); an unknown state is one warning.
  void play(const std::string& state, int layer = 0, float normalizedTime = 0);
  // Fades from whatever plays into the state over duration seconds (0: at once); the state
  // starts at normalizedTime.
  void crossFade(const std::string& state, float duration, int layer = 0, float normalizedTime = 0);

  // --- layers --- the base layer is always whole; the others start at their default weight.
  float layerWeight(int layer) const;
  void setLayerWeight(int layer, float weight);
  int layerCount() const;

  // Resolves the clips' bone paths again (after a model's node tree was put under the object);
  // the bones' current local poses become their rest poses.
  void rebind();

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
  // States playing at once on a layer, at most: fades interrupted over and over drop the faintest.
  static constexpr size_t kMaxPlaying = 4;
  // A state playing on a layer: the one heading in, or one fading out.
  struct Playing {
    int state = -1;
    double time = 0;       // normalised, unwrapped
    float weight = 1;      // share of the layer's pose; the layer's shares sum to 1
    float fadeFrom = 1;    // share when the current fade began
    float length = 0;      // seconds per pass at the last evaluation
    std::vector<float> childWeights;  // blend tree
  };
  struct LayerState {
    // back() is the state heading in; during a fade the others fade out, and the one before
    // back() reads as the current state.
    std::vector<Playing> playing;
    float fade = 0;  // seconds of the running fade; 0: none
    float fadeElapsed = 0;
    float weight = 1;
    std::vector<char> mask;  // per bone; empty: every bone
    unsigned entries = 0;    // bumped by every state entered, so an event's play() is noticed
  };
  // The blend-tree parameters of a state, looked up once per controller.
  struct TreeParams {
    const Parameter* x = nullptr;
    const Parameter* y = nullptr;
  };

  void bind() const;
  void bindBones() const;
  Parameter* param(const std::string& name, AnimatorParameterType type) const;
  bool conditionsHold(const AnimatorTransition& t) const;
  void consumeTriggers(const AnimatorTransition& t);
  void enter(size_t layer, int state, double time, float duration);
  const Playing* current(size_t layer) const;
  AnimatorStateInfo info(size_t layer, const Playing* p) const;
  bool validLayer(int layer) const;
  // Tree weights and the seconds per pass of a playing state.
  void measure(const AnimatorState& s, size_t layer, Playing& p) const;
  void advanceFade(LayerState& ls, float dt);
  void poseBones(const AnimatorController& c);
  void warnOnce(const std::string& what) const;

  mutable AnimatorControllerPtr bound_;
  mutable std::map<std::string, Parameter> params_;
  mutable std::vector<LayerState> layers_;
  mutable std::vector<std::vector<TreeParams>> treeParams_;  // per layer, per state
  mutable std::set<std::string> warned_;
  mutable PoseBlender pose_;
  mutable bool bonesBound_ = false;
  Vec3 deltaPosition_{0, 0, 0};
  Quat deltaRotation_{1, 0, 0, 0};
  Vec3 velocity_{0, 0, 0};
};

// Calls each event whose time the play head passes in [from, to) (normalised, unwrapped), once
// per pass: a looping clip calls its events every loop; a clip that does not loop calls an event
// at its end (time 1 or later) in the frame the head reaches the end. Nothing for to <= from.
// Shared by animators and legacy clips.
void fireAnimationEvents(GameObject& object, const std::vector<AnimationEvent>& events, double from, double to,
                         bool loop, std::set<std::string>& warned);

// Steps every animator and legacy animation of the current engine in the animation phase.
class AnimationSystem : public System {
 public:
  void animate(float dt) override;
};

}  // namespace engine
