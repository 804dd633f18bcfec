/*
 * Checks the transform hierarchy through small scenes with answers that can be worked out by hand:
 * poses under a parent, changes of parent, sibling order, turning and moving, and zero scales. A
 * last test compares world matrices with the plain matrix product along a long chain. The
 * conventions all tests share are that forward is +Z, right is +X, and a yaw of 90 degrees turns
 * forward to right.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <iterator>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"

using namespace vk;

namespace {

// Compares each component with a tolerance, as a turn by 90 degrees leaves tiny remainders where
// the exact answer is 0.
void expectVec(const Vec3& actual, const Vec3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

class CoreTransform : public testing::Test {
protected:
    // Must be declared before scene, whose initialiser calls it: members are built in the order of
    // declaration.
    Engine engine;
    Scene& scene = engine.scene();
};

// Lists the children in sibling order, so a test can compare the whole order and not just one
// index.
std::vector<std::string> childNames(const Transform& t) {
    std::vector<std::string> out;
    for (int i = 0; i < t.childCount(); ++i) out.push_back(t.child(i)->gameObject().name);
    return out;
}

}  // namespace

TEST_F(CoreTransform, ChildFollowsParentMoveRotateAndScale) {
    Transform& parent = scene.createObject("parent").transform();
    Transform& child = scene.createObject("child", &parent).transform();
    child.setLocalPosition({0, 0, 1});
    parent.setPosition({10, 0, 0});
    parent.setRotation(math::euler(0, 90, 0));
    parent.setLocalScale({2, 2, 2});

    // The child's (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by 10 to (12, 0,
    // 0).
    expectVec(child.position(), {12, 0, 0});
    expectVec(child.forward(), math::kRight);
    expectVec(child.lossyScale(), {2, 2, 2});
    expectVec(parent.inverseTransformPoint(child.position()), {0, 0, 1});
    // A direction is turned but not scaled, so it keeps length 1; a vector takes the scale too and
    // comes out with length 2.
    expectVec(parent.transformDirection(math::kForward), math::kRight);
    expectVec(parent.transformVector(math::kForward), {2, 0, 0});

    // Moving the parent again refreshes the cached child matrix.
    parent.setPosition({0, 5, 0});
    // The turned and scaled offset is still (2, 0, 0), now added to (0, 5, 0). The position was
    // read before the move, so an old value could have been kept.
    expectVec(child.position(), {2, 5, 0});
}

TEST_F(CoreTransform, SetParentKeepsWorldPoseOrLocalValues) {
    Transform& parent = scene.createObject("parent").transform();
    parent.setPosition({5, 0, 0});
    parent.setRotation(math::euler(0, 90, 0));

    Transform& kept = scene.createObject("kept").transform();
    kept.setPosition({1, 2, 3});
    // With true the local values are recomputed to hold the world pose: forward stays +Z although
    // the parent is turned by 90 degrees.
    kept.setParent(&parent, true);
    expectVec(kept.position(), {1, 2, 3});
    expectVec(kept.forward(), math::kForward);

    Transform& local = scene.createObject("local").transform();
    local.setPosition({1, 2, 3});
    // With false the local numbers stay as they are and are read anew in the parent's space, so
    // the object moves in the world.
    local.setParent(&parent, false);
    expectVec(local.localPosition(), {1, 2, 3});
    expectVec(local.position(), parent.transformPoint({1, 2, 3}));

    // Without the second argument the world pose is kept, here on the way back to being a root.
    kept.setParent(nullptr);
    expectVec(kept.position(), {1, 2, 3});
    EXPECT_EQ(kept.parent(), nullptr);
}

TEST_F(CoreTransform, RefusesCycles) {
    Transform& a = scene.createObject("a").transform();
    Transform& b = scene.createObject("b", &a).transform();
    // Hanging a under its own child would close a loop, and walks up the parents would not end.
    // The refused call leaves both links as they were.
    a.setParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    a.setParent(&a);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

TEST_F(CoreTransform, SiblingOrder) {
    Transform& p = scene.createObject("p").transform();
    for (const char* n : {"a", "b", "c", "d"}) scene.createObject(n, &p);
    Transform* c = p.find("c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getSiblingIndex(), 2);

    // Each move starts from the order the one before left behind, so these steps cannot be
    // rearranged on their own.
    c->setAsFirstSibling();
    EXPECT_EQ(childNames(p), (std::vector<std::string>{"c", "a", "b", "d"}));
    c->setAsLastSibling();
    EXPECT_EQ(childNames(p), (std::vector<std::string>{"a", "b", "d", "c"}));
    // The index is the place in the finished list: c leaves the end of a, b, d, c and lands
    // between a and b.
    c->setSiblingIndex(1);
    EXPECT_EQ(childNames(p), (std::vector<std::string>{"a", "c", "b", "d"}));
    // An index past the end is cut to the last place, 3 of four children.
    c->setSiblingIndex(99);
    EXPECT_EQ(c->getSiblingIndex(), 3);

    // Reparenting appends as the last child.
    Transform& q = scene.createObject("q").transform();
    scene.createObject("q0", &q);
    // Leaving p closes the gap: a, b, d, c becomes b, d, c with the others still in order.
    p.find("a")->setParent(&q);
    EXPECT_EQ(childNames(q), (std::vector<std::string>{"q0", "a"}));
    EXPECT_EQ(childNames(p), (std::vector<std::string>{"b", "d", "c"}));
}

TEST_F(CoreTransform, LookAtRotateTranslate) {
    Transform& t = scene.createObject("t").transform();
    t.setPosition({1, 0, 1});
    // lookAt takes a point in the world, not a direction: from (1, 0, 1) to (1, 0, 5) is straight
    // along +Z.
    t.lookAt(Vec3{1, 0, 5});
    expectVec(t.forward(), math::kForward);
    t.lookAt(Vec3{5, 0, 1});
    expectVec(t.forward(), math::kRight);

    t.translate({0, 0, 2});  // own space: along +X now
    expectVec(t.position(), {3, 0, 1});
    // World space ignores the turn to +X, so the 2 is added to z and x stays 3.
    t.translate({0, 0, 2}, Space::World);
    expectVec(t.position(), {3, 0, 3});

    // Clears the turn left by lookAt, so the two rotations below start from a known pose.
    t.setRotation(math::kIdentity);
    t.rotate({0, 90, 0});
    expectVec(t.forward(), math::kRight);
    t.rotate(math::kRight, 90, Space::Self);  // pitch about its own right (world -Z)
    expectVec(t.forward(), -math::kUp);

    Transform& orbit = scene.createObject("orbit").transform();
    orbit.setPosition({0, 0, 1});
    // Both the centre and the axis are in world space: a quarter turn about the origin carries (0,
    // 0, 1) to (1, 0, 0).
    orbit.rotateAround(Vec3(0.0f), math::kUp, 90);
    expectVec(orbit.position(), {1, 0, 0});
}

TEST_F(CoreTransform, EulerAnglesAndLocalEulerAnglesUseGameConvention) {
    Transform& parent = scene.createObject("p").transform();
    parent.setEulerAngles({0, 90, 0});
    Transform& child = scene.createObject("c", &parent).transform();
    child.setLocalEulerAngles({0, 90, 0});
    // The parent's 90 and the child's 90 add up to 180. The tolerance is wider because these are
    // degrees recovered from a rotation.
    expectVec(child.eulerAngles(), {0, 180, 0}, 1e-2f);
    expectVec(child.forward(), -math::kForward);
}

TEST_F(CoreTransform, SetUpTurnsFromWorldUp) {
    Transform& t = scene.createObject("t").transform();
    t.setUp(math::kRight);
    expectVec(t.up(), math::kRight);
    // Sets the facing anew, whatever turn setUp left behind.
    t.setForward({0, 0, -1});
    expectVec(t.forward(), -math::kForward);
}

TEST_F(CoreTransform, ZeroScaleDoesNotProduceNaN) {
    Transform& p = scene.createObject("p").transform();
    p.setLocalScale({0, 1, 1});
    // x would be 3 / 0 and must read 0; y is 2 / 1 and is unaffected by its neighbour.
    Vec3 local = p.inverseTransformPoint({3, 2, 1});
    EXPECT_EQ(local.x, 0.0f);
    EXPECT_EQ(local.y, 2.0f);
}

// The world matrix is written out rather than multiplied through; a chain of
// awkward poses (zero and negative scales, half turns, signed zeros, a
// non-uniform scale under a rotation) must give the entries that
// parent * translate * rotate * scale gives, bit for bit (zeros may differ
// in sign only).
TEST_F(CoreTransform, WorldMatrixIsTheProductOfTheLocalPoses) {
    struct Pose {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    const Pose poses[] = {
        {{10.0f, -0.0f, 3.5f}, math::euler(0, 90, 0), {2, 2, 2}},
        {{0.0f, 0.25f, -7.0f}, math::euler(30, 45, 60), {1, 3, 0.5f}},
        {{-0.0f, -0.0f, 0.0f}, math::euler(0, 180, 0), {-1, 1, 1}},
        {{1e-3f, 4e3f, -2.0f}, Quat(0.5f, 0.5f, -0.5f, 0.5f), {0, 1, 1}},
        {{0.1f, 0.2f, 0.3f}, math::angleAxis(33.0f, glm::normalize(Vec3(1, 2, 3))), {1, 1, 1}},
    };
    std::vector<Pose> chain(std::begin(poses), std::end(poses));
    // And a long chain of ordinary ones, where any change in the order of
    // the additions shows in the last bits somewhere.
    uint32_t seed = 12345u;
    // The unsigned arithmetic wraps by definition, and the fixed seed keeps the test repeatable.
    // The upper 24 bits fit a float exactly; divided by 2^24 they lie in [0, 1), which is
    // stretched to [-1, 1).
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    };
    // Brings the chain to 45 links. The scales stay between 0.5 and 1.5, so these links add no
    // further zero or negative axes.
    for (int i = 0; i < 40; ++i)
        chain.push_back({{next() * 5.0f, next() * 5.0f, next() * 5.0f},
                         glm::normalize(Quat(next(), next(), next(), next())),
                         {1.0f + next() * 0.5f, 1.0f + next() * 0.5f, 1.0f + next() * 0.5f}});
    // Null makes the first link a root; each later one hangs from the link before, so a wrong bit
    // is carried down the chain.
    Transform* parent = nullptr;
    glm::mat4 expected(1.0f);
    for (const Pose& p : chain) {
        Transform& t = scene.createObject("link", parent).transform();
        t.setLocalPosition(p.position);
        t.setLocalRotation(p.rotation);
        t.setLocalScale(p.scale);
        // Uses the rotation read back from the transform, so whatever the setter does to it is on
        // both sides. The local product is formed first and then multiplied by the parent's:
        // floating-point products round differently when grouped another way.
        expected = expected * (glm::translate(glm::mat4(1.0f), p.position) * glm::mat4_cast(t.localRotation()) *
                               glm::scale(glm::mat4(1.0f), p.scale));
        const glm::mat4& actual = t.localToWorldMatrix();
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                // 0.0f and -0.0f compare equal as floats but differ in their bits, so zeros are
                // compared by value and the rest as integers.
                if (expected[c][r] == 0.0f) {
                    EXPECT_EQ(actual[c][r], 0.0f) << "column " << c << " row " << r;
                } else {
                    EXPECT_EQ(std::bit_cast<uint32_t>(actual[c][r]), std::bit_cast<uint32_t>(expected[c][r]))
                        << "column " << c << " row " << r << ": " << actual[c][r] << " vs " << expected[c][r];
                }
            }
        }
        // Holds the address across the next createObject, so a transform has to stay where it is
        // while the scene grows.
        parent = &t;
    }
}
