// Sphere casts that meet only the edge of what they pass, and filters that
// leave colliders out: a cast that gives up early (nothing in reach) or
// looks at fewer colliders must report exactly what the full query does.
#include <string>
#include <vector>

#include "physics_fixture_test.h"

using namespace physics_test;

namespace {

constexpr float kRadius = 0.25f;
constexpr float kPath = 5.0f;  // from the origin along +X

// Where a 1 m box stands beside the path of a 0.25 sphere swept from the
// origin along +X for 5 m: the sphere's surface passes 0.75 from the path
// at the box's face, so 0.74 grazes it and 0.76 misses.
struct ReachCase {
    const char* name;
    Vec3 box;
    bool asBody;  // the box rides on a rigid body
    bool hit;
    float distance;  // of the hit; a grazing sphere meets the edge a little early
};

class PhysicsSweepReach : public PhysicsScene, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(PhysicsSweepReach, EdgeOfThePathDecides) {
    const ReachCase& c = GetParam();
    GameObject& g = object("Box", c.box);
    BoxCollider& b = box(g, Vec3(1.0f));
    if (c.asBody) body(g);
    steps(1);

    const Vec3 dir(1, 0, 0);
    std::vector<RaycastHit> all = world.sphereCastAll(Vec3(0.0f), kRadius, dir, kPath);
    RaycastHit one;
    bool got = world.sphereCast(Vec3(0.0f), kRadius, dir, one, kPath);
    std::vector<RaycastHit> into(3);  // what was in the list before goes
    world.sphereCastAll(Vec3(0.0f), kRadius, dir, kPath, {}, into);

