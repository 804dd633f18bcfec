#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"

using namespace vk;

namespace {

void expectVec(const Vec3& actual, const Vec3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

class CoreTransform : public testing::Test {
protected:
    Engine engine;
    Scene& scene = engine.scene();
};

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

    expectVec(child.position(), {12, 0, 0});
    expectVec(child.forward(), math::kRight);
    expectVec(child.lossyScale(), {2, 2, 2});
    expectVec(parent.inverseTransformPoint(child.position()), {0, 0, 1});
    expectVec(parent.transformDirection(math::kForward), math::kRight);
    expectVec(parent.transformVector(math::kForward), {2, 0, 0});

    // Moving the parent again refreshes the cached child matrix.
    parent.setPosition({0, 5, 0});
    expectVec(child.position(), {2, 5, 0});
}

TEST_F(CoreTransform, SetParentKeepsWorldPoseOrLocalValues) {
    Transform& parent = scene.createObject("parent").transform();
    parent.setPosition({5, 0, 0});
    parent.setRotation(math::euler(0, 90, 0));

    Transform& kept = scene.createObject("kept").transform();
    kept.setPosition({1, 2, 3});
    kept.setParent(&parent, true);
    expectVec(kept.position(), {1, 2, 3});
    expectVec(kept.forward(), math::kForward);

    Transform& local = scene.createObject("local").transform();
    local.setPosition({1, 2, 3});
    local.setParent(&parent, false);
    expectVec(local.localPosition(), {1, 2, 3});
    expectVec(local.position(), parent.transformPoint({1, 2, 3}));

    kept.setParent(nullptr);
    expectVec(kept.position(), {1, 2, 3});
    EXPECT_EQ(kept.parent(), nullptr);
}

TEST_F(CoreTransform, RefusesCycles) {
    Transform& a = scene.createObject("a").transform();
    Transform& b = scene.createObject("b", &a).transform();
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

    c->setAsFirstSibling();
    EXPECT_EQ(childNames(p), (std::vector<std::string>{"c", "a", "b", "d"}));
    c->setAsLastSibling();
    EXPECT_EQ(childNames(p), (std::vector<std::string>{"a", "b", "d", "c"}));
    c->setSiblingIndex(1);
    EXPECT_EQ(childNames(p), (std::vector<std::string>{"a", "c", "b", "d"}));
    c->setSiblingIndex(99);
    EXPECT_EQ(c->getSiblingIndex(), 3);

    // Reparenting appends as the last child.
    Transform& q = scene.createObject("q").transform();
    scene.createObject("q0", &q);
    p.find("a")->setParent(&q);
    EXPECT_EQ(childNames(q), (std::vector<std::string>{"q0", "a"}));
    EXPECT_EQ(childNames(p), (std::vector<std::string>{"b", "d", "c"}));
}

TEST_F(CoreTransform, LookAtRotateTranslate) {
    Transform& t = scene.createObject("t").transform();
    t.setPosition({1, 0, 1});
    t.lookAt(Vec3{1, 0, 5});
    expectVec(t.forward(), math::kForward);
    t.lookAt(Vec3{5, 0, 1});
    expectVec(t.forward(), math::kRight);

    t.translate({0, 0, 2});  // own space: along +X now
    expectVec(t.position(), {3, 0, 1});
    t.translate({0, 0, 2}, Space::World);
    expectVec(t.position(), {3, 0, 3});

    t.setRotation(math::kIdentity);
    t.rotate({0, 90, 0});
    expectVec(t.forward(), math::kRight);
    t.rotate(math::kRight, 90, Space::Self);  // pitch about its own right (world -Z)
    expectVec(t.forward(), -math::kUp);

    Transform& orbit = scene.createObject("orbit").transform();
    orbit.setPosition({0, 0, 1});
    orbit.rotateAround(Vec3(0.0f), math::kUp, 90);
    expectVec(orbit.position(), {1, 0, 0});
}

TEST_F(CoreTransform, EulerAnglesAndLocalEulerAnglesUseGameConvention) {
    Transform& parent = scene.createObject("p").transform();
    parent.setEulerAngles({0, 90, 0});
    Transform& child = scene.createObject("c", &parent).transform();
    child.setLocalEulerAngles({0, 90, 0});
    expectVec(child.eulerAngles(), {0, 180, 0}, 1e-2f);
    expectVec(child.forward(), -math::kForward);
}

TEST_F(CoreTransform, SetUpTurnsFromWorldUp) {
    Transform& t = scene.createObject("t").transform();
    t.setUp(math::kRight);
    expectVec(t.up(), math::kRight);
    t.setForward({0, 0, -1});
    expectVec(t.forward(), -math::kForward);
}

TEST_F(CoreTransform, ZeroScaleDoesNotProduceNaN) {
    Transform& p = scene.createObject("p").transform();
    p.setLocalScale({0, 1, 1});
    Vec3 local = p.inverseTransformPoint({3, 2, 1});
    EXPECT_EQ(local.x, 0.0f);
    EXPECT_EQ(local.y, 2.0f);
}
