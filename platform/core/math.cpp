/*
 * Rotation, angle and vector helpers on top of GLM, taking and returning angles in degrees and
 * converting to radians only around the trigonometric calls. The rotation functions share one
 * convention, with +Z as forward and Euler turns applied z, then x, then y, so eulerAngles()
 * undoes what euler() builds. Lengths too small to divide by are caught first and give a fallback
 * such as the identity or a zero vector instead of NaN.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace vk::math {

namespace {

// Result is in [0, 360): -30 gives 330 and 725 gives 5.
float wrap360(float a) {
    float r = std::fmod(a, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f) r = 0.0f;  // a tiny negative value wraps to 360 in float
    return r;
}

Vec3 anyPerpendicular(const Vec3& v) {
    // Expects a unit v. Crossing it with a nearly parallel axis would give almost zero and spoil
    // the normalize, so a v close to the x axis is crossed with up instead.
    Vec3 other = std::fabs(v.x) < 0.9f ? kRight : kUp;
    return glm::normalize(glm::cross(v, other));
}

}  // namespace

Quat euler(float x, float y, float z) {
    Quat qx = glm::angleAxis(x * kDeg2Rad, kRight);
    Quat qy = glm::angleAxis(y * kDeg2Rad, kUp);
    Quat qz = glm::angleAxis(z * kDeg2Rad, kForward);
    // Quaternion products apply right to left: z first, then x, then y.
    return qy * qx * qz;
}

Quat euler(const Vec3& degrees) { return euler(degrees.x, degrees.y, degrees.z); }

Vec3 eulerAngles(const Quat& q) {
    // R = Ry * Rx * Rz; m[c][r] is GLM's column-major element (row r, column c).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float m12 = m[2][1];
    // This element is -sin(x). Rounding can push it just past 1, where asin would return NaN.
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y;
    float z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        // Both elements carry the same factor cos(x), which is positive here and cancels in atan2.
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: only y ± z is defined, so put it all into y.
        y = std::atan2(sx * m[1][0], m[0][0]);
        z = 0.0f;
    }
    // Since asin yields -90..90, x ends up in 0..90 or 270..360. The angles may differ from those
    // given to euler() while meaning the same rotation: (120, 0, 0) comes back as (60, 180, 180).
    return {wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg)};
}

Quat angleAxis(float degrees, const Vec3& axis) {
    float len = glm::length(axis);
    if (len < 1e-12f) return kIdentity;
    return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quat fromToRotation(const Vec3& from, const Vec3& to) {
    float lf = glm::length(from);
    float lt = glm::length(to);
    if (lf < 1e-12f || lt < 1e-12f) return kIdentity;
    Vec3 f = from / lf;
    Vec3 t = to / lt;
    float d = glm::dot(f, t);
    if (d >= 1.0f - 1e-7f) return kIdentity;
    // Opposite directions have no cross product to turn about, so a half turn about any
    // perpendicular axis serves.
    if (d <= -1.0f + 1e-7f) return glm::angleAxis(kPi, anyPerpendicular(f));
    Vec3 c = glm::cross(f, t);
    // Normalizing (1 + cos, sin * axis) gives the half-angle quaternion without trigonometry. At
    // 90 degrees, d is 0 and c has length 1, so w and the axis part both become 0.707.
    Quat q(1.0f + d, c.x, c.y, c.z);
    return glm::normalize(q);
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    float lf = glm::length(forward);
    if (lf < 1e-12f) return kIdentity;
    Vec3 f = forward / lf;
    Vec3 r = glm::cross(up, f);
    float lr = glm::length(r);
    // Forward is parallel to up, or up is zero, so no right vector exists; the shortest turn from
    // +Z is used.
    if (lr < 1e-6f) return fromToRotation(kForward, f);
    r /= lr;
    // Recomputed so the three columns are perpendicular even when the given up is tilted against
    // forward.
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: where +X, +Y, +Z go
    return glm::normalize(glm::quat_cast(m));
}

float angle(const Vec3& from, const Vec3& to) {
    float c = glm::length(glm::cross(from, to));
    float d = glm::dot(from, to);
    if (c == 0.0f && d == 0.0f) return 0.0f;
    // Both arguments scale with the two lengths, so the inputs need not be unit vectors; atan2
    // also stays accurate near 0 and 180, where acos does not.
    return std::atan2(c, d) * kRad2Deg;
}

float angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the absolute value; the cap at 1 keeps acos from
    // returning NaN.
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}

float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    float a = angle(from, to);
    // The sign is positive when the turn runs along axis, and also when the dot product is zero.
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -a : a;
}

float deltaAngle(float current, float target) {
    // Shortest signed turn, in (-180, 180]: from 350 to 10 the difference -340 becomes 20.
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

Quat slerp(const Quat& a, const Quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, clamp01(t)));
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float a = angle(from, to);
    if (a <= 1e-4f || maxDegrees >= a) return to;
    if (maxDegrees <= 0.0f) return from;
    // A limit of 30 on a 90 degree turn gives t = 1/3.
    return glm::normalize(glm::slerp(from, to, maxDegrees / a));
}

Vec3 rotateTowards(const Vec3& current, const Vec3& target, float maxDegrees, float maxMagnitudeDelta) {
    float lc = glm::length(current);
    float lt = glm::length(target);
    // A zero vector has no direction to rotate, so this case moves in a straight line.
    if (lc < 1e-12f || lt < 1e-12f) return moveTowards(current, target, maxMagnitudeDelta);
    Vec3 from = current / lc;
    Vec3 to = target / lt;
    // Length and direction change independently, each under its own limit.
    float length = moveTowards(lc, lt, maxMagnitudeDelta);
    float a = angle(from, to);
    if (a <= maxDegrees) return to * length;
    if (maxDegrees <= 0.0f) return from * length;
    Vec3 axis = glm::cross(from, to);
    if (glm::dot(axis, axis) < 1e-12f) axis = anyPerpendicular(from);
    return (angleAxis(maxDegrees, axis) * from) * length;
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + std::copysign(maxDelta, target - current);
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float dist = glm::length(d);
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

float moveTowardsAngle(float current, float target, float maxDelta) {
    float d = deltaAngle(current, target);
    // The result is not wrapped: from 350 towards 10, a limit of 30 gives 370 and a limit of 5
    // gives 355.
    if (-maxDelta < d && d < maxDelta) return current + d;
    return moveTowards(current, current + d, maxDelta);
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }

float inverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return clamp01((v - a) / (b - a));
}

Vec3 project(const Vec3& v, const Vec3& onNormal) {
    float n2 = glm::dot(onNormal, onNormal);
    if (n2 < 1e-20f) return Vec3(0.0f);
    // Dividing by the squared length lets onNormal have any length.
    return onNormal * (glm::dot(v, onNormal) / n2);
}

Vec3 projectOnPlane(const Vec3& v, const Vec3& planeNormal) { return v - project(v, planeNormal); }

Vec3 normalizeSafe(const Vec3& v) {
    float len = glm::length(v);
    if (len < 1e-12f) return Vec3(0.0f);
    return v / len;
}

// With x passed first, 0 lies along +y and the angle grows towards +x: (1, 0) gives 90.
float stickAngle(float x, float y) { return std::atan2(x, y) * kRad2Deg; }

float stickAngle(const Vec2& v) { return stickAngle(v.x, v.y); }

Vec3 rotate(const Quat& q, const Vec3& v) { return q * v; }

Vec3 inverseRotate(const Quat& q, const Vec3& v) { return glm::inverse(q) * v; }

Vec3 transformPoint(const Vec3& position, const Quat& rotation, const Vec3& scale, const Vec3& point) {
    return position + rotation * (scale * point);
}

Vec3 inverseTransformPoint(const Vec3& position, const Quat& rotation, const Vec3& scale, const Vec3& point) {
    Vec3 local = glm::inverse(rotation) * (point - position);
    // An axis scaled to zero has lost its coordinate, so it maps to 0 rather than infinity or NaN.
    auto div = [](float a, float s) { return s == 0.0f ? 0.0f : a / s; };
    return {div(local.x, scale.x), div(local.y, scale.y), div(local.z, scale.z)};
}

bool approximately(float a, float b, float eps) { return std::fabs(a - b) <= eps; }

}  // namespace vk::math
