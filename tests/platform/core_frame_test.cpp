/*
 * Pins down the order of work inside one engine frame and what makes parts of it drop out.
 * Components, hooks, delayed calls and pumps append to a journal as they are called, and the
 * journal is then compared as a whole. A journal is declared before the engine that writes to it,
 * because tearing down the engine can still call onDestroy. Pumps and scene builders are
 * registered without an engine object, so a test that adds one also removes it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/platform_backend.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/scheduler.h"
#include "platform/core/time.h"

using namespace vk;

namespace {

using Journal = std::vector<std::string>;

class Stage : public Component {
public:
    Journal* journal = nullptr;
    void note(const std::string& s) { journal->push_back(s); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate dt=" + std::to_string(Time::deltaTime())); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDestroy() override { note("onDestroy"); }
};

// A backend that is not headless, so the render hook runs.
class WindowlessBackend : public PlatformBackend {
public:
    bool init() override { return true; }
    bool pollEvents() override { return true; }
    void swapBuffers() override { ++swaps; }
    double now() const override { return 0; }
    // step() takes its frame length from here.
    double frameSeconds() override { return 0.04; }
    bool isHeadless() const override { return false; }
    int swaps = 0;
};

}  // namespace

TEST(CoreFrame, OrderIsPinned) {
    Journal j;
    auto backend = std::make_unique<WindowlessBackend>();
    WindowlessBackend* raw = backend.get();
    Engine e(std::move(backend));
    SceneManager::registerScene("FrameOrderNext", [&](Scene&) { j.push_back("scene builder"); });
    e.sceneLoaded().add([&](const std::string&) { j.push_back("sceneLoaded"); });
    const std::pair<FrameHook, const char*> hooks[] = {
        {FrameHook::Input, "input"},     {FrameHook::UiPointer, "ui pointer"}, {FrameHook::PhysicsStep, "physics step"},
        {FrameHook::Contacts, "contacts"}, {FrameHook::Tweens, "tweens"},       {FrameHook::Render, "render"},
    };
    for (const auto& [hook, name] : hooks) {
        // Captured by value, since the hook runs in step(), long after this loop variable is gone.
        std::string label = name;
        e.addHook(hook, [&j, label] { j.push_back(label); });
    }
    Engine::PumpToken pump = Engine::addMainThreadPump([&j] { j.push_back("main-thread pumps"); });
    GameObject& g = e.scene().createObject("g");
    auto* stage = g.addComponent<Stage>();
    stage->journal = &j;
    // Even a delay of zero waits for the scheduler's turn, after the update pass.
    e.scheduler().after(g, 0.0f, [&] { j.push_back("delayed call"); });
    e.scheduler().startRoutine(g, [&] {
        j.push_back("routine");
        return true;
    });
    class Doomed : public Component {
    public:
        Journal* journal = nullptr;
        void onDestroy() override { journal->push_back("pending destruction"); }
    };
    GameObject& d = e.scene().createObject("d");
    d.addComponent<Doomed>()->journal = &j;
    destroy(d);
    // The load is put off until pending destructions are done. The old scene then goes, which is
    // where Stage reports onDestroy, and the new one is built in time for the same frame's render.
    SceneManager::load("FrameOrderNext");

    e.step();  // 0.04 s: two fixed steps
    // The pump refers to this test's journal and would otherwise run in the frames of later
    // engines.
    Engine::removeMainThreadPump(pump);
    EXPECT_EQ(j, (Journal{"input", "ui pointer", "main-thread pumps", "start", "fixedUpdate dt=0.020000", "physics step", "contacts",
                          "fixedUpdate dt=0.020000", "physics step", "contacts", "update", "delayed call", "routine",
                          "tweens", "lateUpdate", "pending destruction", "onDestroy", "scene builder",
                          "sceneLoaded", "render"}));
    EXPECT_EQ(raw->swaps, 1);
    SceneManager::unregisterScene("FrameOrderNext");
}

// An engine made without a backend accepts render hooks but does not call them. The input hook
// proves that frames ran: three before its removal, none counted in the two after.
TEST(CoreFrame, HeadlessSkipsRender) {
    Engine e;
    int renders = 0, inputs = 0;
    e.addHook(FrameHook::Render, [&] { ++renders; });
    Engine::HookToken t = e.addHook(FrameHook::Input, [&] { ++inputs; });
    e.runFrames(3);
    e.removeHook(t);
    e.runFrames(2);
    EXPECT_EQ(renders, 0);
    EXPECT_EQ(inputs, 3);
}

// The hider is created first, so its update switches the victim off before the victim's turn in
// the same pass. The start pass was already over, hence the single entry.
TEST(CoreFrame, DeactivatedDuringPassIsSkipped) {
    Journal j;
    Engine e;
    class Hider : public Component {
    public:
        Ref<GameObject> other;
        void update() override {
            if (GameObject* o = other.get()) o->setActive(false);
        }
    };
    auto* hider = e.scene().createObject("hider").addComponent<Hider>();
    GameObject& victim = e.scene().createObject("victim");
    victim.addComponent<Stage>()->journal = &j;
    hider->other = Ref<GameObject>(victim);
    e.frame(0.01);
    EXPECT_EQ(j, (Journal{"start"}));
}

// Main-thread pumps are process-wide: every engine's frame runs them, nested
// engines too, and one removed (even by an earlier pump) does not run.
TEST(CoreFrame, MainThreadPumpsRunInEveryEngineUntilRemoved) {
    Journal j;
    Engine::PumpToken second = 0;
    Engine::PumpToken first = Engine::addMainThreadPump([&] {
        j.push_back("first");
        // The third entry is written in the inner engine's frame, after "first" and "second" from
        // the outer one, so the second pump is removed just before its turn.
        if (j.size() == 3) Engine::removeMainThreadPump(second);
    });
    second = Engine::addMainThreadPump([&] { j.push_back("second"); });
    {
        Engine outer;
        outer.frame(0.01);
        {
            Engine inner;
            inner.frame(0.01);
        }
        outer.frame(0.01);
    }
    Engine::removeMainThreadPump(first);
    Engine after;
    after.frame(0.01);
    EXPECT_EQ(j, (Journal{"first", "second", "first", "first"}));
}
