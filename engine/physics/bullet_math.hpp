#pragma once
// Conversions between the engine's glm types and Bullet's. Quaternions carry over component by
// component: both libraries use the same algebra, so the engine's conventions hold in Bullet too.
#include <LinearMath/btTransform.h>

#include "engine/math/math.hpp"

namespace engine {

inline btVector3 toBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 fromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion toBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat fromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform toBt(const Vec3& p, const Quat& q) { return btTransform(toBt(q), toBt(p)); }

}  // namespace engine
