/*
 * Evaluates keyframe channels at a time in seconds, and builds clips and their tracks. The three
 * BoneTrack samplers share one template that clamps at the end keys, finds the surrounding pair by
 * binary search, then holds, mixes or curves between them by the track's mode. Overloads of mix
 * and tidy supply the vector or quaternion arithmetic. The search relies on keys being in time
 * order.
 */
#include "engine/animation/clip.hpp"

#include <algorithm>

namespace engine {

namespace {

Vec3 mix(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
Quat mix(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, t); }
// A Hermite sum of quaternions is generally not of unit length, so it must be normalised to be a
// rotation. The vector overload passes through, which lets one template serve both.
Quat tidy(const Quat& q) { return glm::normalize(q); }
Vec3 tidy(const Vec3& v) { return v; }

// Hermite basis with tangents in units per second over a span of d seconds.
template <class T>
T hermite(const Keyframe<T>& a, const Keyframe<T>& b, float t, float d) {
  const float t2 = t * t, t3 = t2 * t;
  // Tangents are per second while t runs from 0 to 1, hence the factor d. With zero tangents, t =
  // 0.25 gives b a weight of about 0.156 rather than 0.25, which is the ease-in.
  return a.value * (2 * t3 - 3 * t2 + 1) + a.outTangent * (d * (t3 - 2 * t2 + t)) + b.value * (-2 * t3 + 3 * t2) +
         b.inTangent * (d * (t3 - t2));
}

template <class T>
bool sample(const std::vector<Keyframe<T>>& keys, Interpolation mode, float seconds, T& out) {
  if (keys.empty()) return false;
  if (seconds <= keys.front().time || keys.size() == 1) {
    out = keys.front().value;
    return true;
  }
  if (seconds >= keys.back().time) {
    out = keys.back().value;
    return true;
  }
  // Finds the first key later than seconds; its predecessor starts the span. Keys at 0, 1 and 3
  // sampled at 2 give the pair 1 and 3 with t = 0.5. A time exactly on an inner key starts the
  // next span, so Step shows that key's value at once.
  const auto next = std::upper_bound(keys.begin(), keys.end(), seconds,
                                     [](float s, const Keyframe<T>& k) { return s < k.time; });
  const Keyframe<T>& b = *next;
  const Keyframe<T>& a = *(next - 1);
  const float span = b.time - a.time;
  const float t = span > 0 ? (seconds - a.time) / span : 1.0f;
  switch (mode) {
    case Interpolation::Step: out = a.value; break;
    case Interpolation::Linear: out = mix(a.value, b.value, t); break;
    case Interpolation::CubicSpline: out = tidy(hermite(a, b, t, span)); break;
  }
  return true;
}

}  // namespace

bool BoneTrack::samplePosition(float seconds, Vec3& out) const {
  return sample(position, interpolation, seconds, out);
}
bool BoneTrack::sampleRotation(float seconds, Quat& out) const {
  return sample(rotation, interpolation, seconds, out);
}
bool BoneTrack::sampleScale(float seconds, Vec3& out) const { return sample(scale, interpolation, seconds, out); }

BoneTrack& AnimationClip::track(const std::string& path) {
  for (BoneTrack& t : tracks)
    if (t.path == path) return t;
  tracks.push_back({});
  tracks.back().path = path;
  return tracks.back();
}

std::shared_ptr<AnimationClip> makeClip(std::string name, float length, bool loop) {
  auto c = std::make_shared<AnimationClip>();
  c->name = std::move(name);
  c->length = length;
  c->loop = loop;
  return c;
}

}  // namespace engine
