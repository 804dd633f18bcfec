// Contact callbacks reach only the components whose types override them;
// these tests guard the ways an override can be written, so that none of
// them is mistaken for "does not listen" and silently left out.
#include "physics_fixture_test.h"

using namespace physics_test;

namespace {

namespace hooks = vk::contact_hooks;

// Counts stays and enters, whatever shape its override takes.
struct Ears {
    int enters = 0;
    int stays = 0;
};

class Direct : public Component {
public:
    Ears ears;
    void onCollisionEnter(const Collision&) override { ++ears.enters; }
    void onCollisionStay(const Collision&) override { ++ears.stays; }
};

// The override sits in a base class; the type added does not redeclare it.
class FromBase : public Direct {};

class PrivateOverride : public Component {
public:
    Ears ears;

private:
    void onCollisionEnter(const Collision&) override { ++ears.enters; }
    void onCollisionStay(const Collision&) override { ++ears.stays; }
};

class Overloaded : public Component {
public:
    Ears ears;
    void onCollisionEnter(const Collision&) override { ++ears.enters; }
    void onCollisionEnter(int) {}
    void onCollisionStay(const Collision&) override { ++ears.stays; }
    void onCollisionStay(int) {}
};

class NoexceptOverride : public Component {
public:
    Ears ears;
    void onCollisionEnter(const Collision&) noexcept override { ++ears.enters; }
    void onCollisionStay(const Collision&) noexcept override { ++ears.stays; }
};

template <class Base>
class Templated : public Base {
public:
    Ears ears;
    void onCollisionEnter(const Collision&) override { ++ears.enters; }
    void onCollisionStay(const Collision&) override { ++ears.stays; }
};

// Overrides only trigger callbacks: it must hear no collision.
class TriggerOnly : public Component {
public:
    Ears ears;
    void onTriggerEnter(Collider&) override { ++ears.enters; }
};

struct ListenerCase {
    const char* name;
    uint8_t expectedHooks;
    bool onBodyParent;  // the collider is on a child object, the listener on the body's object
    bool hears;
    Ears* (*add)(GameObject&);
    uint8_t (*hooksOf)();
};

template <class T>
Ears* addListener(GameObject& g) {
    return &g.addComponent<T>()->ears;
}

constexpr uint8_t kEnterStay = hooks::kCollisionEnter | hooks::kCollisionStay;

class PhysicsListeners : public PhysicsScene, public ::testing::WithParamInterface<ListenerCase> {};

TEST_P(PhysicsListeners, EveryWayOfOverridingIsHeard) {
    const ListenerCase& c = GetParam();
    EXPECT_EQ(c.hooksOf(), c.expectedHooks);

    GameObject& floor = object("Floor", Vec3(0, -0.5f, 0));
    box(floor, Vec3(10, 1, 10));
    GameObject& ball = object("Ball", Vec3(0, 0.5f, 0));
    Rigidbody& rb = body(ball, 1.0f, true);
    GameObject& shape = c.onBodyParent ? object("Shape", Vec3(0, 0.5f, 0), &ball.transform()) : ball;
    sphere(shape, 0.5f);
    Ears* ears = c.add(ball);
    EXPECT_EQ(ball.contactHooks() & c.expectedHooks, c.expectedHooks);
    steps(10);
    EXPECT_NEAR(rb.position().y, 0.5f, 0.02f);
    if (c.hears) {
        EXPECT_EQ(ears->enters, 1);
        EXPECT_GE(ears->stays, 7);
    } else {
        EXPECT_EQ(ears->enters, 0);
        EXPECT_EQ(ears->stays, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PhysicsListeners,
    ::testing::Values(
        ListenerCase{"Direct", kEnterStay, false, true, addListener<Direct>, contactHooksOf<Direct>},
        ListenerCase{"InheritedFromBase", kEnterStay, false, true, addListener<FromBase>, contactHooksOf<FromBase>},
        ListenerCase{"OnTheBodysObject", kEnterStay, true, true, addListener<Direct>, contactHooksOf<Direct>},
        // A name it cannot take the address of counts as overridden: always called.
        ListenerCase{"PrivateOverride", kEnterStay, false, true, addListener<PrivateOverride>,
                     contactHooksOf<PrivateOverride>},
        ListenerCase{"OverloadedName", kEnterStay, false, true, addListener<Overloaded>, contactHooksOf<Overloaded>},
        ListenerCase{"NoexceptOverride", kEnterStay, false, true, addListener<NoexceptOverride>,
                     contactHooksOf<NoexceptOverride>},
        ListenerCase{"ClassTemplate", kEnterStay, false, true, addListener<Templated<Component>>,
                     contactHooksOf<Templated<Component>>},
        ListenerCase{"TriggerOnly", hooks::kTriggerEnter, false, false, addListener<TriggerOnly>,
                     contactHooksOf<TriggerOnly>}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContactHooks, ComponentsThatOverrideNothingHaveNone) {
    EXPECT_EQ(contactHooksOf<Transform>(), 0);
    EXPECT_EQ(contactHooksOf<SphereCollider>(), 0);
    EXPECT_EQ(contactHooksOf<Rigidbody>(), 0);
    EXPECT_EQ(contactHooksOf<Listener>(), hooks::kAll);
}

// On its first stay, gives listeners to its own object and to the floor,
// which had none: both must hear from then on.
class Recruiter : public Component {
public:
    Listener* mine = nullptr;
    Listener* floors = nullptr;
    void onCollisionStay(const Collision& c) override {
        if (mine) return;
        mine = gameObject().addComponent<Listener>();
        floors = c.gameObject()->addComponent<Listener>();
    }
};

TEST_F(PhysicsListeners, ListenerAddedDuringDispatchIsHeard) {
    GameObject& floor = object("Floor", Vec3(0, -0.5f, 0));
    box(floor, Vec3(10, 1, 10));
    EXPECT_EQ(floor.contactHooks(), 0);
    Rigidbody& rb = ball("Ball", Vec3(0, 0.5f, 0));
    rb.useGravity = true;
    auto* recruiter = rb.gameObject().addComponent<Recruiter>();
    steps(3);
    ASSERT_NE(recruiter->mine, nullptr);
    ASSERT_NE(recruiter->floors, nullptr);
    // Added behind the recruiter on the same object: it hears that very stay.
    int mineFirst = recruiter->mine->count("collisionStay");
    EXPECT_GE(mineFirst, 1);
    int floorFirst = recruiter->floors->count("collisionStay");
    steps(5);
    EXPECT_EQ(recruiter->mine->count("collisionStay"), mineFirst + 5);
    EXPECT_EQ(recruiter->floors->count("collisionStay"), floorFirst + 5);
    EXPECT_EQ(recruiter->floors->heard.back().other, "Ball");
}

}  // namespace
