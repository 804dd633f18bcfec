// The engine's service slot: made on first use, replaced, lent, and deleted
// newest first once the scene has been cleared.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio_test_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/tween/tween.h"
#include "platform/tween/tweens.h"

using namespace vk;

namespace {

// Every service below writes its comings and goings here.
std::vector<std::string>& journal() {
    // One list for the whole process, made on first use. It outlives the engines in the tests, so
    // destructors can still write to it.
    static std::vector<std::string> lines;
    return lines;
}

// The letter makes each instantiation a type of its own, and services are kept by type, so A, B
// and C fill separate slots.
template <char Name>
struct Noted {
    // Takes the engine, which passes itself in when service<T>() makes the object.
    explicit Noted(Engine& e) : engine(&e) { journal().push_back(std::string("made ") + Name); }
    ~Noted() { journal().push_back(std::string("gone ") + Name); }
    Engine* engine;
};
using ServiceA = Noted<'A'>;
using ServiceB = Noted<'B'>;
using ServiceC = Noted<'C'>;

// Has no constructor taking an Engine, so service<Plain>() has to fall back on default
// construction. Reading 7 shows the initialiser ran.
struct Plain {
    int value = 7;
};

// Made by the destructor of another service, while the engine is deleting its services.
struct Late {
    ~Late() { journal().push_back("gone late"); }
};
struct MakesLate {
    explicit MakesLate(Engine& e) : engine(e) {}
    ~MakesLate() {
        // Asks for the new service before writing its own line. Late writes nothing when made, so
        // the journal shows only the order of the two deletions.
        engine.service<Late>();
        journal().push_back("gone maker");
    }
    Engine& engine;
};

// On its way out it notes which services it can still reach.
class Witness : public Component {
public:
    void onDestroy() override {
        Engine& e = gameObject().scene().engine();
        std::string seen = "component destroyed, sees";
        // Uses findService, not service: the latter would make a missing service and hide that it
        // had already gone.
        if (e.findService<ServiceA>()) seen += " A";
        if (e.findService<ServiceB>()) seen += " B";
        if (e.findService<ServiceC>()) seen += " C";
        journal().push_back(seen);
    }
};

class ServiceSlot : public ::testing::Test {
protected:
    // The journal is shared by the tests, so lines left by an earlier one are dropped before each
    // starts.
    ServiceSlot() { journal().clear(); }
};

TEST_F(ServiceSlot, IsMadeOnFirstUseFromTheEngineOrByDefault) {
    Engine engine;
    EXPECT_EQ(engine.findService<ServiceA>(), nullptr);
    EXPECT_EQ(engine.findService<Plain>(), nullptr);
    EXPECT_TRUE(journal().empty()) << "finding makes nothing";

    ServiceA& a = engine.service<ServiceA>();
    EXPECT_EQ(a.engine, &engine);
    EXPECT_EQ(&engine.service<ServiceA>(), &a);
    EXPECT_EQ(engine.findService<ServiceA>(), &a);
    EXPECT_EQ(engine.service<Plain>().value, 7);
    // One line for A although it was asked for several times; Plain writes none.
    EXPECT_EQ(journal(), std::vector<std::string>{"made A"});
}

TEST_F(ServiceSlot, SetServiceReplacesAndDeletesTheOldOne) {
    Engine engine;
    ServiceA& first = engine.service<ServiceA>();
    // Made while the first is still alive, so the journal reads made, made, gone and the two
    // addresses cannot coincide.
    auto own = std::make_unique<ServiceA>(engine);
    ServiceA* second = own.get();
    EXPECT_EQ(&engine.setService(std::move(own)), second);
    // The first service is already deleted here; only its address is compared, and it must not be
    // read.
    EXPECT_NE(&first, second);
    EXPECT_EQ(engine.findService<ServiceA>(), second);
    EXPECT_EQ(journal(), (std::vector<std::string>{"made A", "made A", "gone A"}));

    engine.removeService<ServiceA>();
    EXPECT_EQ(engine.findService<ServiceA>(), nullptr);
    EXPECT_EQ(journal().back(), "gone A");
}

TEST_F(ServiceSlot, TheSceneGoesFirstThenTheServicesNewestFirst) {
    {
        Engine engine;
        // Made in the order B, A, C, so deletion newest first gives C, A, B, which no sorting by
        // name would produce.
        engine.service<ServiceB>();
        engine.service<ServiceA>();
        engine.scene().createObject("witness").addComponent<Witness>();
        // Made after the witness was added, yet the witness sees it, because it looks only when
        // the scene is cleared.
        engine.service<ServiceC>();
        // Drops the "made" lines, leaving just what the engine's destructor causes at the end of
        // the block.
        journal().clear();
    }
    EXPECT_EQ(journal(), (std::vector<std::string>{"component destroyed, sees A B C", "gone C", "gone A", "gone B"}));
}

TEST_F(ServiceSlot, OneMadeWhileTheServicesGoIsDeletedToo) {
    {
        Engine engine;
        engine.service<MakesLate>();
    }
    // Late joins while the deletions are under way, so the engine must go on until none are left
    // rather than walk a list fixed at the start.
    EXPECT_EQ(journal(), (std::vector<std::string>{"gone maker", "gone late"}));
}

TEST_F(ServiceSlot, LentServicesAreForgottenNeverDeleted) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas capture nothing and get what they
        // need as arguments.
        void (*after)(Engine&, ServiceA& lent, ServiceA& stranger);
        bool stillLent;
    } cases[] = {
        {"withdrawn by itself", [](Engine& e, ServiceA& lent, ServiceA&) { e.detachService(lent); }, false},
        {"withdrawn by another object", [](Engine& e, ServiceA&, ServiceA& other) { e.detachService(other); }, true},
        {"removed", [](Engine& e, ServiceA&, ServiceA&) { e.removeService<ServiceA>(); }, false},
        {"left there as the engine dies", [](Engine&, ServiceA&, ServiceA&) {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        journal().clear();
        // Held by pointer so that reset() can end the engine while the two lent objects, which
        // live on the stack, are still alive.
        auto engine = std::make_unique<Engine>();
        // Both are of the same type, so detachService has to compare the object itself:
        // withdrawing the stranger leaves the lent one in place.
        ServiceA lent(*engine), stranger(*engine);
        engine->attachService(lent);
        EXPECT_EQ(engine->findService<ServiceA>(), &lent);
        c.after(*engine, lent, stranger);
        EXPECT_EQ(engine->findService<ServiceA>() == &lent, c.stillLent);
        engine.reset();
        // Checked before lent and stranger leave scope. The two "made A" lines are theirs, and a
        // "gone A" here could only come from the engine.
        EXPECT_EQ(journal(), (std::vector<std::string>{"made A", "made A"})) << "the engine deleted a lent service";
    }
}

TEST_F(ServiceSlot, OwnedAfterLentIsDeletedAndTheLentOneIsNot) {
    Engine engine;
    ServiceA lent(engine);
    engine.attachService(lent);
    // Takes over the slot from the lent object, which is merely forgotten: no "gone A" is written
    // for it.
    ServiceA& owned = engine.setService(std::make_unique<ServiceA>(engine));
    EXPECT_EQ(engine.findService<ServiceA>(), &owned);
    engine.detachService(lent);
    EXPECT_EQ(engine.findService<ServiceA>(), &owned) << "a lent object cannot withdraw what the engine owns";
    engine.attachService(owned);
    engine.detachService(owned);
    EXPECT_EQ(engine.findService<ServiceA>(), &owned) << "lending what the engine owns leaves it owned";
    engine.removeService<ServiceA>();
    // The single "gone A" belongs to the owned service; the lent one is still alive at this point.
    EXPECT_EQ(journal(), (std::vector<std::string>{"made A", "made A", "gone A"}));
}

// Input put in with setService and attached samples like a lent one, stays
// the engine's when detached and goes with the engine (the sanitizer build
// sees a leak or a double delete).
TEST(ServiceSlotInput, AnOwnedInputSystemSamplesAndGoesWithItsEngine) {
    Engine engine;
    auto backend = std::make_unique<ScriptedInput>();
    // Kept because the backend moves into the InputSystem. It stays valid as long as the engine
    // owns that system.
    ScriptedInput* script = backend.get();
    InputSystem& input = engine.setService(std::make_unique<InputSystem>(std::move(backend)));
    input.attach(engine);
    EXPECT_EQ(InputSystem::current(), &input);
    script->pressKey(KeyCode::A);
    // A key pressed on the script is seen by Input only after a frame has sampled it.
    engine.runFrames(1);
    EXPECT_TRUE(Input::getKey(KeyCode::A));
    input.detach();
    EXPECT_EQ(engine.findService<InputSystem>(), &input) << "still the engine's";
    // Attached again so that the engine ends with its input system still hooked up, the harder
    // case for teardown.
    input.attach(engine);
}

// A component that, while its engine dies, still uses the physics world,
// its audio source and a tween of its own.
class TeardownUser : public Component {
public:
    struct Seen {
        bool world = false, hit = false, audio = false, tweens = false;
    };
    // Points at a record outside the engine, since the component itself is gone by the time the
    // results are checked.
    Seen* seen = nullptr;
    void onDestroy() override {
        Scene& s = gameObject().scene();
        PhysicsWorld* w = PhysicsWorld::find(s);
        seen->world = w != nullptr;
        RaycastHit hit;
        // Goes straight down from y = 10. The ground box is 1 high and centred on the origin, so
        // its top at 0.5 lies within the length of 20.
        seen->hit = w && w->raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit, 20.0f);
        if (auto* speaker = getComponent<AudioSource>()) speaker->stop();
        seen->audio = AudioSystem::find(s) != nullptr;
        TweenSystem* t = s.engine().findService<TweenSystem>();
        seen->tweens = t != nullptr;
        if (t) t->cancelAll(gameObject());
    }
};