    ASSERT_EQ(got, c.hit);
    ASSERT_EQ(all.size(), c.hit ? 1u : 0u);
    ASSERT_EQ(into.size(), all.size());
    if (!c.hit) return;
    EXPECT_EQ(one.collider, &b);
    EXPECT_EQ(all[0].collider, &b);
    EXPECT_EQ(into[0].collider, &b);
    EXPECT_NEAR(all[0].distance, c.distance, 0.05f);
    EXPECT_EQ(into[0].distance, all[0].distance);
    EXPECT_EQ(into[0].point, all[0].point);
    EXPECT_EQ(one.distance, all[0].distance);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PhysicsSweepReach,
    ::testing::Values(ReachCase{"Ahead", Vec3(3, 0, 0), false, true, 2.25f},
                      ReachCase{"GrazedAbove", Vec3(3, 0.74f, 0), false, true, 2.47f},
                      ReachCase{"PassedAbove", Vec3(3, 0.76f, 0), false, false, 0.0f},
                      ReachCase{"GrazedAside", Vec3(3, 0, -0.74f), false, true, 2.47f},
                      ReachCase{"PassedAside", Vec3(3, 0, -0.76f), false, false, 0.0f},
                      ReachCase{"TouchedAtTheEnd", Vec3(5.74f, 0, 0), false, true, 4.99f},
                      ReachCase{"BeyondTheEnd", Vec3(5.76f, 0, 0), false, false, 0.0f},
                      ReachCase{"OverlapsTheStart", Vec3(-0.7f, 0, 0), false, true, 0.0f},
                      ReachCase{"JustBehindTheStart", Vec3(-0.8f, 0, 0), false, false, 0.0f},
                      ReachCase{"Body", Vec3(3, 0, 0), true, true, 2.25f},
                      ReachCase{"BodyGrazed", Vec3(3, 0, 0.74f), true, true, 2.47f},
                      ReachCase{"BodyPassed", Vec3(3, 0, 0.76f), true, false, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// A sweep that does not move still reports what it starts in.
TEST_F(PhysicsScene, CastWithoutLengthStillReportsTheStartOverlap) {
    GameObject& g = object("Box", Vec3(0.6f, 0, 0));
    BoxCollider& b = box(g, Vec3(1.0f));
    for (float length : {0.0f, -1.0f}) {
        std::vector<RaycastHit> all = world.sphereCastAll(Vec3(0.0f), kRadius, Vec3(1, 0, 0), length);
        ASSERT_EQ(all.size(), 1u) << length;
        EXPECT_EQ(all[0].collider, &b);
        EXPECT_EQ(all[0].distance, 0.0f);
    }
    EXPECT_TRUE(world.sphereCastAll(Vec3(0, 3, 0), kRadius, Vec3(1, 0, 0), 0.0f).empty());
}

// Which colliders a filter's keep test turns down. Three boxes on the path:
// "Start" around the origin, "Near" at x = 3, "Far" at x = 6; the rest keep
// their hits and order.
bool notNear(const Collider& c) { return c.gameObject().name != "Near"; }
bool notStart(const Collider& c) { return c.gameObject().name != "Start"; }
bool onlyFar(const Collider& c) { return c.gameObject().name == "Far"; }
bool nothing(const Collider&) { return false; }

struct KeepCase {
    const char* name;
    bool (*keep)(const Collider&);
    std::vector<std::string> sweep;    // sphereCastAll from the origin
    std::vector<std::string> ray;      // raycastAll from x = 1
    std::vector<std::string> overlap;  // overlapSphere of radius 4 round x = 3.4
};

class PhysicsKeep : public PhysicsScene, public ::testing::WithParamInterface<KeepCase> {};

std::vector<std::string> names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const RaycastHit& h : hits) out.push_back(h.collider->gameObject().name);
    return out;
}

TEST_P(PhysicsKeep, TurnedDownCollidersAreLeftOutAndTheRestKeepTheirOrder) {
    const KeepCase& c = GetParam();
    box(object("Far", Vec3(6, 0, 0)), Vec3(1.0f));
    box(object("Start", Vec3(0, 0, 0)), Vec3(1.0f));
    box(object("Near", Vec3(3, 0, 0)), Vec3(1.0f));
    QueryFilter filter;
    filter.keep = c.keep;
    const Vec3 dir(1, 0, 0);

    std::vector<RaycastHit> sweep = world.sphereCastAll(Vec3(0.0f), kRadius, dir, 20.0f, filter);
    EXPECT_EQ(names(sweep), c.sweep);
    if (!sweep.empty() && sweep[0].collider->gameObject().name == "Start") {
        EXPECT_EQ(sweep[0].distance, 0.0f);
    }
    EXPECT_EQ(names(world.raycastAll(Vec3(1, 0, 0), dir, 20.0f, filter)), c.ray);
    std::vector<std::string> overlap;
    for (Collider* col : world.overlapSphere(Vec3(3.4f, 0, 0), 4.0f, filter)) overlap.push_back(col->gameObject().name);
    EXPECT_EQ(overlap, c.overlap);

    RaycastHit hit;
    bool got = world.sphereCast(Vec3(0.0f), kRadius, dir, hit, 20.0f, filter);
    ASSERT_EQ(got, !c.sweep.empty());
    if (got) {
        EXPECT_EQ(hit.collider->gameObject().name, c.sweep.front());
    }
    got = world.raycast(Vec3(1, 0, 0), dir, hit, 20.0f, filter);
    ASSERT_EQ(got, !c.ray.empty());
    if (got) {
        EXPECT_EQ(hit.collider->gameObject().name, c.ray.front());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PhysicsKeep,
    ::testing::Values(KeepCase{"All", nullptr, {"Start", "Near", "Far"}, {"Near", "Far"}, {"Near", "Far", "Start"}},
                      KeepCase{"NotNear", notNear, {"Start", "Far"}, {"Far"}, {"Far", "Start"}},
                      KeepCase{"NotStart", notStart, {"Near", "Far"}, {"Near", "Far"}, {"Near", "Far"}},
                      KeepCase{"OnlyFar", onlyFar, {"Far"}, {"Far"}, {"Far"}},
                      KeepCase{"Nothing", nothing, {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
