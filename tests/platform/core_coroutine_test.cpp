/*
 * Checks how coroutines are stepped by the engine, and how they end: by finishing, by cancel(), by
 * an exception or with the object that owns them. The small routines at the top leave traces,
 * either journal lines with the frame number or tick counts, and the tests run a set number of
 * frames and compare.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/coroutine.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

using namespace vk;

namespace {

using Journal = std::vector<std::string>;

// Both parameters are references that are used after each suspension, so the caller's journal and
// flag must outlive the routine.
Coroutine script(Journal& j, bool& flag) {
    j.push_back("begin@" + std::to_string(Time::frameCount()));
    co_await nextFrame();
    j.push_back("next@" + std::to_string(Time::frameCount()));
    co_await waitSeconds(0.5f);  // 30 frames of 1/60 s
    j.push_back("waited@" + std::to_string(Time::frameCount()));
    co_await waitUntil([&] { return flag; });
    j.push_back("flag@" + std::to_string(Time::frameCount()));
}

// Clears the flag in its destructor, which shows whether the locals of a suspended routine were
// really released.
struct Tracker {
    bool* alive;
    explicit Tracker(bool* a) : alive(a) { *alive = true; }
    ~Tracker() { *alive = false; }
};

Coroutine forever(bool* localAlive, int* ticks) {
    Tracker t(localAlive);
    for (;;) {
        ++*ticks;
        co_await nextFrame();
    }
}

Coroutine failing(int* ticks) {
    ++*ticks;
    co_await nextFrame();
    throw std::runtime_error("routine broke");
}

}  // namespace

TEST(CoreCoroutine, RunsStepByStep) {
    Engine e;
    GameObject& owner = e.scene().createObject("owner");
    Journal j;
    bool flag = false;
    Routine r = startCoroutine(owner, script(j, flag));
    // The part before the first co_await runs inside startCoroutine, before any frame.
    EXPECT_EQ(j, (Journal{"begin@0"}));
    e.runFrames(40);
    EXPECT_EQ(j, (Journal{"begin@0", "next@1", "waited@31"}));
    flag = true;
    EXPECT_TRUE(r.isActive());
    e.runFrames(2);
    EXPECT_EQ(j.back(), "flag@41");
    EXPECT_FALSE(r.isActive());
}

TEST(CoreCoroutine, DiesWithOwnerAndReleasesLocals) {
    Engine e;
    GameObject& owner = e.scene().createObject("owner");
    bool localAlive = false;
    int ticks = 0;
    Routine r = startCoroutine(owner, forever(&localAlive, &ticks));
    e.runFrames(3);
    // One tick from the start itself and one from each of the three frames.
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(localAlive);
    destroy(owner);
    e.runFrames(3);
    EXPECT_FALSE(localAlive);
    EXPECT_EQ(ticks, 5);  // the owner's last frame still ran it
    EXPECT_FALSE(r.isActive());
}

TEST(CoreCoroutine, CancelAndFailureEndIt) {
    Engine e;
    GameObject& owner = e.scene().createObject("owner");
    bool localAlive = false;
    int ticks = 0;
    Routine r = startCoroutine(owner, forever(&localAlive, &ticks));
    r.cancel();
    e.runFrames(2);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(localAlive);

    int failTicks = 0;
    Routine f = startCoroutine(owner, failing(&failTicks));
    e.runFrames(3);
    // The exception is thrown in the second step and must not escape runFrames; the routine just
    // ends.
    EXPECT_EQ(failTicks, 1);
    EXPECT_FALSE(f.isActive());
}
