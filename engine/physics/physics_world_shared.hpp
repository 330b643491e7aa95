#pragma once
// What the physics world's own files share: the broadphase groups and the pose bookkeeping of
// colliders and bodies. Private to engine/physics.
#include <cmath>
#include <cstdint>

#include "engine/physics/bullet_math.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine::detail {

// Broadphase groups. Static things never pair with static things; queries use the default group,
// which every mask lets through.
constexpr int kStaticGroup = 1 << 6;
constexpr int kStaticTriggerGroup = 1 << 7;
constexpr int kBodyGroup = 1 << 8;
constexpr int kBodyTriggerGroup = 1 << 9;
constexpr int kStaticMask = kBodyGroup | kBodyTriggerGroup | btBroadphaseProxy::DefaultFilter;
constexpr int kAllMask = btBroadphaseProxy::AllFilter;

// A sum of change counts up the parent chain (stopping below stop), with the depth folded in, so
// any move or re-parenting anywhere above changes it.
inline uint64_t chainStamp(const Transform* t, const Transform* stop) {
  uint64_t sum = 0;
  uint64_t depth = 0;
  for (; t && t != stop; t = t->parent()) {
    sum += t->changeCount();
    ++depth;
  }
  return sum + (depth << 48);
}

inline Vec3 absScale(const Transform& t) { return glm::abs(t.lossyScale()); }

inline bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool finite(const Quat& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// The collider's own pose in the world: its object's pose moved by its centre.
inline btTransform colliderPose(const Collider& c) {
  const Transform& t = c.transform();
  return toBt(t.transformPoint(c.center), t.rotation());
}

// A collider's pose in its body's frame.
inline btTransform poseInBody(const Collider& c, const Transform& body) {
  const Quat invRot = glm::inverse(body.rotation());
  const btTransform pose = colliderPose(c);
  return toBt(invRot * (fromBt(pose.getOrigin()) - body.position()), invRot * fromBt(pose.getRotation()));
}

}  // namespace engine::detail
