/*
 * Tables of inputs and expected results pin down the conventions of the math helpers: angles in
 * degrees, +X right, +Y up and +Z forward. Rotations are checked by what they do to vectors, while
 * angles and lengths are compared as numbers. The tests lean on each other: euler() builds the
 * rotations that the later tests start from or expect, so a failure in the first test can bring
 * down many others.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/math.h"

using namespace vk;
using namespace vk::math;

namespace {

// The tolerance is absolute and per component, so it suits values near unit size. Failures are
// reported from in here, which is why the callers' loops add a trace naming the case.
void expectVec(const Vec3& actual, const Vec3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Two quaternions describe the same rotation when they turn every axis alike.
void expectSameRotation(const Quat& a, const Quat& b, float eps = 1e-4f) {
    // Comparing the four components instead would reject q against -q, although both turn every
    // vector the same way.
    expectVec(a * kRight, b * kRight, eps);
    expectVec(a * kUp, b * kUp, eps);
    expectVec(a * kForward, b * kForward, eps);
}

}  // namespace

// The single-axis rows fix the sign of each turn and the {90, 90, 90} row fixes the order. Applied
// in the reverse order, +X would yaw to -Z, pitch to +Y and roll to -X, so the row would fail.
TEST(CoreMath, EulerTurnsAxesTheGameWay) {
    struct Case {
        Vec3 euler;
        Vec3 in;
        Vec3 out;
    } cases[] = {
        {{0, 90, 0}, kForward, kRight},            // +Y turns +Z towards +X
        {{0, 90, 0}, kRight, -kForward},
        {{0, -90, 0}, kForward, -kRight},
        {{90, 0, 0}, kForward, -kUp},              // pitching down
        {{90, 0, 0}, kUp, kForward},
        {{0, 0, 90}, kRight, kUp},                 // rolling
        {{0, 0, 90}, kUp, -kRight},
        // Z first, then X, then Y: +X rolls to +Y, pitches to +Z, yaws to +X.
        {{90, 90, 90}, kRight, kRight},
        {{30, 0, 0}, kForward, {0, -0.5f, 0.8660254f}},
        {{0, 180, 0}, kForward, -kForward},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        expectVec(euler(c.euler) * c.in, c.out);
    }
}

TEST(CoreMath, EulerAnglesReadBackInRange) {
    struct Case {
        Vec3 in;
        Vec3 expected;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 450, 0}, {0, 90, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{45, 135, 225}, {45, 135, 225}},
        {{0, 359.5f, 0}, {0, 359.5f, 0}},
        {{-0.0001f, 0, 0}, {359.9999f, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        // Whatever range the input is in, each angle must read back in [0, 360): -10 comes back as
        // 350 and 450 as 90.
        Vec3 e = eulerAngles(euler(c.in));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        // This is a plain difference with no wrapping, so in the last row a reading of 0 would
        // miss 359.9999 by almost a full turn.
        expectVec(e, c.expected, 2e-2f);
    }
}

TEST(CoreMath, EulerAnglesRoundTripIncludingPoles) {
    // At a pitch of 90 or -90, yaw and roll turn about the same line, so many triples give one
    // rotation. Past the pole it is ambiguous too: {170, 10, 20} equals {10, 190, 200}. Hence
    // rotations are compared here, not angles.
    const Vec3 samples[] = {{90, 30, 0}, {-90, 10, 40}, {89.9f, 200, 10}, {170, 10, 20}, {300, 300, 300}};
    for (const Vec3& s : samples) {
        SCOPED_TRACE(testing::Message() << s.x << "," << s.y << "," << s.z);
        Quat q = euler(s);
        expectSameRotation(euler(eulerAngles(q)), q, 2e-3f);
    }
}

TEST(CoreMath, LookRotation) {
    struct Case {
        Vec3 forward;
        Vec3 up;
        Vec3 expectForward;
        Vec3 expectUp;
    } cases[] = {
        {kForward, kUp, kForward, kUp},
        {kRight, kUp, kRight, kUp},
        {{0, 0, -5}, kUp, -kForward, kUp},
        {{1, 1, 0}, kUp, glm::normalize(Vec3(1, 1, 0)), glm::normalize(Vec3(-1, 1, 0))},
        {kForward, {0, 1, 1}, kForward, kUp},  // up only as close as it can be
        {kForward, -kUp, kForward, -kUp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.forward.x << "," << c.forward.y << "," << c.forward.z);
        // The length of forward must not matter, and up is bent until it is perpendicular to
        // forward. For forward (1, 1, 0), taking its share out of (0, 1, 0) leaves (-0.5, 0.5, 0),
        // which normalizes to the expected up.
        Quat q = lookRotation(c.forward, c.up);
        expectVec(q * kForward, c.expectForward);
        expectVec(q * kUp, c.expectUp);
    }
}

TEST(CoreMath, LookRotationDegenerateInputsStayFinite) {
    // A zero forward gives no direction to look in, and the result is then the identity.
    expectSameRotation(lookRotation(Vec3(0.0f), kUp), kIdentity);
    // With forward along up, the roll is not determined, so only the forward direction and the
    // unit length are checked. A NaN would fail both.
    for (Vec3 f : {kUp, -kUp, Vec3(0, 3, 0)}) {
        Quat q = lookRotation(f, kUp);
        expectVec(q * kForward, glm::normalize(f));
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    }
}

TEST(CoreMath, AngleAndSignedAngle) {
    struct Case {
        Vec3 from;
        Vec3 to;
        Vec3 axis;
        float unsignedDeg;
        float signedDeg;
    } cases[] = {
        {kForward, kRight, kUp, 90, 90},  // clockwise from above is positive
        {kForward, -kRight, kUp, 90, -90},
        {kForward, kRight, -kUp, 90, -90},
        {kForward, -kForward, kUp, 180, 180},
        {kForward, kForward * 3.0f, kUp, 0, 0},
        {kForward, {1, 0, 1}, kUp, 45, 45},
        {kUp, kForward, kRight, 90, 90},
        {Vec3(0.0f), kForward, kUp, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.y << "," << c.to.z);
        // A zero vector counts as an angle of 0 in both functions. Flipping the axis flips the
        // sign, and an exact half turn reads as +180.
        EXPECT_NEAR(angle(c.from, c.to), c.unsignedDeg, 1e-3f);
        EXPECT_NEAR(signedAngle(c.from, c.to, c.axis), c.signedDeg, 1e-3f);
    }
}

TEST(CoreMath, RotateTowardsNeverOvershoots) {
    struct Case {
        float fromYaw;
        float toYaw;
        float maxDeg;
        float expectYaw;
    } cases[] = {
        {0, 90, 30, 30},
        {0, 90, 90, 90},
        {0, 90, 500, 90},
        {0, -90, 30, -30},
        {350, 10, 5, 355},  // the short way across 0
        {0, 90, 0, 0},
        {0, 90, -10, 0},
        {40, 40, 10, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromYaw << "->" << c.toYaw << " by " << c.maxDeg);
        // A zero or negative step leaves the start as it is rather than turning away from the
        // target.
        Quat r = rotateTowards(euler(0, c.fromYaw, 0), euler(0, c.toYaw, 0), c.maxDeg);
        expectSameRotation(r, euler(0, c.expectYaw, 0));
    }
}

TEST(CoreMath, RotateTowardsForVectors) {
    struct Case {
        Vec3 current, target;
        float maxDeg, maxMag;
        Vec3 expected;
    } cases[] = {
        {kForward, kRight, 30, 0, {0.5f, 0, 0.8660254f}},
        {kForward, kRight * 3.0f, 180, 1, {2, 0, 0}},
        {kForward * 2.0f, kRight, 90, 0.5f, {1.5f, 0, 0}},
        {Vec3(0.0f), kRight, 10, 0.5f, {0.5f, 0, 0}},
    };
    // Direction and length move separately, each by its own limit: from length 1 towards 3 with
    // maxMag 1 gives 2. A zero vector has no direction to turn from, so it takes the target's at
    // once, whatever maxDeg is.
    for (const auto& c : cases) expectVec(rotateTowards(c.current, c.target, c.maxDeg, c.maxMag), c.expected);
    // Opposite directions: any perpendicular turn will do, but exactly by the step.
    Vec3 r = rotateTowards(kForward, -kForward, 90, 0);
    EXPECT_NEAR(angle(r, kForward), 90.0f, 1e-3f);
    EXPECT_NEAR(glm::length(r), 1.0f, 1e-5f);
}

TEST(CoreMath, SlerpClampsT) {
    Quat a = euler(0, 0, 0);
    Quat b = euler(0, 90, 0);
    expectSameRotation(slerp(a, b, -1.0f), a);
    // Without the clamp, t = 2 would carry on to a yaw of 180.
    expectSameRotation(slerp(a, b, 2.0f), b);
    expectSameRotation(slerp(a, b, 0.5f), euler(0, 45, 0));
    // The short way: from 350 to 10 passes through 0, not 180.
    expectSameRotation(slerp(euler(0, 350, 0), euler(0, 10, 0), 0.5f), kIdentity);
}

TEST(CoreMath, MoveTowards) {
    struct Case {
        float current;
        float target;
        float maxDelta;
        float expected;
    } cases[] = {
        {0, 10, 3, 3}, {0, 10, 30, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}, {0, -2, 5, -2},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(moveTowards(c.current, c.target, c.maxDelta), c.expected);
    expectVec(moveTowards(Vec3(0), Vec3(0, 0, 10), 4), Vec3(0, 0, 4));
    expectVec(moveTowards(Vec3(0), Vec3(3, 4, 0), 100), Vec3(3, 4, 0));
    // Already at the target the distance is zero, and dividing by it would give NaN.
    expectVec(moveTowards(Vec3(1), Vec3(1), 1), Vec3(1));
    EXPECT_FLOAT_EQ(moveTowardsAngle(350, 10, 5), 355);
    // The result is not wrapped: it is 350 plus the short difference of 20, hence 370 and not 10.
    EXPECT_FLOAT_EQ(moveTowardsAngle(350, 10, 50), 370);
    EXPECT_FLOAT_EQ(deltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(deltaAngle(10, 350), -20);
}

TEST(CoreMath, StickAngle) {
    struct Case {
        float x, y, deg;
    } cases[] = {{0, 1, 0}, {1, 0, 90}, {-1, 0, -90}, {1, 1, 45}, {0, -1, 180}};
    // Zero is the stick pushed along +y, and angles grow towards +x, so x and y swap their usual
    // places in atan2.
    for (const auto& c : cases) EXPECT_NEAR(stickAngle(c.x, c.y), c.deg, 1e-4f) << c.x << "," << c.y;
}

TEST(CoreMath, FromToRotationIncludingOpposites) {
    struct Case {
        Vec3 from, to;
    } cases[] = {{kForward, kRight}, {kUp, {1, 1, 1}}, {kForward, -kForward}, {kUp, -kUp}, {kRight, kRight}};
    for (const auto& c : cases) {
        // Inputs need not be unit length. For opposite vectors the cross product is zero and many
        // axes would do, so only where the vector lands is checked.
        Quat q = fromToRotation(c.from, c.to);
        expectVec(q * glm::normalize(c.from), glm::normalize(c.to));
    }
}

TEST(CoreMath, HelpersOnPlanesAndPoints) {
    expectVec(projectOnPlane({1, 2, 3}, kUp), {1, 0, 3});
    // A zero normal describes no plane, and the vector comes back unchanged.
    expectVec(projectOnPlane({1, 2, 3}, Vec3(0.0f)), {1, 2, 3});
    EXPECT_FLOAT_EQ(clamp01(-1), 0);
    EXPECT_FLOAT_EQ(clamp01(0.25f), 0.25f);
    EXPECT_FLOAT_EQ(lerp(0, 10, 2), 10);
    expectVec(normalizeSafe(Vec3(0.0f)), Vec3(0.0f));

    Vec3 pos{1, 2, 3};
    Quat rot = euler(0, 90, 0);
    Vec3 scale{2, 2, 2};
    // Scale comes first, then rotation, then position: (0, 0, 1) grows to (0, 0, 2), yaws to (2,
    // 0, 0) and lands at (3, 2, 3).
    Vec3 world = transformPoint(pos, rot, scale, {0, 0, 1});
    expectVec(world, {3, 2, 3});
    expectVec(inverseTransformPoint(pos, rot, scale, world), {0, 0, 1});
    expectVec(inverseRotate(rot, kRight), kForward);
}
