// The planet's pull, the hand-over between planets, the surface glue and the
// upright placement of bodies and static things.
#include <cmath>

#include "combat/Item.h"
#include "planet_world.h"
#include "planets/AlignWithSurface.h"
#include "planets/Water.h"

using namespace planet_world;

namespace {

struct PullCase {
    const char* name;
    float distance;
    bool attract, realism, infiniteGravity;
    float expectedSpeed;  // after one step of the pull; sign: + towards the centre
};

class MagnetPull : public PlanetWorld, public ::testing::WithParamInterface<PullCase> {};

// A magnet on its own (no surface to stand on) and a free ball at a given
// distance: one frame gathers the pull, the next step applies it.
TEST_P(MagnetPull, PullByDistanceAndMode) {
    const PullCase& c = GetParam();
    vk::GameObject& centre = scene().createObject("Centre");
    auto* magnet = centre.addComponent<Magnet>();
    magnet->magnetForce = 1000.0f;
    magnet->innerRadius = 2.0f;
    magnet->outerRadius = 12.0f;
    magnet->attract = c.attract;
    magnet->realismMode = c.realism;

    vk::GameObject& parent = scene().createObject("Body");
    auto* body = parent.addComponent<GravityObject>();
    body->infiniteGravity = c.infiniteGravity;
    vk::GameObject& ball = scene().createObject("Ball", &parent.transform());
    ball.transform().setPosition(vk::Vec3(c.distance, 0.0f, 0.0f));
    ball.addComponent<vk::SphereCollider>()->setRadius(0.25f);
    auto* rb = ball.addComponent<vk::Rigidbody>();
    rb->useGravity = false;

    const float dt = 0.02f;
    frames(2, dt);
    float towardsCentre = -rb->velocity().x;
    EXPECT_NEAR(towardsCentre, c.expectedSpeed, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f);
}

// Pull force = magnetForce x frame time = 20; over a 0.02 s step on mass 1: 0.4 units/s.
// Realism at d = 6: |6 - (12 + 4)| / 12 = 10/12. Repelling is not scaled by frame time: 1000 x 0.02 = 20.
INSTANTIATE_TEST_SUITE_P(
    Table, MagnetPull,
    ::testing::Values(PullCase{"AtInnerRadiusNoPull", 2.0f, true, false, false, 0.0f},
                      PullCase{"InsideInnerNoPull", 1.0f, true, false, false, 0.0f},
                      PullCase{"JustOutsideInnerFullPull", 2.01f, true, false, false, 0.4f},
                      PullCase{"OnTheSurface", 7.75f, true, false, false, 0.4f},
                      PullCase{"BeyondOuterNoPull", 12.5f, true, false, false, 0.0f},
                      PullCase{"InfiniteGravityTwentyTimes", 7.75f, true, false, true, 8.0f},
                      PullCase{"Realism", 6.0f, true, true, false, 0.4f * 10.0f / 12.0f},
                      PullCase{"Repel", 6.0f, false, false, false, -20.0f},
                      PullCase{"RepelRealism", 6.0f, false, true, false, -20.0f * 10.0f / 12.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanetWorld, DisabledMagnetDoesNotPull) {
    Planet& planet = addPlanet(vk::Vec3(0.0f));
    planet.magnet->setEnabled(false);
    vk::GameObject& ball = scene().createObject("Ball");
    ball.transform().setPosition(vk::Vec3(0.0f, 9.0f, 0.0f));
    ball.addComponent<vk::SphereCollider>()->setRadius(0.25f);
    auto* rb = ball.addComponent<vk::Rigidbody>();
    rb->useGravity = false;
    frames(3, 0.02f);
    EXPECT_EQ(rb->velocity(), vk::Vec3(0.0f));
}

TEST_F(PlanetWorld, SetUpSetsTheBallDownOnTheSurface) {
    Planet& planet = addPlanet(vk::Vec3(0.0f));
    struct Row {
        float height;  // of the ball's centre above the surface at set-up
        float expected;
    };
    int i = 0;
    for (Row r : {Row{kBallRadius, kPlanetRadius + kBallRadius}, Row{3.0f, kPlanetRadius + kBallRadius},
                  Row{10.5f, kPlanetRadius + 10.5f}}) {
        Body b = makeBody("Body" + std::to_string(i++), planet, BodyPlan{.up = vk::Vec3(1.0f, 0.5f, 0.0f)});
        vk::Vec3 up = glm::normalize(vk::Vec3(1.0f, 0.5f, 0.0f));
        b.rb->setPosition(up * (kPlanetRadius + r.height));
        b.gravity->setup();
        EXPECT_NEAR(distanceFromCentre(b, planet), r.expected, 1e-3f) << "height " << r.height;
        b.gravity->dispose(true);
    }
}

struct GlueCase {
    const char* name;
    float speed;
    float height;  // of the ball's centre above the surface
    bool snapped;
};

class SurfaceGlue : public PlanetWorld, public ::testing::WithParamInterface<GlueCase> {};

TEST_P(SurfaceGlue, FastBallIsPutBackOnTheSurface) {
    const GlueCase& c = GetParam();
    Planet& planet = addPlanet(vk::Vec3(0.0f));
    Body b = addBody("Body", planet, BodyPlan{.up = vk::Vec3(0.2f, 1.0f, -0.3f)});
    vk::Vec3 up = glm::normalize(vk::Vec3(0.2f, 1.0f, -0.3f));
    b.rb->setPosition(up * (kPlanetRadius + c.height));
    vk::Vec3 along = glm::normalize(glm::cross(up, vk::math::kRight));
    b.rb->setVelocity(along * c.speed);
    b.gravity->fixedUpdate();
    float expected = c.snapped ? kPlanetRadius + kBallRadius : kPlanetRadius + c.height;
    EXPECT_NEAR(distanceFromCentre(b, planet), expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, SurfaceGlue,
                         ::testing::Values(GlueCase{"FastWithinReach", 6.0f, 1.2f, true},
                                           GlueCase{"FastJustAbove", 4.5f, 0.6f, true},
                                           GlueCase{"SlowLeftAlone", 3.5f, 1.2f, false},
                                           GlueCase{"FastOutOfReach", 8.0f, 2.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanetWorld, BodyIsHandedOverToThePlanetWhoseZoneItEnters) {
    Planet& home = addPlanet(vk::Vec3(0.0f));
    Planet& next = addPlanet(vk::Vec3(0.0f, 0.0f, 16.0f));
    Body b = addBody("Body", home);
    frames(3);
    ASSERT_EQ(b.gravity->planetTransform.get(), &home.object->transform());
    EXPECT_EQ(b.gravity->planetMagnet.get(), home.magnet);

    // Across the gap: onto the neighbour's surface, inside its zone only.
    b.rb->setPosition(vk::Vec3(0.0f, 0.0f, 16.0f) + glm::normalize(vk::Vec3(0.0f, 1.0f, -0.4f)) * 7.75f);
    frames(2);
    EXPECT_EQ(b.gravity->planetTransform.get(), &next.object->transform());
    EXPECT_EQ(b.gravity->planetMagnet.get(), next.magnet);
    // Upright on the new planet from the next step on.
    frames(1);
    vk::Vec3 outward = glm::normalize(b.rb->position() - next.object->transform().position());
    EXPECT_NEAR(glm::dot(b.gravity->graphicsTransform->up(), outward), 1.0f, 1e-3f);
}

// Two planets whose pulls both reach the gap between them: a body answers to
// its own planet alone (pulled by both, the gap would hold it for good),
// while a loose rigid body there feels both.
TEST_F(PlanetWorld, ABodyFeelsOnlyItsOwnPlanetsPullALooseBallFeelsEvery) {
    Planet& home = addPlanet(vk::Vec3(0.0f));
    Planet& next = addPlanet(vk::Vec3(0.0f, 0.0f, 16.0f), 7.6f);
    home.trigger->setRadius(7.6f);
    Body b = addBody("Body", home);
    frames(2);
    ASSERT_EQ(b.gravity->planetMagnet.get(), home.magnet);

    // Both in the middle of the gap, off the axis so the two pulls do not cancel.
    const vk::Vec3 gap(0.0f, 1.0f, 8.0f);
    b.rb->setPosition(gap);
    b.rb->setVelocity(vk::Vec3(0.0f));
    vk::GameObject& loose = scene().createObject("Loose");
    loose.transform().setPosition(gap + vk::Vec3(3.0f, 0.0f, 0.0f));
    loose.addComponent<vk::SphereCollider>()->setRadius(0.25f);
    auto* looseRb = loose.addComponent<vk::Rigidbody>();
    looseRb->useGravity = false;
    frames(2, 0.02f);

    // Halfway, the two pulls along the axis would cancel (0.4 each over the step).
    EXPECT_LT(b.rb->velocity().z, -0.3f) << "pulled by the other planet too";
    EXPECT_EQ(b.gravity->planetMagnet.get(), home.magnet);
    // The loose ball sits halfway: the pulls along the axis cancel, both
    // pull it towards the axis.
    vk::Vec3 v = looseRb->velocity();
    EXPECT_NEAR(v.z, 0.0f, 1e-3f);
    EXPECT_LT(v.x, -0.1f);
    (void)next;
}

TEST_F(PlanetWorld, ZoneIgnoresCollidersThatAreNoBody) {
    Planet& planet = addPlanet(vk::Vec3(0.0f));
    vk::GameObject& loose = scene().createObject("Loose");
    loose.transform().setPosition(vk::Vec3(0.0f, 8.5f, 0.0f));
    loose.addComponent<vk::SphereCollider>()->setRadius(0.3f);
    loose.addComponent<vk::Rigidbody>()->useGravity = false;
    frames(3);
    EXPECT_EQ(level->defaultPlanet.get(), &planet.object->transform());
}

struct UprightCase {
    const char* name;
    vk::Vec3 up;       // where on the planet
    vk::Vec3 forward;  // the body's forward before
};

class UprightOnPlanet : public PlanetWorld, public ::testing::WithParamInterface<UprightCase> {};

TEST_P(UprightOnPlanet, GraphicsUpAlongTheNormalHeadingKept) {
    const UprightCase& c = GetParam();
    vk::Vec3 centre(3.0f, -2.0f, 5.0f);
    Planet& planet = addPlanet(centre);
    Body b = addBody("Body", planet, BodyPlan{.up = c.up});
    vk::Transform& g = *b.gravity->graphicsTransform.get();
    g.setRotation(vk::math::lookRotation(c.forward, vk::math::kUp));
    b.gravity->lookAtPlanet();
    vk::Vec3 normal = glm::normalize(g.position() - centre);
    EXPECT_NEAR(glm::dot(g.up(), normal), 1.0f, 1e-4f);
    // The heading along the surface is the old forward laid onto the tangent plane.
    vk::Vec3 tangent = vk::math::projectOnPlane(c.forward, normal);
    if (glm::length(tangent) > 1e-3f) {
        EXPECT_NEAR(glm::dot(g.forward(), glm::normalize(tangent)), 1.0f, 1e-3f);
    }

    // A static thing placed there stands the same way.
    vk::GameObject& thing = scene().createObject("Thing");
    thing.transform().setPosition(centre + glm::normalize(c.up) * 8.0f);
    thing.transform().setRotation(vk::math::lookRotation(c.forward, vk::math::kUp));
    auto* align = thing.addComponent<AlignWithSurface>();
    align->moveToSurface = false;
    align->setup();
    EXPECT_NEAR(glm::dot(thing.transform().up(), glm::normalize(c.up)), 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UprightOnPlanet,
    ::testing::Values(UprightCase{"Top", vk::Vec3(0, 1, 0), vk::Vec3(0, 0, 1)},
                      UprightCase{"Bottom", vk::Vec3(0, -1, 0), vk::Vec3(1, 0, 0)},
                      UprightCase{"Equator", vk::Vec3(1, 0, 0), vk::Vec3(0, 0, 1)},
                      UprightCase{"Slanted", vk::Vec3(-0.4f, 0.3f, 0.8f), vk::Vec3(0.3f, 0.9f, 0.1f)},
                      UprightCase{"ForwardAlongTheNormal", vk::Vec3(0, 0, -1), vk::Vec3(0, 0, -1)}),
    [](const auto& info) { return std::string(info.param.name); });

struct HeightCase {
    const char* name;
    vk::Vec3 where;  // relative to the planet centre
    bool item;
    float colliderAdjustment, negativeAdjustment;
    float expectedDistance;
};

class SurfaceHeight : public PlanetWorld, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(SurfaceHeight, PlacedAtItsHeightAboveTheStandardPlanet) {
    const HeightCase& c = GetParam();
    vk::Vec3 centre(0.0f, 0.0f, 0.0f);
    addPlanet(centre);
    vk::GameObject& thing = scene().createObject("Thing");
    thing.transform().setPosition(centre + c.where);
    if (c.item) thing.addComponent<Item>();
    auto* align = thing.addComponent<AlignWithSurface>();
    align->colliderAdjustment = c.colliderAdjustment;
    align->negativeAdjustment = c.negativeAdjustment;
    align->setup();
    vk::Vec3 p = thing.transform().position();
    EXPECT_NEAR(glm::distance(p, centre), c.expectedDistance, 1e-4f);
    // On the line from the centre through where it was.
    EXPECT_NEAR(glm::dot(glm::normalize(p - centre), glm::normalize(c.where)), 1.0f, 1e-5f);
    if (c.item) {
        EXPECT_EQ(align->colliderAdjustment, 0.7f);
    }
}

// Non-items: h = a + (n - a) x min(y / -15, 1), y the world height.
INSTANTIATE_TEST_SUITE_P(
    Table, SurfaceHeight,
    ::testing::Values(HeightCase{"ItemTop", vk::Vec3(0, 9, 0), true, 0.0f, 0.0f, 8.2f},
                      HeightCase{"ItemUnderneath", vk::Vec3(0, -3, 0.5f), true, 0.2f, -1.0f, 8.2f},
                      HeightCase{"ItemSide", vk::Vec3(5, 1, -4), true, 0.0f, 0.0f, 8.2f},
                      HeightCase{"EquatorUsesColliderAdjustment", vk::Vec3(8, 0, 0), false, 0.4f, -0.6f, 7.9f},
                      HeightCase{"BelowBlends", vk::Vec3(0, -7.5f, 0.1f), false, 0.4f, -0.6f, 7.5f + 0.4f - 0.5f},
                      HeightCase{"AboveExtrapolates", vk::Vec3(0, 7.5f, 0.1f), false, 0.4f, -0.6f, 7.5f + 0.4f + 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanetWorld, ItemOnTheSecondPlanetGoesToTheNearerOne) {
    addPlanet(vk::Vec3(0.0f));
    vk::Vec3 far(0.0f, 0.0f, 30.0f);
    addPlanet(far);
    vk::GameObject& thing = scene().createObject("Item");
    thing.transform().setPosition(far + vk::Vec3(0.0f, 3.0f, 0.0f));
    thing.addComponent<Item>();
    thing.addComponent<AlignWithSurface>()->setup();
    EXPECT_NEAR(glm::distance(thing.transform().position(), far), 8.2f, 1e-4f);
}

TEST_F(PlanetWorld, GroundedOnlyWhenTouchingAPlanet) {
    Planet& planet = addPlanet(vk::Vec3(0.0f));
    Body b = addBody("Body", planet);
    EXPECT_TRUE(b.gravity->IsGroundedDown());
    b.rb->setPosition(vk::Vec3(0.0f, kPlanetRadius + kBallRadius + 0.5f, 0.0f));
    EXPECT_FALSE(b.gravity->IsGroundedDown());
}

TEST_F(PlanetWorld, WaterLiftsAndSlowsWhatIsInside) {
    vk::GameObject& pool = scene().createObject("Water");
    pool.transform().setLocalScale(vk::Vec3(4.0f, 4.0f, 4.0f));
    pool.addComponent<vk::SphereCollider>();
    auto* water = pool.addComponent<Water>();
    vk::GameObject& ball = scene().createObject("Ball");
    ball.transform().setPosition(vk::Vec3(0.0f, 0.2f, 0.0f));
    ball.addComponent<vk::SphereCollider>()->setRadius(0.2f);
    auto* rb = ball.addComponent<vk::Rigidbody>();
    rb->useGravity = false;
    frames(4, 0.02f);
    EXPECT_NEAR(water->pressure, 0.3f, 1e-6f);
    EXPECT_EQ(pool.getComponent<vk::SphereCollider>(), nullptr);
    auto* box = pool.getComponent<vk::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(box->size(), vk::Vec3(1.0f, 0.7f, 1.0f));
    EXPECT_GT(rb->velocity().y, 0.0f);
    EXPECT_EQ(rb->drag, 1.0f);
    EXPECT_EQ(rb->angularDrag, 2.0f);
    rb->setPosition(vk::Vec3(0.0f, 20.0f, 0.0f));
    frames(3, 0.02f);
    EXPECT_EQ(rb->drag, 0.0f);
    EXPECT_EQ(rb->angularDrag, 0.05f);
}

}  // namespace
