#pragma once
// The asset an Animator runs: parameters, and per layer a state machine whose states have a
// length, looping, a root-motion velocity and events at normalised times, optionally a motion (one
// bone clip or a blend tree of clips), joined by transitions on parameter conditions or exit time
// that cross-fade over their duration. Content builds these in code and shares them.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/blend_tree.hpp"
#include "engine/animation/clip.hpp"
#include "engine/core/operations.hpp"
#include "engine/math/math.hpp"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// If / IfNot test bools and triggers; the others compare floats and ints with the threshold.
struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  std::string destination;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;  // normalised time of the source state
  // Seconds both states play and blend over; the source stays the current state until the
  // destination has faded in. 0 switches at once.
  float duration = 0.0f;
  // Any-state transitions only: whether they may restart the state they lead to.
  bool canTransitionToSelf = true;

  AnimatorTransition& when(std::string parameter, AnimatorConditionMode mode = AnimatorConditionMode::If,
                           float threshold = 0) {
    conditions.push_back({std::move(parameter), mode, threshold});
    return *this;
  }
  AnimatorTransition& afterExitTime(float normalisedTime = 1.0f) {
    hasExitTime = true;
    exitTime = normalisedTime;
    return *this;
  }
  AnimatorTransition& over(float seconds) {
    duration = seconds;
    return *this;
  }
};

struct AnimatorState {
  std::string name;
  float length = 1.0f;  // seconds at speed 1; with a motion, the motion's
  bool loop = true;
  float speed = 1.0f;
  // Root motion while this state plays, in the object's own frame: units and degrees of yaw per
  // second. With a motion, the motion's (the blend of its clips') instead.
  Vec3 rootVelocity{0, 0, 0};
  float rootYawSpeed = 0;
  // The state's own events; a clip motion adds the clip's, a blend tree those of its heaviest clip.
  std::vector<AnimationEvent> events;
  std::vector<AnimatorTransition> transitions;
  // What the state poses the bones with: one clip, or a blend tree (at most one of the two).
  AnimationClipPtr clip;
  BlendTree blendTree;

  // Plays the clip; the state takes its length and looping.
  AnimatorState& motion(AnimationClipPtr c) {
    length = c ? c->length : length;
    loop = c ? c->loop : loop;
    clip = std::move(c);
    return *this;
  }
  // The reference stays valid as the state's does (until the next state is added to the layer).
  BlendTree& blend1D(std::string parameter) {
    blendTree = {BlendTreeType::Simple1D, std::move(parameter), {}, {}};
    return blendTree;
  }
  BlendTree& blend2D(std::string parameterX, std::string parameterY) {
    blendTree = {BlendTreeType::Freeform2D, std::move(parameterX), std::move(parameterY), {}};
    return blendTree;
  }

  AnimatorState& event(float normalisedTime, std::string function, Value argument = {}) {
    events.push_back({normalisedTime, std::move(function), std::move(argument)});
    return *this;
  }
  AnimatorTransition& to(std::string destination) {
    transitions.push_back({});
    transitions.back().destination = std::move(destination);
    return transitions.back();
  }
};

struct AnimatorLayer {
  std::string name = "Base Layer";
  std::vector<AnimatorState> states;
  std::string defaultState;  // empty: the first state
  std::vector<AnimatorTransition> anyState;
  // Layers above the base override the bones they animate by their weight (the base layer is
  // always whole). A mask limits a layer to the bones at or under these paths; empty: all.
  float defaultWeight = 1.0f;
  std::vector<std::string> mask;

  // Returns null for an unknown name.
  const AnimatorState* find(const std::string& state) const;
  int indexOf(const std::string& state) const;
};

struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers{AnimatorLayer{}};

  AnimatorController& parameter(std::string n, AnimatorParameterType type) {
    parameters.push_back({std::move(n), type});
    return *this;
  }
  // Adds a state to a layer; the first state of a layer is its default.
  // The reference stays valid only until the next state is added to that layer.
  AnimatorState& state(std::string n, float length = 1.0f, bool loop = true, int layer = 0);
  // A layer above the others; returns its index for state() and fromAnyState().
  int addLayer(std::string n, float weight = 1.0f, std::vector<std::string> mask = {});
  AnimatorTransition& fromAnyState(std::string destination, int layer = 0);
  AnimatorState* findState(const std::string& n, int layer = 0);
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace engine
