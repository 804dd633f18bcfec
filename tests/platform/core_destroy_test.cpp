/*
 * Checks when destroyed objects and components really leave the scene, and which callbacks they
 * still get on the way. Recorder components write their callbacks to a shared journal and Killer
 * destroys a target or itself during update, so a test can compare the exact order of events in a
 * frame. Ref shows from outside whether an object is gone. The later tests cover delays, reused
 * slots, engine teardown, and destruction that is started or extended while other objects are
 * already going.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

using namespace vk;

namespace {

using Journal = std::vector<std::string>;

// Holds a plain pointer to the journal, which therefore has to outlive the engine that runs the
// recorder.
class Recorder : public Component {
public:
    Recorder(Journal& j, std::string tag) : journal(&j), tag(std::move(tag)) {}
    Journal* journal;
    std::string tag;
    void note(const char* what) { journal->push_back(tag + "." + what); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
};

// Destroys a target (or itself) from inside its update.
class Killer : public Component {
public:
    Journal* journal = nullptr;
    // The Ref goes empty once the target is gone, so later updates find nothing to destroy.
    Ref<GameObject> target;
    bool self = false;
    void update() override {
        journal->push_back("killer.update");
        if (self) {
            destroy(gameObject());
            // Still usable for the rest of this call.
            journal->push_back("killer.after:" + gameObject().name);
        } else if (GameObject* t = target.get()) {
            destroy(*t);
        }
    }
    void onDestroy() override { journal->push_back("killer.onDestroy"); }
};

class CoreDestroy : public testing::Test {
protected:
    // Declared before the engine and so destroyed after it: recorders still in the scene at
    // teardown can write their last notes.
    Journal journal;
    Engine engine;
    Scene& scene = engine.scene();
};

}  // namespace

TEST_F(CoreDestroy, LeavesAtEndOfFrameWithChildren) {
    GameObject& parent = scene.createObject("parent");
    GameObject& child = scene.createObject("child", &parent.transform());
    GameObject& grandchild = scene.createObject("grandchild", &child.transform());
    parent.addComponent<Recorder>(journal, "p");
    grandchild.addComponent<Recorder>(journal, "g");
    Ref<GameObject> refParent(parent), refChild(child), refGrand(grandchild);
    Ref<Recorder> refComp(grandchild.getComponent<Recorder>());
    Ref<Transform> refTransform(child.transform());
    // One ordinary frame runs and its notes are dropped, so the journal below holds nothing but
    // the effects of destroy().
    engine.frame(0.01);
    journal.clear();

    destroy(parent);
    EXPECT_TRUE(refParent);  // still there until the frame ends
    EXPECT_TRUE(parent.isBeingDestroyed());
    EXPECT_TRUE(grandchild.isBeingDestroyed());
    engine.frame(0.01);
    // No update appears, since doomed components sit out the frame. onDisable reaches the whole
    // tree, parent first, before the first onDestroy.
    EXPECT_EQ(journal, (Journal{"p.onDisable", "g.onDisable", "p.onDestroy", "g.onDestroy"}));
    for (bool empty : {refParent.isNone(), refChild.isNone(), refGrand.isNone(), refComp.isNone(),
                       refTransform.isNone()})
        EXPECT_TRUE(empty);
    EXPECT_EQ(scene.objectCount(), 0u);
    EXPECT_EQ(scene.find("child"), nullptr);
}

TEST_F(CoreDestroy, DestroyedDuringPassIsSkippedForRestOfFrame) {
    // Created before the victim, so its update comes first and the victim's update in the same
    // pass must be left out.
    auto* killer = scene.createObject("killer").addComponent<Killer>();
    killer->journal = &journal;
    GameObject& victim = scene.createObject("victim");
    victim.addComponent<Recorder>(journal, "v");
    killer->target = Ref<GameObject>(victim);
    engine.frame(0.01);
    EXPECT_EQ(journal, (Journal{"killer.update", "v.onDisable", "v.onDestroy"}));
    EXPECT_TRUE(killer->target.isNone());
}

TEST_F(CoreDestroy, ObjectDestroyingItselfMidCall) {
    GameObject& g = scene.createObject("selfish");
    auto* k = g.addComponent<Killer>();
    k->journal = &journal;
    k->self = true;
    g.addComponent<Recorder>(journal, "r");
    Ref<GameObject> ref(g);
    engine.frame(0.01);
    // The recorder sits behind the killer on the same object, so its update is skipped as well.
    // Killer has no onDisable of its own and leaves no note for it.
    EXPECT_EQ(journal, (Journal{"killer.update", "killer.after:selfish", "r.onDisable", "killer.onDestroy",
                                "r.onDestroy"}));
    EXPECT_TRUE(ref.isNone());
}

// With frames of 0.1 s, a delay of 0.25 is still running after 0.1 and 0.2 and is over in the
// third frame, so the object survives two. At half speed each frame counts 0.05, which makes it
// four.
TEST_F(CoreDestroy, DelayRunsInScaledTime) {
    struct Case {
        float delay;
        float timeScale;
        int framesAlive;  // frames of 0.1 s that end with the object still there
    } cases[] = {{0.0f, 1.0f, 0}, {0.25f, 1.0f, 2}, {0.3f, 1.0f, 2}, {0.25f, 0.5f, 4}, {1.0f, 0.0f, 30}};
    for (const auto& c : cases) {
        Engine e;
        Time::setTimeScale(c.timeScale);
        GameObject& g = e.scene().createObject("g");
        Ref<GameObject> ref(g);
        e.scene().destroy(g, c.delay);
        int alive = 0;
        // The cap of 30 matters for the row with time scale 0, where the delay never runs out and
        // the object lives through every round.
        for (int i = 0; i < 30 && ref; ++i) {
            e.frame(0.1);
            if (ref) ++alive;
        }
        EXPECT_EQ(alive, c.framesAlive) << "delay " << c.delay << " scale " << c.timeScale;
    }
}

TEST_F(CoreDestroy, ComponentAloneAndTransformRefused) {
    GameObject& g = scene.createObject("g");
    auto* r = g.addComponent<Recorder>(journal, "r");
    Ref<Recorder> ref(r);
    // Asking to destroy a transform has no effect: the object survives, and the one component
    // counted at the end is that transform.
    destroy(g.transform());
    destroy(*r);
    engine.frame(0.01);
    EXPECT_EQ(journal, (Journal{"r.onDisable", "r.onDestroy"}));
    EXPECT_TRUE(ref.isNone());
    EXPECT_EQ(g.getComponent<Recorder>(), nullptr);
    EXPECT_EQ(g.componentCount(), 1u);
}

TEST_F(CoreDestroy, ReusedSlotDoesNotReviveOldRef) {
    GameObject& a = scene.createObject("a");
    Ref<GameObject> old(a);
    // Saved now because `a` refers to an object that is gone after the next frame.
    ObjectId oldId = a.id();
    destroy(a);
    engine.frame(0.01);
    ASSERT_TRUE(old.isNone());

    // The freed slots are reused most recent first: one of these takes it.
    std::vector<Ref<GameObject>> fresh;
    bool reused = false;
    for (int i = 0; i < 4; ++i) {
        GameObject& b = scene.createObject("b");
        fresh.emplace_back(b);
        // Only the index is compared. The same index may come back for a new object, and the old
        // Ref must stay empty even so.
        reused |= b.id().index == oldId.index;
    }
    EXPECT_TRUE(reused);
    EXPECT_TRUE(old.isNone());
    EXPECT_EQ(old.get(), nullptr);
    for (const auto& r : fresh) EXPECT_FALSE(r == old);
}

// b is doomed only while a is already being taken away, yet both leave in the same frame. The two
// objects left at the end are the ones created from onDestroy.
TEST_F(CoreDestroy, OnDestroyMayDestroyOthersAndCreateObjects) {
    class Chain : public Component {
    public:
        Ref<GameObject> next;
        Journal* journal = nullptr;
        void onDestroy() override {
            journal->push_back("chain." + gameObject().name);
            // Without this destroy, b would stay in the scene and never write its own line.
            if (GameObject* n = next.get()) destroy(*n);
            // Creating from onDestroy is allowed; the new object stays.
            createObject("spawned-by-" + gameObject().name);
        }
    };
    GameObject& a = scene.createObject("a");
    GameObject& b = scene.createObject("b");
    auto* ca = a.addComponent<Chain>();
    auto* cb = b.addComponent<Chain>();
    ca->journal = cb->journal = &journal;
    ca->next = Ref<GameObject>(b);
    destroy(a);
    engine.frame(0.01);
    EXPECT_EQ(journal, (Journal{"chain.a", "chain.b"}));
    EXPECT_NE(scene.find("spawned-by-a"), nullptr);
    EXPECT_NE(scene.find("spawned-by-b"), nullptr);
    EXPECT_EQ(scene.objectCount(), 2u);
}

TEST_F(CoreDestroy, EngineTeardownReleasesEveryObject) {
    // The fixture's engine is alive as well, so the test compares with this count and not with
    // zero.
    uint32_t before = Object::liveCount();
    {
        Engine e;
        GameObject& g = e.scene().createObject("g");
        e.scene().createObject("c", &g.transform()).addComponent<Recorder>(journal, "c");
        EXPECT_GT(Object::liveCount(), before);
    }
    EXPECT_EQ(Object::liveCount(), before);
    // No frame ever ran in the inner engine, but leaving the scope still sends both callbacks.
    EXPECT_EQ(journal, (Journal{"c.onDisable", "c.onDestroy"}));
    EXPECT_EQ(Engine::current(), &engine);
}

// An object moved under one destroyed earlier in the same pass is being
// destroyed too: its components sit out the rest of the frame and it leaves
// with its new parent.
TEST_F(CoreDestroy, MovedUnderADoomedObjectSharesItsFate) {
    class Mover : public Component {
    public:
        Ref<GameObject> what, under;
        void update() override {
            // `under` is not empty yet when this runs: a destroyed object stays reachable until
            // the frame ends, which is what makes this move possible.
            if (what && under) what->transform().setParent(&under->transform());
        }
    };
    GameObject& doomed = scene.createObject("doomed");
    auto* killer = scene.createObject("killer").addComponent<Killer>();
    killer->journal = &journal;
    killer->target = Ref<GameObject>(doomed);
    auto* mover = scene.createObject("mover").addComponent<Mover>();
    // Creation order sets the update order here: the killer dooms the target, the mover then moves
    // this object under it, and this object's own update, coming last, is skipped.
    GameObject& moved = scene.createObject("moved");
    moved.addComponent<Recorder>(journal, "m");
    mover->what = Ref<GameObject>(moved);
    mover->under = Ref<GameObject>(doomed);
    Ref<GameObject> refMoved(moved);
    engine.frame(0.01);
    EXPECT_EQ(journal, (Journal{"killer.update", "m.onDisable", "m.onDestroy"}));
    EXPECT_TRUE(refMoved.isNone());
}

// A chain of onDestroy calls longer than one end of frame handles: the
// links still waiting stay doomed in the next frame, with whatever is moved
// under them, and everything unrelated runs on as usual.
TEST_F(CoreDestroy, ChainLongerThanOneFrameStaysDoomedUntilItEnds) {
    class Link : public Component {
    public:
        Ref<GameObject> next;
        void onDestroy() override {
            if (GameObject* n = next.get()) destroy(*n);
        }
    };
    constexpr int kLinks = 40;  // well past the rounds of one end of frame
    std::vector<Ref<GameObject>> links;
    for (int i = 0; i < kLinks; ++i) links.emplace_back(scene.createObject("link" + std::to_string(i)));
    // The loop stops one short, so the last link gets no Link component and ends the chain.
    for (int i = 0; i + 1 < kLinks; ++i) links[i]->addComponent<Link>()->next = links[i + 1];
    GameObject& tail = scene.createObject("tail");
    tail.addComponent<Recorder>(journal, "tail");
    GameObject& bystander = scene.createObject("bystander");
    bystander.addComponent<Recorder>(journal, "b");
    Ref<GameObject> refTail(tail);
    engine.frame(0.01);
    journal.clear();

    destroy(*links.front().get());
    engine.frame(0.01);
    // The long chain must not disturb unrelated objects: both recorders get a complete frame while
    // the links are going.
    EXPECT_EQ(journal, (Journal{"tail.update", "b.update", "tail.lateUpdate", "b.lateUpdate"}));
    // Links go from the front, so the first one still present marks how far the frame got. It must
    // be neither the first link nor past the last, or the test would not cover a chain cut in the
    // middle.
    auto waiting = std::find_if(links.begin(), links.end(), [](const Ref<GameObject>& l) { return !l.isNone(); });
    ASSERT_NE(waiting, links.end()) << "the whole chain went in one frame";
    ASSERT_NE(waiting, links.begin());
    EXPECT_TRUE((*waiting)->isBeingDestroyed());
    // Moving the tail under a link that is still waiting dooms it at once, without a destroy()
    // call.
    tail.transform().setParent(&(*waiting)->transform());
    EXPECT_TRUE(tail.isBeingDestroyed());
    journal.clear();

    engine.frame(0.01);
    // The tail gets no update in this frame, while the bystander runs as usual.
    EXPECT_EQ(journal, (Journal{"b.update", "b.lateUpdate", "tail.onDisable", "tail.onDestroy"}));
    EXPECT_TRUE(refTail.isNone());
    // At most kLinks frames, enough if at least one link goes in each; a chain that stalls fails
    // the check below and does not loop forever.
    for (int frame = 0; frame < kLinks && !links.back().isNone(); ++frame) engine.frame(0.01);
    for (const auto& l : links) EXPECT_TRUE(l.isNone());
    journal.clear();

    // Once the chain is over, nothing left is being destroyed.
    GameObject& later = scene.createObject("later", &bystander.transform());
    later.addComponent<Recorder>(journal, "l");
    EXPECT_FALSE(later.isBeingDestroyed());
    EXPECT_FALSE(bystander.isBeingDestroyed());
    engine.frame(0.01);
    EXPECT_EQ(journal, (Journal{"b.update", "l.update", "b.lateUpdate", "l.lateUpdate"}));
}
