/*
 * Scalar, vector and rotation helpers over glm. Angles go in and come out in degrees and are
 * converted to radians only around trigonometric calls. No state is kept here: the damping
 * functions read and update a velocity owned by the caller, who must pass the same variable on
 * every step. The angle helpers rest on repeat and deltaAngle, so a change to their ranges reaches
 * all of them.
 */
#include "engine/math/math.hpp"

namespace engine {

float repeat(float t, float length) {
  if (length <= 0) return 0;
  // Using floor rather than a remainder keeps negative input in range: repeat(-1, 3) is -1 + 3 =
  // 2. The clamp catches rounding at the ends.
  return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float pingPong(float t, float length) {
  t = repeat(t, length * 2.0f);
  // With length 3, t = 4 folds back to 3 - |4 - 3| = 2.
  return length - std::fabs(t - length);
}

float deltaAngle(float current, float target) {
  float d = repeat(target - current, 360.0f);
  // Takes the shorter way round: from 10 to 350 the raw 340 becomes -20. Exactly 180 stays
  // positive.
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + sign(target - current) * maxDelta;
}

float moveTowardsAngle(float current, float target, float maxDelta) {
  float d = deltaAngle(current, target);
  // Within reach the target is returned as given, not as current + d. From 350 towards 10 with a
  // step of 5 the result is 355, so values past 360 can appear before the last step returns 10.
  if (-maxDelta < d && d < maxDelta) return target;
  return moveTowards(current, current + d, maxDelta);
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  // Keeps the division below away from zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates e to the power -x for a critically damped spring: at x = 1 it gives 1 / 2.715,
  // about 0.368.
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  const float original = target;
  const float maxChange = maxSpeed * smoothTime;
  // Limits how far away the target may seem, which caps the speed. The target is moved to match,
  // so the real one is kept in original for the overshoot test.
  change = clamp(change, -maxChange, maxChange);
  target = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Never overshoot the original target.
  if ((original - current > 0.0f) == (output > original)) {
    output = original;
    velocity = deltaTime > 0 ? (output - original) / deltaTime : 0.0f;
  }
  return output;
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
  // Moves the target to the equivalent angle nearest current, so damping never takes the long way
  // round.
  target = current + deltaAngle(current, target);
  return smoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

Vec3 normalized(const Vec3& v) {
  const float m = glm::length(v);
  // Very short vectors become zero instead of being divided by a tiny length; lookRotation tests
  // for that result.
  return m > 1e-5f ? v / m : Vec3(0);
}

Vec2 normalized(const Vec2& v) {
  const float m = glm::length(v);
  return m > 1e-5f ? v / m : Vec2(0);
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta) {
  const Vec3 d = target - current;
  const float m = glm::length(d);
  if (m <= maxDistanceDelta || m == 0.0f) return target;
  return current + d / m * maxDistanceDelta;
}

Vec3 projectOnPlane(const Vec3& v, const Vec3& n) {
  const float sq = glm::dot(n, n);
  if (sq < kEpsilon) return v;
  // Dividing by the squared length means n need not be unit length: v = (1, 2, 0) with n = (0, 2,
  // 0) gives (1, 0, 0).
  return v - n * (glm::dot(v, n) / sq);
}

Vec3 clampMagnitude(const Vec3& v, float maxLength) {
  const float m = glm::length(v);
  return m > maxLength && m > 0 ? v / m * maxLength : v;
}

float angleBetween(const Vec3& from, const Vec3& to) {
  const float denom = std::sqrt(sqrMagnitude(from) * sqrMagnitude(to));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine slightly past 1, where acos would return NaN, hence the clamp.
  return std::acos(clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  const float a = angleBetween(from, to);
  // From +X to +Y the cross product is +Z, so the angle is 90 about +Z and -90 about -Z.
  return glm::dot(axis, glm::cross(from, to)) < 0 ? -a : a;
}

Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
  // Each axis is damped separately, so maxSpeed limits each component and not the length of the
  // combined motion.
  return {smoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
          smoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed),
          smoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime, maxSpeed)};
}

Quat angleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(degrees * kDeg2Rad, normalized(axis));
}

Quat euler(const Vec3& d) {
  // Z first, then X, then Y: q = qY * qX * qZ.
  return angleAxis(d.y, vec3::up) * angleAxis(d.x, vec3::right) * angleAxis(d.z, vec3::forward);
}

Vec3 eulerAngles(const Quat& q) {
  const Vec3 fwd = q * vec3::forward;
  const Vec3 rgt = q * vec3::right;
  const Vec3 upv = q * vec3::up;
  float x, y, z;
  const float sx = clamp(-fwd.y, -1.0f, 1.0f);
  // Looking almost straight up or down, yaw and roll turn about the same line and cannot be told
  // apart. Roll is set to 0 and the whole turn is given to yaw, read from the right vector.
  if (std::fabs(sx) > 0.99999f) {
    x = std::asin(sx);
    z = 0.0f;
    y = std::atan2(-rgt.z, rgt.x);
  } else {
    x = std::asin(sx);
    y = std::atan2(fwd.x, fwd.z);
    z = std::atan2(rgt.y, upv.y);
  }
  auto wrap = [](float rad) {
    float deg = rad * kRad2Deg;
    deg = repeat(deg, 360.0f);
    // Reports -30 as 330, and turns a value just short of 360 into 0 so that rounding noise does
    // not show as a full turn.
    return deg >= 359.9999f ? 0.0f : deg;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = normalized(forward);
  if (sqrMagnitude(f) < kEpsilon) return identity();
  Vec3 r = glm::cross(up, f);
  if (sqrMagnitude(r) < kEpsilon) {
    // Looking straight along up: pick any right that is perpendicular.
    r = glm::cross(std::fabs(f.x) < 0.9f ? vec3::right : vec3::forward, f);
    r = glm::cross(r, f);
  }
  r = normalized(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quat fromToRotation(const Vec3& from, const Vec3& to) {
  return glm::rotation(normalized(from), normalized(to));
}

Quat slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, clamp01(t)); }

float angle(const Quat& a, const Quat& b) {
  // A quaternion and its negative are the same rotation, hence the absolute value. The dot product
  // is the cosine of half the angle, so about 0.7071 gives 45 and doubles to 90.
  const float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  return d > 1.0f - kEpsilon ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegreesDelta) {
  const float a = angle(from, to);
  // Also avoids dividing by zero below. With 90 degrees to go and a limit of 30, slerp gets a
  // third of the way.
  if (a == 0.0f) return to;
  return glm::slerp(from, to, std::min(1.0f, maxDegreesDelta / a));
}

}  // namespace engine
