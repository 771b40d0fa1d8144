#pragma once
// Our vectors and Bullet's: the same axes and the same rotation formula, so components map one to
// one (Bullet never sees which way is "left").

#include <btBulletDynamicsCommon.h>

#include "platform/Math.h"

namespace bus::engine {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform toBt(Vec3 p, Quat q) { return btTransform(toBt(q), toBt(p)); }

}  // namespace bus::engine
