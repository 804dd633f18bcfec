/*
 * Checks the physics world's ray, sphere sweep and overlap queries against small scenes whose
 * distances can be worked out by hand. Tests place colliders through the scene fixture, run a
 * query with or without a filter, then compare collider, distance and order with the geometry. The
 * two-box fixture supplies the near and far targets for many of them, and parameter tables vary
 * creation order, layers, triggers and skip lists. Where a scene depends on bodies or moved
 * transforms, the world is stepped before it is queried. Later tests compare two forms of one
 * query, such as plain against bodies-only, and also pin the result to a fixed list.
 */
#include <algorithm>
#include <array>

#include "physics_fixture_test.h"

using namespace physics_test;

namespace {

class PhysicsQuery : public PhysicsScene {
protected:
    // Two 1 m boxes on the +X axis, at x = 3 and x = 6, made in either order.
    void twoBoxes(bool farFirst) {
        // Creation order is varied because results must be sorted by distance, not by the order in
        // which colliders entered the world. Either way the near box spans x = 2.5 to 3.5 and the
        // far one 5.5 to 6.5.
        if (farFirst) {
            far_ = &box(object("Far", Vec3(6, 0, 0)), Vec3(1.0f));
            near_ = &box(object("Near", Vec3(3, 0, 0)), Vec3(1.0f));
        } else {
            near_ = &box(object("Near", Vec3(3, 0, 0)), Vec3(1.0f));
            far_ = &box(object("Far", Vec3(6, 0, 0)), Vec3(1.0f));
        }
    }
    // Plain pointers to colliders made through the scene; they stay null until twoBoxes runs, so a
    // test must call it before using them.
    BoxCollider* near_ = nullptr;
    BoxCollider* far_ = nullptr;
};

struct SweepCase {
    const char* name;
    bool farFirst;
    float radius;  // 0: a ray
};

class PhysicsSweep : public PhysicsQuery, public ::testing::WithParamInterface<SweepCase> {};

// The single-hit and the all-hits forms run on the same scene, so the closest hit and the head of
// the sorted list must agree.
TEST_P(PhysicsSweep, NearerBoxComesFirst) {
    const SweepCase& c = GetParam();
    twoBoxes(c.farFirst);
    const Vec3 from(0, 0, 0), dir(1, 0, 0);
    RaycastHit hit;
    std::vector<RaycastHit> all;
    bool got;
    if (c.radius > 0.0f) {
        got = world.sphereCast(from, c.radius, dir, hit, 20.0f);
        all = world.sphereCastAll(from, c.radius, dir, 20.0f);
    } else {
        got = world.raycast(from, dir, hit, 20.0f);
        all = world.raycastAll(from, dir, 20.0f);
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(hit.collider, near_);
    // Distance is how far the sphere's centre travels, so the radius comes off: a 0.3 sphere stops
    // at 2.5 - 0.3 = 2.2, while a ray goes the full 2.5. The contact point below stays on the face
    // at x = 2.5 in both cases.
    EXPECT_NEAR(hit.distance, 2.5f - c.radius, 0.02f);
    EXPECT_NEAR(hit.point.x, 2.5f, 0.02f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, near_);
    EXPECT_EQ(all[1].collider, far_);
    EXPECT_LT(all[0].distance, all[1].distance);

    // Too short to reach either.
    EXPECT_FALSE(c.radius > 0.0f ? world.sphereCast(from, c.radius, dir, hit, 1.0f) : world.raycast(from, dir, hit, 1.0f));
}

INSTANTIATE_TEST_SUITE_P(Table, PhysicsSweep,
                         ::testing::Values(SweepCase{"Ray", false, 0.0f}, SweepCase{"RayFarMadeFirst", true, 0.0f},
                                           SweepCase{"Sphere", false, 0.3f},
                                           SweepCase{"SphereFarMadeFirst", true, 0.3f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MaskCase {
    const char* name;
    // Set on the near box alone; the far box keeps the layer it was created with, which lets it
    // serve as the fallback hit.
    int nearLayer;
    uint32_t mask;
    bool nearIsTrigger;
    bool hitTriggers;
    bool skipNear;
    const char* expected;  // name of the first hit, or "" for none
};

class PhysicsMask : public PhysicsQuery, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(PhysicsMask, FilterDecidesWhatIsHit) {
    const MaskCase& c = GetParam();
    twoBoxes(false);
    near_->gameObject().setLayer(c.nearLayer);
    near_->setIsTrigger(c.nearIsTrigger);
    // The near box is always in this array, but the filter receives it only when skipNear is set.
    Collider* skip[] = {near_};
    QueryFilter f;
    f.layerMask = c.mask;
    f.hitTriggers = c.hitTriggers;
    if (c.skipNear) f.skip = skip;
    // Every row runs as a ray and as a 0.2 sweep, so both kinds of query must apply the filter
    // alike.
    for (float radius : {0.0f, 0.2f}) {
        SCOPED_TRACE(radius);
        RaycastHit hit;
        bool got = radius > 0.0f ? world.sphereCast(Vec3(0.0f), radius, Vec3(1, 0, 0), hit, 20.0f, f)
                                 : world.raycast(Vec3(0.0f), Vec3(1, 0, 0), hit, 20.0f, f);
        if (std::string(c.expected).empty()) {
            EXPECT_FALSE(got);
        } else {
            ASSERT_TRUE(got);
            // Compared by name since the table rows are built before any scene object exists and
            // cannot hold collider pointers.
            EXPECT_EQ(hit.collider->gameObject().name, c.expected);
        }
    }
}

constexpr uint32_t kAll = layers::kEverything;
// Rows expecting "Far" show that a rejected collider does not block the query: it passes through
// the near box and goes on to the next one. With the near box on layer 8 and bit 8 cleared from
// the mask, for example, the hit moves from x = 2.5 to x = 5.5.
INSTANTIATE_TEST_SUITE_P(
    Table, PhysicsMask,
    ::testing::Values(MaskCase{"AllLayers", 8, kAll, false, true, false, "Near"},
                      MaskCase{"MaskExcludesLayer", 8, kAll & ~layers::mask(8), false, true, false, "Far"},
                      MaskCase{"MaskOfOnlyThatLayer", 8, layers::mask(8), false, true, false, "Near"},
                      MaskCase{"DefaultMaskSkipsIgnoreRaycast", layers::kIgnoreRaycast, layers::kDefaultQueryMask,
                               false, true, false, "Far"},
                      MaskCase{"NothingOnMask", 0, layers::mask(9), false, true, false, ""},
                      MaskCase{"TriggerHit", 0, kAll, true, true, false, "Near"},
                      MaskCase{"TriggerSkipped", 0, kAll, true, false, false, "Far"},
                      MaskCase{"SkipSet", 0, kAll, false, true, true, "Far"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsQuery, SweepStartingInsideReportsDistanceZeroAtOrigin) {
    twoBoxes(false);
    const Vec3 origin(3.1f, 0.1f, 0.0f);  // inside the near box
    RaycastHit hit;
    ASSERT_TRUE(world.sphereCast(origin, 0.2f, Vec3(1, 0, 0), hit, 20.0f));
    EXPECT_EQ(hit.collider, near_);
    // Exact comparison is meant here: a starting overlap gives a distance of zero and the origin
    // itself as the point, not a computed spot on the surface.
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_EQ(hit.point, origin);
    // The overlap at the start does not end the sweep. The far box is still found, after 5.5 - 3.1
    // - 0.2 = 2.2 of travel.
    auto all = world.sphereCastAll(origin, 0.2f, Vec3(1, 0, 0), 20.0f);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, near_);
    EXPECT_EQ(all[0].distance, 0.0f);
    EXPECT_EQ(all[1].collider, far_);
    EXPECT_NEAR(all[1].distance, 5.5f - 3.1f - 0.2f, 0.02f);
}

TEST_F(PhysicsQuery, OverlapSphereSortedAndFiltered) {
    twoBoxes(false);
    GameObject& ballObject = object("Ball", Vec3(4.5f, 0, 0));
    sphere(ballObject, 0.25f);
    // The probe reaches from x = 3.3 to 5.3. Its centre lies inside the ball, the near box's face
    // at 3.5 is 0.8 away, and the far box's face at 5.5 is 1.2 away and so out of reach. Nearest
    // first puts the ball ahead of the box, although it was made last.
    auto found = world.overlapSphere(Vec3(4.3f, 0, 0), 1.0f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->gameObject().name, "Ball");
    EXPECT_EQ(found[1], near_);
    EXPECT_TRUE(world.checkSphere(Vec3(6, 0, 0), 0.1f));
    EXPECT_FALSE(world.checkSphere(Vec3(0, 5, 0), 1.0f));
    QueryFilter onlyObstacles;
    // Nothing in this scene is moved to that layer, so the same probe that found two colliders
    // must now find none.
    onlyObstacles.layerMask = layers::mask(layers::kObstacles);
    EXPECT_TRUE(world.overlapSphere(Vec3(4.3f, 0, 0), 1.0f, onlyObstacles).empty());
}

TEST_F(PhysicsQuery, CompoundChildrenAreHitOnTheirOwnLayers) {
    GameObject& root = object("Body", Vec3(5, 0, 0));
    body(root);
    GameObject& front = object("Front", Vec3(4, 0, 0), &root.transform());
    sphere(front, 0.5f);
    GameObject& back = object("Back", Vec3(6, 0, 0), &root.transform());
    sphere(back, 0.5f);
    // The layer changes after the shape is attached and only on this child, so the filter has to
    // read the layer of the collider's own object rather than that of the body's root.
    front.setLayer(layers::kBodyHitboxes);
    auto all = world.raycastAll(Vec3(0.0f), Vec3(1, 0, 0), 20.0f);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->gameObject().name, "Front");
    EXPECT_EQ(all[1].collider->gameObject().name, "Back");
    QueryFilter f;
    f.layerMask = layers::kEverything & ~layers::kBodyHitboxesMask;
    RaycastHit hit;
    ASSERT_TRUE(world.raycast(Vec3(0.0f), Vec3(1, 0, 0), hit, 20.0f, f));
    EXPECT_EQ(hit.collider->gameObject().name, "Back");
    // The collider sits on a child, yet the hit leads to the Rigidbody on the parent that owns the
    // compound.
    EXPECT_EQ(hit.rigidbody(), root.getComponent<Rigidbody>());
}

TEST_F(PhysicsQuery, StaticColliderFollowsItsTransform) {
    twoBoxes(false);
    near_->transform().setPosition(Vec3(3, 10, 0));
    // The step comes between the move and the queries, so this test vouches for the new place only
    // after a step.
    steps(1);
    RaycastHit hit;
    ASSERT_TRUE(world.raycast(Vec3(0.0f), Vec3(1, 0, 0), hit, 20.0f));
    EXPECT_EQ(hit.collider, far_);
    // A second ray at the new height shows that the box really moved, and did not merely vanish
    // from its old place.
    ASSERT_TRUE(world.raycast(Vec3(0, 10, 0), Vec3(1, 0, 0), hit, 20.0f));
    EXPECT_EQ(hit.collider, near_);
}

TEST_F(PhysicsQuery, MeshColliderIsHit) {
    auto mesh = std::make_shared<MeshCollider::Mesh>();
    // A flat 2 m square in the XZ plane. The edges of its first triangle have a cross product of
    // (0, -4, 0), which points the same way as the downward ray, so the hit must not depend on the
    // winding.
    mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    mesh->indices = {0, 1, 2, 0, 2, 3, 7, 8, 9};  // the last triangle is out of range
    GameObject& ground = object("Ground", Vec3(0, -2, 0));
    auto* mc = ground.addComponent<MeshCollider>();
    mc->setMesh(mesh);
    RaycastHit hit;
    // With x equal to z, the ray meets the diagonal shared by the two valid triangles, so it must
    // not slip between them. It drops from y = 0 to the ground at y = -2, hence the distance of 2.
    ASSERT_TRUE(world.raycast(Vec3(0.5f, 0, 0.5f), Vec3(0, -1, 0), hit, 10.0f));
    EXPECT_EQ(hit.collider, mc);
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
    // Extents are half sizes: vertices from -1 to 1 give 1, and the out-of-range triangle must not
    // stretch them.
    EXPECT_NEAR(mc->bounds().extents.x, 1.0f, 1e-5f);
}

}  // namespace

namespace {

// How a filter's skip list is handed over: each way leaves nothing but the
// filter holding the list by the time the query runs.
enum class SkipFrom { VectorInFilter, TemporaryVector, TemporaryArray, BracedInFilter, AssignedBraced, ManyBraced, Added };

struct OwnedSkipCase {
    const char* name;
    SkipFrom from;
};

class PhysicsSkipOwned : public PhysicsQuery, public ::testing::WithParamInterface<OwnedSkipCase> {};

TEST_P(PhysicsSkipOwned, FilterKeepsItsSkipListAfterTheTemporaryIsGone) {
    const OwnedSkipCase& c = GetParam();
    twoBoxes(false);
    // Spare colliders far off the ray, to make a list longer than a few.
    std::vector<Collider*> spare;
    // These stand at y = 50 to 65, so they pad the list without ever being a possible hit.
    for (int i = 0; i < 6; ++i) spare.push_back(&box(object("Spare", Vec3(0, 50.0f + 3.0f * i, 0)), Vec3(1.0f)));
    QueryFilter f;
    // The temporaries on the right-hand side die at the end of their own statement, before any
    // query. The near box is often not the first entry, so keeping just the head of a list would
    // fail as well.
    switch (c.from) {
        // The braces fill the filter's members by position: layer mask, trigger flag, skip list.
        // Reordering those members would break this form.
        case SkipFrom::VectorInFilter: f = QueryFilter{layers::kEverything, true, std::vector<Collider*>{near_}}; break;
        case SkipFrom::TemporaryVector: f.skip = std::vector<Collider*>{spare[0], near_}; break;
        case SkipFrom::TemporaryArray: f.skip = std::array<Collider*, 2>{spare[1], near_}; break;
        case SkipFrom::BracedInFilter: f = QueryFilter{layers::kEverything, true, {near_, spare[2]}}; break;
        case SkipFrom::AssignedBraced: f.skip = {near_}; break;
        case SkipFrom::ManyBraced:  // more than fit inline
            f.skip = {spare[0], spare[1], spare[2], spare[3], spare[4], near_, spare[5]};
            break;
        case SkipFrom::Added:
            // Five entries go in first, so the near box, added sixth, tests that a list grown one
            // by one keeps what it is given.
            for (int i = 0; i < 5; ++i) f.skip.add(spare[static_cast<size_t>(i)]);
            f.skip.add(near_);
            break;
    }
    // Whatever held the list before has been freed and may be reused.
    std::vector<Collider*> scribble(2, far_);
    RaycastHit hit;
    ASSERT_TRUE(world.raycast(Vec3(0.0f), Vec3(1, 0, 0), hit, 20.0f, f));
    EXPECT_EQ(hit.collider, far_);
    ASSERT_TRUE(world.sphereCast(Vec3(0.0f), 0.2f, Vec3(1, 0, 0), hit, 20.0f, f));
    EXPECT_EQ(hit.collider, far_);
    // The probe spans x = 2 to 4 and would find only the near box, so an empty result means the
    // skip entry was honoured.
    auto around = world.overlapSphere(Vec3(3, 0, 0), 1.0f, f);
    EXPECT_TRUE(around.empty());
    // A copy holds its own list as well, and a set moved away from is empty.
    QueryFilter copy = f;
    QueryFilter moved = std::move(f);
    EXPECT_TRUE(f.skip.empty());
    ASSERT_TRUE(world.raycast(Vec3(0.0f), Vec3(1, 0, 0), hit, 20.0f, moved));
    EXPECT_EQ(hit.collider, far_);
    // Clearing the original must leave the copy's list alone: the copy still skips the near box,
    // while the cleared filter hits it again. That last hit also proves that the skip list was
    // what hid it.
    f.skip = {};
    ASSERT_TRUE(world.raycast(Vec3(0.0f), Vec3(1, 0, 0), hit, 20.0f, copy));
    EXPECT_EQ(hit.collider, far_);
    ASSERT_TRUE(world.raycast(Vec3(0.0f), Vec3(1, 0, 0), hit, 20.0f, f));
    EXPECT_EQ(hit.collider, near_);
}

INSTANTIATE_TEST_SUITE_P(Table, PhysicsSkipOwned,
                         ::testing::Values(OwnedSkipCase{"VectorInFilter", SkipFrom::VectorInFilter},
                                           OwnedSkipCase{"TemporaryVector", SkipFrom::TemporaryVector},
                                           OwnedSkipCase{"TemporaryArray", SkipFrom::TemporaryArray},
                                           OwnedSkipCase{"BracedInFilter", SkipFrom::BracedInFilter},
                                           OwnedSkipCase{"AssignedBraced", SkipFrom::AssignedBraced},
                                           OwnedSkipCase{"ManyBraced", SkipFrom::ManyBraced},
                                           OwnedSkipCase{"Added", SkipFrom::Added}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// bodiesOnly keeps exactly the colliders that have an attached Rigidbody,
// whatever form the body takes (its own single shape, a compound child, a
// trigger riding on it), in the overlap and in the ray and sweep queries.
TEST_F(PhysicsQuery, BodiesOnlyKeepsTheCollidersWithAnAttachedBody) {
    box(object("Wall", Vec3(3, 0, 0)), Vec3(1.0f));
    SphereCollider& staticZone = sphere(object("StaticZone", Vec3(4, 0, 0)), 0.4f);
    staticZone.setIsTrigger(true);
    GameObject& ball = object("Ball", Vec3(5, 0, 0));
    sphere(ball, 0.4f);
    body(ball);
    GameObject& root = object("Body", Vec3(7, 0, 0));
    body(root);
    // A child's position is given in world space even with a parent: this ball sits at x = 6, not
    // at 7 + 6 = 13, which would be outside the probe below.
    sphere(object("Child", Vec3(6, 0, 0), &root.transform()), 0.4f);
    SphereCollider& riding = sphere(object("Riding", Vec3(8, 0, 0), &root.transform()), 0.4f);
    riding.setIsTrigger(true);
    world.step(0.02f);

    QueryFilter bodies;
    bodies.bodiesOnly = true;
    // Takes both named vectors and temporaries. It sorts the names, so this test compares which
    // colliders are found and leaves their order aside.
    auto names = [](auto&& colliders) {
        std::vector<std::string> out;
        for (Collider* c : colliders) out.push_back(c->gameObject().name);
        std::sort(out.begin(), out.end());
        return out;
    };
    // A radius of 4 covers x = 1.5 to 9.5, which takes in all five shapes, including the static
    // wall and zone that the filter has to drop.
    const Vec3 centre(5.5f, 0, 0);
    std::vector<Collider*> attached;
    // Builds the reference by hand from the unfiltered result. If this check fails the scene is
    // wrong, not the filter.
    for (Collider* c : world.overlapSphere(centre, 4.0f))
        if (c->attachedRigidbody()) attached.push_back(c);
    const std::vector<std::string> expected = {"Ball", "Child", "Riding"};
    ASSERT_EQ(names(attached), expected) << "the fixture";
    EXPECT_EQ(names(world.overlapSphere(centre, 4.0f, bodies)), expected);

    std::vector<Collider*> alongRay;
    for (const RaycastHit& h : world.raycastAll(Vec3(0.0f), Vec3(1, 0, 0), 20.0f, bodies)) alongRay.push_back(h.collider);
    EXPECT_EQ(names(alongRay), expected);
    std::vector<Collider*> swept;
    for (const RaycastHit& h : world.sphereCastAll(Vec3(0.0f), 0.1f, Vec3(1, 0, 0), 20.0f, bodies))
        swept.push_back(h.collider);
    EXPECT_EQ(names(swept), expected);
}

// The bodies-only overlap finds the bodies in reach as the plain overlap
// does, nearest first, and leaves out those just beyond it: bodies spread
// around the centre, one moved by its transform before the last step, one
// thrown into reach by the steps.
TEST_F(PhysicsQuery, BodiesOnlyOverlapAgreesWithThePlainOneInOrderAndReach) {
    struct Row {
        const char* name;
        Vec3 at;
        bool riding;  // a trigger riding on a body rather than the body's own shape
    };
    const Row rows[] = {
        {"Near", Vec3(0.5f, 0, 0), false},    {"Middle", Vec3(0, -1.8f, 0), false},
        {"Inside", Vec3(0, 0, 2.45f), false},  {"Outside", Vec3(-3.0f, 0, 0), false},
        {"FarAbove", Vec3(0, 9.0f, 0), false}, {"RidingIn", Vec3(1.2f, 1.2f, 0), true},
        {"RidingOut", Vec3(0, 0, -3.2f), true},
    };
    // Some rocks are within reach but have no body. The one at x = 0 comes to about 2.37 from the
    // centre, inside the 2.5 probe, so the plain query returns it and the filter must not.
    for (int i = 0; i < 12; ++i) box(object("Rock" + std::to_string(i), Vec3(-6.0f + i, -2.5f, 1.0f)), Vec3(0.5f));
    for (const Row& r : rows) {
        if (r.riding) {
            // The carrier stands three times as far out as its trigger: RidingIn is in reach while
            // its carrier at (3.6, 3.6, 0) is not. A query that judged by the body's position
            // would miss it.
            GameObject& carrier = object(std::string(r.name) + "Carrier", r.at * 3.0f);
            body(carrier);
            sphere(object(r.name, r.at, &carrier.transform()), 0.4f).setIsTrigger(true);
        } else {
            GameObject& g = object(r.name, r.at);
            sphere(g, 0.4f);
            body(g);
        }
    }
    GameObject& racer = object("Racer", Vec3(-10.0f, 0, 0.3f));
    sphere(racer, 0.4f);
    body(racer).setVelocity(Vec3(200.0f, 0, 0));  // 4 units a step
    // After this step the racer is near x = -6 and still out of reach; the second step brings it
    // to about -2. FarAbove is moved in between, so that same second step must pick up a change
    // made through the transform.
    world.step(0.02f);
    scene().find("FarAbove")->transform().setPosition(Vec3(0, 1.0f, -0.6f));
    world.step(0.02f);

    QueryFilter everything;
    everything.hitTriggers = true;
    // Copied so that the two filters differ in the bodies-only flag and nothing else.
    QueryFilter bodies = everything;
    bodies.bodiesOnly = true;
    // Left unsorted, unlike the helper in the previous test, because the order is part of what is
    // compared.
    auto names = [](const std::vector<Collider*>& colliders, bool bodiesAlone) {
        std::vector<std::string> out;
        for (Collider* c : colliders)
            if (!bodiesAlone || c->attachedRigidbody()) out.push_back(c->gameObject().name);
        return out;
    };
    const std::vector<std::string> plain = names(world.overlapSphere(Vec3(0.0f), 2.5f, everything), true);
    // Order follows the distance to each surface, centre distance minus 0.4: about 0.1, 0.77,
    // 1.30, 1.40, 1.62 and 2.05. Outside at 2.6 and RidingOut at 2.8 are beyond 2.5.
    const std::vector<std::string> expected = {"Near", "FarAbove", "RidingIn", "Middle", "Racer", "Inside"};
    ASSERT_EQ(plain, expected) << "the fixture";
    EXPECT_EQ(names(world.overlapSphere(Vec3(0.0f), 2.5f, bodies), false), expected);
}

// The forms that fill the caller's list give what the returning forms give,
// and empty the list first: a list still holding last frame's hits (or a
// stranger's) never leaks into this frame's answer, whether or not anything
// is hit now.
TEST_F(PhysicsQuery, QueriesIntoTheCallersListMatchTheReturningOnes) {
    twoBoxes(true);
    GameObject& stale = object("Stale", Vec3(0, 20, 0));
    SphereCollider& staleBall = sphere(stale, 0.5f);
    struct Case {
        const char* name;
        Vec3 origin;
        Vec3 direction;
        float reach;
        Vec3 centre;
        float radius;
    };
    // In the first row both boxes are exactly 1.0 from the overlap centre, so the two forms must
    // also settle a tie the same way. The last row feeds in a zero direction and a zero radius,
    // where the forms need only agree.
    const Case cases[] = {
        {"both boxes", Vec3(0, 0, 0), Vec3(1, 0, 0), 10.0f, Vec3(4.5f, 0, 0), 2.0f},
        {"the near box only", Vec3(0, 0, 0), Vec3(1, 0, 0), 4.0f, Vec3(3.0f, 0, 0), 0.2f},
        {"nothing", Vec3(0, 5, 0), Vec3(0, 1, 0), 3.0f, Vec3(0, -5, 0), 1.0f},
        {"no direction", Vec3(0, 0, 0), Vec3(0, 0, 0), 10.0f, Vec3(0, 0, 0), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The leftover entry has distance 1, shorter than the 2.5 of any real hit, so if it
        // survived it could pass for the closest one.
        std::vector<RaycastHit> hits{RaycastHit{&staleBall, Vec3(0), Vec3(0), 1.0f}};
        world.raycastAll(c.origin, c.direction, c.reach, {}, hits);
        const std::vector<RaycastHit> expectedHits = world.raycastAll(c.origin, c.direction, c.reach);
        // Must stop the test on a mismatch, since the loop below indexes both lists with one
        // counter.
        ASSERT_EQ(hits.size(), expectedHits.size());
        for (size_t i = 0; i < hits.size(); ++i) {
            EXPECT_EQ(hits[i].collider, expectedHits[i].collider);
            EXPECT_EQ(hits[i].distance, expectedHits[i].distance);
            EXPECT_EQ(hits[i].point, expectedHits[i].point);
        }
        std::vector<Collider*> found{&staleBall};
        world.overlapSphere(c.centre, c.radius, {}, found);
        EXPECT_EQ(found, world.overlapSphere(c.centre, c.radius));
    }
    // The loop only shows that the two forms agree with each other; this pins the filled list to
    // the known boxes.
    std::vector<RaycastHit> hits;
    world.raycastAll(Vec3(0, 0, 0), Vec3(1, 0, 0), 10.0f, {}, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, near_);
    EXPECT_EQ(hits[1].collider, far_);
}

// Lone balls at the edge cases of the sphere test: one centred on the probe,
// one whose surface just meets it, one a hair beyond; the bodies-only
// overlap keeps the same ones in the same order as the plain overlap.
TEST_F(PhysicsQuery, BodiesOnlyOverlapOfLoneBallsAgreesAtTheEdges) {
    struct Row {
        const char* name;
        Vec3 at;
        float radius;
    };
    const Row rows[] = {
        {"Centred", Vec3(0.0f), 0.25f},          {"Touching", Vec3(3.0f, 0, 0), 1.0f},
        {"JustBeyond", Vec3(0, 3.01f, 0), 1.0f}, {"Big", Vec3(0, 0, -6.0f), 4.5f},
        {"Small", Vec3(-1.0f, 1.0f, 0), 0.05f},  {"Far", Vec3(0, 0, 9.0f), 0.5f},
    };
    for (const Row& r : rows) {
        GameObject& g = object(r.name, r.at);
        sphere(g, r.radius);
        // Gravity is off so that the step does not shift the balls: Touching has to stay exactly 3
        // - 1 = 2 from the centre, equal to the probe's radius.
        body(g).useGravity = false;
    }
    world.step(0.02f);

    QueryFilter everything;
    QueryFilter bodies;
    bodies.bodiesOnly = true;
    auto names = [](const std::vector<Collider*>& colliders) {
        std::vector<std::string> out;
        for (Collider* c : colliders) out.push_back(c->gameObject().name);
        return out;
    };
    const std::vector<std::string> plain = names(world.overlapSphere(Vec3(0.0f), 2.0f, everything));
    // Surface distances are 0 for the ball around the centre, then about 1.36, 1.5 and exactly 2,
    // so touching counts as overlapping. JustBeyond, at 2.01, is left out. Big comes before
    // Touching although its centre is twice as far away.
    const std::vector<std::string> expected = {"Centred", "Small", "Big", "Touching"};
    ASSERT_EQ(plain, expected) << "the fixture";
    EXPECT_EQ(names(world.overlapSphere(Vec3(0.0f), 2.0f, bodies)), expected);
    EXPECT_TRUE(world.checkSphere(Vec3(0.0f), 2.0f, bodies));
    // The probe lies wholly inside the 0.5 ball without meeting its surface, so balls must count
    // as solid.
    EXPECT_TRUE(world.checkSphere(Vec3(0, 0, 9.0f), 0.2f, bodies));
    // The Far ball's surface begins at z = 8.5, a gap of 1.5 that a 1.4 probe does not bridge.
    EXPECT_FALSE(world.checkSphere(Vec3(0, 0, 7.0f), 1.4f, bodies));
}