TEST(ServiceTeardown, OnDestroyStillReachesPhysicsAudioAndTweens) {
    // Declared outside the block because onDestroy fills it in while the engine is destroyed at
    // the block's closing brace.
    TeardownUser::Seen seen;
    {
        Engine engine;
        // Made first, so it is removed before the ground is.
        GameObject& user = engine.scene().createObject("user");
        user.transform().setPosition(Vec3(5, 5, 5));
        auto* speaker = user.addComponent<AudioSource>();
        speaker->clip = audio_test::clipOf(10.0);
        speaker->loop = true;
        speaker->play();
        // Runs for 10 s, far beyond the three frames below, so a live tween exists when teardown
        // begins.
        tween::move(user.transform(), Vec3(0, 20, 0), 10.0f);
        user.addComponent<TeardownUser>()->seen = &seen;
        GameObject& ground = engine.scene().createObject("ground");
        ground.addComponent<BoxCollider>()->setSize(Vec3(10, 1, 10));
        engine.runFrames(3);
        ASSERT_TRUE(speaker->isPlaying());
    }
    EXPECT_TRUE(seen.world);
    EXPECT_TRUE(seen.hit) << "the ground is still in the world while the scene is cleared";
    EXPECT_TRUE(seen.audio);
    EXPECT_TRUE(seen.tweens);
}

// A test that hands the engine its own world: colliders of the world it
// replaces forget that one instead of calling into freed memory.
TEST(ServiceTeardown, AReplacedWorldLetsGoOfItsColliders) {
    Engine engine;
    GameObject& g = engine.scene().createObject("ball");
    auto* ball = g.addComponent<SphereCollider>();
    PhysicsWorld* old = PhysicsWorld::find(engine.scene());
    ASSERT_NE(old, nullptr);
    // Deletes the old world while the ball's collider still exists, so from here on old must not
    // be used.
    PhysicsWorld& fresh = engine.setService(std::make_unique<PhysicsWorld>(engine));
    EXPECT_EQ(PhysicsWorld::find(engine.scene()), &fresh);
    EXPECT_EQ(ball->attachedRigidbody(), nullptr);
    // Each of these calls reaches a collider whose world is gone. The new radius has to be kept
    // for when it joins the next one.
    ball->setRadius(2.0f);
    ball->setEnabled(false);
    ball->setEnabled(true);
    engine.runFrames(2);
    // Exactly one result also shows that enabling did not enter the ball twice.
    EXPECT_EQ(fresh.overlapSphere(Vec3(0.0f), 1.0f).size(), 1u) << "re-enabled, it joins the new world";
}

}  // namespace
