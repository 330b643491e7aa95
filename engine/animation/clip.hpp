#pragma once
// Clips: keyframed poses of named child objects (bones) of the animated object, a root-motion
// velocity, and events at normalised times that call operations by name. Shared by the Animator's
// states and blend trees and by legacy Animation clips.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/operations.hpp"
#include "engine/math/math.hpp"

namespace engine {

// Calls the operation by name on every component of the animated object that has it.
struct AnimationEvent {
  float time = 0;  // normalised: 0 start, 1 end of the clip
  std::string function;
  Value argument;
};

// How a channel moves between two keys. CubicSpline is a Hermite curve through the keys with the
// keys' own tangents (units per second; zero tangents ease in and out), as model files store it.
enum class Interpolation { Step, Linear, CubicSpline };

template <class T>
struct Keyframe {
  float time = 0;  // seconds
  T value;
  T inTangent;  // zero unless set
  T outTangent;
};

// One bone's channels; an empty channel leaves that part of the bone's pose to the rest pose (or
// the layers below).
struct BoneTrack {
  // Names of child objects from the animated object, "Body/Arm.R/Hand". The animated object
  // itself is moved by root motion, never by a track.
  std::string path;
  Interpolation interpolation = Interpolation::Linear;
  std::vector<Keyframe<Vec3>> position;
  std::vector<Keyframe<Quat>> rotation;
  std::vector<Keyframe<Vec3>> scale;

  // Keys are appended in time order.
  BoneTrack& positionKey(float seconds, const Vec3& p) { return push(position, seconds, p); }
  BoneTrack& rotationKey(float seconds, const Quat& q) { return push(rotation, seconds, q); }
  BoneTrack& rotationKey(float seconds, const Vec3& eulerDegrees) { return push(rotation, seconds, euler(eulerDegrees)); }
  BoneTrack& scaleKey(float seconds, const Vec3& s) { return push(scale, seconds, s); }

  // The channel's value at a time in seconds, clamped to the first and last key; false for an
  // empty channel.
  bool samplePosition(float seconds, Vec3& out) const;
  bool sampleRotation(float seconds, Quat& out) const;
  bool sampleScale(float seconds, Vec3& out) const;

 private:
  template <class T>
  BoneTrack& push(std::vector<Keyframe<T>>& keys, float seconds, const T& v) {
    keys.push_back({seconds, v, v * 0.0f, v * 0.0f});
    return *this;
  }
};

struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds
  bool loop = true;
  std::vector<AnimationEvent> events;
  std::vector<BoneTrack> tracks;
  // Root motion while the clip plays, in the object's own frame: units and degrees of yaw per second.
  Vec3 rootVelocity{0, 0, 0};
  float rootYawSpeed = 0;

  // The track of a bone, added on first use; the reference stays valid until the next is added.
  BoneTrack& track(const std::string& path);
  AnimationClip& event(float normalisedTime, std::string function, Value argument = {}) {
    events.push_back({normalisedTime, std::move(function), std::move(argument)});
    return *this;
  }
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

// A clip to be shared by states and blend trees: make_shared<AnimationClip> with a name, length
// and looping set.
std::shared_ptr<AnimationClip> makeClip(std::string name, float length, bool loop = true);

}  // namespace engine
