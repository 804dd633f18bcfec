/*
 * Checks the transform's world-to-local conversions against a plain reference worked out from the
 * public getters. Each case builds the same parent, child and spare parent, applies one change,
 * then compares a point and a vector bit for bit. A kept inverse that was not refreshed after the
 * change would show up as a difference. Last, the child is placed at a world position and read
 * back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

using namespace vk;

namespace {

// An axis scaled to zero has no inverse, so it reads 0 instead of infinity or NaN. In the "a zero
// axis" case the child's y is such an axis.
float divOrZero(float a, float b) { return b == 0.0f ? 0.0f : a / b; }

// World to local space by the book: up the parents, undoing each one's
// position, rotation and scale from its public local values.
Vec3 pointByTheBook(const Transform& t, const Vec3& world) {
    // The recursion reaches the root before anything is undone, so the outermost pose comes off
    // first and this transform's own last.
    Vec3 p = t.parent() ? pointByTheBook(*t.parent(), world) : world;
    // Undoes translate * rotate * scale from the outside in: position, then rotation, then scale.
    // The order of operations matters even where the algebra would allow another, because the
    // result is compared by its bits.
    Vec3 local = glm::inverse(t.localRotation()) * (p - t.localPosition());
    Vec3 s = t.localScale();
    return {divOrZero(local.x, s.x), divOrZero(local.y, s.y), divOrZero(local.z, s.z)};
}

// The same walk without the positions, since a vector has a direction and length but no place.
Vec3 vectorByTheBook(const Transform& t, const Vec3& world) {
    Vec3 v = t.parent() ? vectorByTheBook(*t.parent(), world) : world;
    Vec3 local = glm::inverse(t.localRotation()) * v;
    Vec3 s = t.localScale();
    return {divOrZero(local.x, s.x), divOrZero(local.y, s.y), divOrZero(local.z, s.z)};
}

// Bit for bit: replayed runs must not drift by a rounding.
bool sameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }

}  // namespace

// The walk from world to local space keeps what it needs of each local
// rotation and scale: whichever way those change, it must give exactly what
// the public values give, on a child of a turned and scaled parent.
TEST(CoreTransformInverse, FollowsEveryChangeOfRotationAndScale) {
    struct Case {
        const char* name;
        // Gets all three transforms, so a case can change the child itself, an ancestor, or which
        // parent the child hangs from.
        std::function<void(Transform& child, Transform& parent, Transform& other)> change;
    } cases[] = {
        {"untouched", [](Transform&, Transform&, Transform&) {}},
        {"local rotation", [](Transform& c, Transform&, Transform&) { c.setLocalRotation(math::euler(10, 70, -30)); }},
        {"world rotation", [](Transform& c, Transform&, Transform&) { c.setRotation(math::euler(-45, 5, 120)); }},
        {"local euler angles", [](Transform& c, Transform&, Transform&) { c.setLocalEulerAngles({0, 33, 0}); }},
        {"rotate in self", [](Transform& c, Transform&, Transform&) { c.rotate({0, 1, 0}, 25.0f); }},
        {"rotate in world", [](Transform& c, Transform&, Transform&) { c.rotate({15, 0, 40}, Space::World); }},
        {"look at", [](Transform& c, Transform&, Transform&) { c.lookAt(Vec3{4, -2, 9}); }},
        {"non-uniform scale", [](Transform& c, Transform&, Transform&) { c.setLocalScale({2, 0.5f, 3}); }},
        {"scale back to one",
         [](Transform& c, Transform&, Transform&) {
             // Ends at a scale of one after passing through four, so anything still remembered
             // from the four would give a wrong result.
             c.setLocalScale({4, 4, 4});
             c.setLocalScale({1, 1, 1});
         }},
        {"a zero axis", [](Transform& c, Transform&, Transform&) { c.setLocalScale({1, 0, 1}); }},
        {"parent turned and scaled",
         [](Transform&, Transform& p, Transform&) {
             // The child itself is not touched here; its answer has to follow from the parent's
             // new values.
             p.setLocalRotation(math::euler(80, 0, 10));
             p.setLocalScale({0.25f, 1, 1});
         }},
        {"moved to another parent keeping its pose",
         [](Transform& c, Transform&, Transform& o) { c.setParent(&o, true); }},
        {"moved to another parent keeping local values",
         [](Transform& c, Transform&, Transform& o) {
             // The rotation is changed before the move, so the new local value has to survive the
             // change of parent.
             c.setLocalRotation(math::euler(0, 0, 60));
             c.setParent(&o, false);
         }},
        {"made a root keeping its pose", [](Transform& c, Transform&, Transform&) { c.setParent(nullptr, true); }},
    };
    const Vec3 world{3.5f, -1.25f, 7.0f};
    for (const Case& c : cases) {
        // Each case gets its own engine and scene, so no change carries over to the next.
        Engine engine;
        Scene& scene = engine.scene();
        Transform& parent = scene.createObject("parent").transform();
        parent.setLocalPosition({1, 2, 3});
        parent.setLocalRotation(math::euler(0, 90, 20));
        parent.setLocalScale({2, 2, 2});
        Transform& other = scene.createObject("other").transform();
        other.setLocalPosition({-5, 0, 1});
        other.setLocalRotation(math::euler(30, -60, 0));
        // Unequal scales on a turned parent make the moves to it harder than a move under a
        // uniformly scaled one.
        other.setLocalScale({1, 3, 0.5f});
        Transform& child = scene.createObject("child", &parent).transform();
        child.setLocalPosition({0, 1, -2});
        child.setLocalRotation(math::euler(5, 15, 25));

        c.change(child, parent, other);
        // The reference reads the getters after the change, so it needs no expected numbers per
        // case and holds the kept values to the public ones.
        EXPECT_TRUE(sameBits(child.inverseTransformPoint(world), pointByTheBook(child, world))) << c.name;
        EXPECT_TRUE(sameBits(child.inverseTransformVector(world), vectorByTheBook(child, world))) << c.name;
        // And setPosition, which goes through the parent's walk, lands where asked.
        child.setPosition(world);
        // Compared with a tolerance, not by bits, because the position goes to the parent's space
        // and back and rounds on the way. It holds for the zero axis case too: that scale is the
        // child's own, and no parent here has a zero axis.
        Vec3 at = child.position();
        EXPECT_NEAR(at.x, world.x, 1e-4f) << c.name;
        EXPECT_NEAR(at.y, world.y, 1e-4f) << c.name;
        EXPECT_NEAR(at.z, world.z, 1e-4f) << c.name;
    }
}
