// The game's math conventions on top of GLM storage.
//
// World space is left-handed: +X right, +Y up, +Z forward. Every angle that
// crosses this interface is in degrees. A positive rotation about +Y turns +Z
// towards +X (clockwise seen from above). Euler angles (x, y, z) rotate about
// Z first, then X, then Y: q = qY * qX * qZ, and reading them back gives each
// angle in [0, 360).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace vk {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline const Vec3 kRight{1.0f, 0.0f, 0.0f};
inline const Vec3 kUp{0.0f, 1.0f, 0.0f};
inline const Vec3 kForward{0.0f, 0.0f, 1.0f};
inline const Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

Quat euler(float x, float y, float z);
Quat euler(const Vec3& degrees);
// Each component in [0, 360). Near the poles (x = ±90) z reads as 0.
Vec3 eulerAngles(const Quat& q);

// A zero axis gives the identity.
Quat angleAxis(float degrees, const Vec3& axis);
// Maps +Z to `forward` and +Y as close to `up` as possible. A zero forward
// gives the identity; a forward parallel to up turns +Z onto forward by the
// shortest arc.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);
// Shortest rotation taking the direction `from` onto `to`.
Quat fromToRotation(const Vec3& from, const Vec3& to);

// Unsigned, in [0, 180]. Zero vectors give 0.
float angle(const Vec3& from, const Vec3& to);
float angle(const Quat& a, const Quat& b);
// angle(from, to) with the sign of dot(axis, cross(from, to)).
float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
// The shortest signed difference between two angles, in (-180, 180].
float deltaAngle(float current, float target);

// t is clamped to [0, 1]; the path is always the short way round.
Quat slerp(const Quat& a, const Quat& b, float t);
// Turns by at most maxDegrees and never past `to`.
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Turns the direction of `current` towards `target` by at most maxDegrees
// and moves its length towards the target's by at most maxMagnitudeDelta.
Vec3 rotateTowards(const Vec3& current, const Vec3& target, float maxDegrees, float maxMagnitudeDelta);

// Moves by at most maxDelta and never past the target.
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float moveTowardsAngle(float current, float target, float maxDelta);

float clamp01(float v);
float lerp(float a, float b, float t);  // t clamped
Vec3 lerp(const Vec3& a, const Vec3& b, float t);  // t clamped
float inverseLerp(float a, float b, float v);

Vec3 project(const Vec3& v, const Vec3& onNormal);
Vec3 projectOnPlane(const Vec3& v, const Vec3& planeNormal);
// Zero vectors stay zero instead of turning into NaNs.
Vec3 normalizeSafe(const Vec3& v);

// The angle of a stick vector: up is 0, right is 90, left is -90.
float stickAngle(float x, float y);
float stickAngle(const Vec2& v);

// Rotation, position and scale helpers for a single frame (no hierarchy).
Vec3 rotate(const Quat& q, const Vec3& v);
Vec3 inverseRotate(const Quat& q, const Vec3& v);
Vec3 transformPoint(const Vec3& position, const Quat& rotation, const Vec3& scale, const Vec3& point);
Vec3 inverseTransformPoint(const Vec3& position, const Quat& rotation, const Vec3& scale, const Vec3& point);

bool approximately(float a, float b, float eps = 1e-5f);

}  // namespace math
}  // namespace vk
