// The small interface components: the pulse grows to its scale and comes
// back (or stays, with no reset), its handles go round a ring of ten; a
// secondary button takes its size from the main one; the canvas tool lifts
// world-space canvases to the end of the draw order; and the touch sticks'
// hint thumb circles by its own motion until the animation ends.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <vector>

#include "characters/Joystick.h"
#include "game/hud_fixture.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "ui/ButtonScaler.h"
#include "ui/CanvasTool.h"
#include "ui/QuestBox.h"
#include "ui/TweenCustom.h"
#include "ui/TweenCustomObject.h"
#include "ui/VictoryScreen.h"
#include "visuals/Animation2D.h"

namespace {

using vk::Vec2;
using vk::Vec3;
// Sixty frames make a second, so the frame counts below are seconds times 60: 0.3 s is 18 frames,
// 0.2 s is 12.
constexpr float kFrame = 1.0f / 60.0f;

// GoogleTest builds a new fixture object per test, so the engine, its scene and its tween ring
// start out fresh each time. Tests that loop over rows share one engine and clear the scene
// themselves.
class SmallUi : public ::testing::Test {
protected:
    vk::Scene& scene() { return engine.scene(); }
    void frames(int n) {
        // Time goes by in equal small steps, not one long one, so tweens and components are
        // updated as in a running game.
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    // The scene owns the object. The returned reference is good until the object is destroyed or
    // the scene cleared, so the row loops ask for a new widget after clearAll().
    vk::Transform& widget(const char* name, Vec3 scale = Vec3(1.0f)) {
        vk::GameObject& g = scene().createObject(name);
        g.transform().setLocalScale(scale);
        return g.transform();
    }
    vk::Engine engine;
};

TEST_F(SmallUi, ZoomGrowsOverItsDurationAndReturnsToThePreviousXScale) {
    struct Row {
        const char* name;
        Vec3 before;
        float duration, scale, reset;
        float atGrown;   // scale once `duration` has passed
        float halfBack;  // half way through the return
        float atEnd;     // long after
    } rows[] = {
        {"grow to 1.5 over 0.3 s, back over 0.6 s", Vec3(1.0f), 0.3f, 1.5f, 0.6f, 1.5f, 1.25f, 1.0f},
        {"back to the previous X scale, uniformly", Vec3(0.8f, 0.5f, 2.0f), 0.3f, 1.4f, 0.6f, 1.4f, 1.1f, 0.8f},
        {"-1: no return", Vec3(1.0f), 0.3f, 1.24f, TweenCustom::kNoReset, 1.24f, 1.24f, 1.24f},
        {"shrinking works the same", Vec3(1.0f), 0.3f, 0.5f, 0.6f, 0.5f, 0.75f, 1.0f},
    };
    // A zero reset time: grown until the growth is done, then back at once.
    {
        // Growth takes 18 frames. After 17 the linear scale is 1 + 0.5 * 17/18, about 1.47, hence
        // the bound of 1.4; three frames later the zero reset has already put it back to exactly
        // 1.
        vk::Transform& t = widget("Snap");
        TweenCustom::Zoom(t, 0.3f, 1.5f, 0.0f);
        frames(17);
        EXPECT_GT(t.localScale().x, 1.4f);
        frames(3);
        EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);
    }
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Drops the previous row's button, and with it the target of any pulse still in the ring.
        scene().clearAll();
        // The second row starts from unequal axes on purpose: x is 0.8, y 0.5 and z 2.0, yet all
        // three must end at 0.8, since the return aims at the old X alone.
        vk::Transform& t = widget("Button", r.before);
        TweenCustom::Zoom(t, r.duration, r.scale, r.reset);
        float peak = 0.0f;
        // The half is added because 0.3f / kFrame may come out just under 18, and the cast would
        // then cut it to 17.
        const int growFrames = static_cast<int>(r.duration / kFrame + 0.5f);
        for (int i = 0; i < growFrames / 2; ++i) frames(1);
        const float mid = t.localScale().x;
        EXPECT_GT(std::abs(mid - r.before.x), 0.0f) << "moving during the growth";
        // Nine of 18 frames should cover half the distance: 1.0 to 1.5 stands at 1.25. The
        // tolerance is a little over one frame's step in the widest row, 0.6 / 18 or about 0.033.
        EXPECT_NEAR(std::abs(mid - r.before.x), std::abs(r.scale - r.before.x) / 2.0f, 0.04f) << "linear";
        frames(growFrames - growFrames / 2);
        peak = t.localScale().x;
        EXPECT_NEAR(peak, r.atGrown, 0.03f);
        EXPECT_NEAR(t.localScale().y, peak, 1e-5f) << "uniform";
        EXPECT_NEAR(t.localScale().z, peak, 1e-5f) << "uniform";
        // Half of a 0.6 s return is 18 frames. With kNoReset no frames are run here, and the row
        // expects the grown scale again as its halfBack.
        if (r.reset > 0.0f) frames(static_cast<int>(r.reset / 2.0f / kFrame + 0.5f));
        EXPECT_NEAR(t.localScale().x, r.halfBack, 0.03f);
        // Two seconds is far more than the rest of the return, so the tween has ended and the
        // comparison can be exact: the last step must land on the target value, not near it.
        frames(120);
        EXPECT_FLOAT_EQ(t.localScale().x, r.atEnd);
        EXPECT_FLOAT_EQ(t.localScale().y, r.atEnd);
        EXPECT_FLOAT_EQ(t.localScale().z, r.atEnd);
    }
}

TEST_F(SmallUi, ZoomHandleStopsTheWholePulseAndDiesWithTheTarget) {
    vk::Transform& t = widget("Button");
    vk::Tween h = TweenCustom::Zoom(t, 0.2f, 2.0f, 0.2f);
    frames(18);  // 0.3 s: on the way back
    // Growth takes 12 frames and the return another 12, so 18 frames is half way back, near 1.5. A
    // value strictly between 1 and 2 shows that the second leg is running.
    const float held = t.localScale().x;
    EXPECT_GT(held, 1.0f);
    EXPECT_LT(held, 2.0f);
    // Cancelling leaves the scale where it is, neither finishing the pulse nor undoing it. The 30
    // frames that follow would have been enough to complete the return.
    h.cancel();
    frames(30);
    EXPECT_FLOAT_EQ(t.localScale().x, held) << "the return is part of the same tween";

    vk::Transform& gone = widget("Gone");
    vk::Tween h2 = TweenCustom::Zoom(gone, 0.2f, 2.0f, 0.2f);
    frames(2);
    // The target goes two frames into its growth, so the tween must let go of the transform by
    // itself; nobody cancels h2 here.
    vk::destroy(gone.gameObject());
    frames(30);
    EXPECT_FALSE(h2.isActive());
}

TEST_F(SmallUi, TheRingOfTenReusesTheFirstSlotForTheEleventhPulse) {
    std::vector<vk::Transform*> targets;
    for (int i = 0; i < 11; ++i) targets.push_back(&widget("Target"));
    // This is a reference to the engine's live ring, so the Zoom calls below show up in it without
    // fetching it again.
    TweenCustom::Ring& ring = TweenCustom::ring(engine);
    EXPECT_EQ(ring.next, 0u);
    // Pulse i goes to slot i % 10: the first ten fill slots 0 to 9, the eleventh overwrites slot 0
    // and leaves next at 1. Without a return, the pulses last the full second and are still active
    // when checked.
    for (vk::Transform* t : targets) TweenCustom::Zoom(*t, 1.0f, 2.0f, TweenCustom::kNoReset);
    EXPECT_EQ(ring.next, 1u);
    for (const vk::Tween& h : ring.handles) EXPECT_TRUE(h.isActive());
    // Slot 0 now holds the eleventh pulse: pausing it stops that one only.
    ring.handles[0].pause();
    // Both pauses come before the first frame, so the paused targets must still read exactly 1.
    ring.handles[1].pause();  // the second pulse
    // Half of the one-second growth from 1 to 2 gives 1.5 for the pulses that run. Losing its slot
    // to a newer pulse must not stop the first one.
    frames(30);
    EXPECT_NEAR(targets[0]->localScale().x, 1.5f, 0.03f) << "the first pulse runs on outside the ring";
    EXPECT_FLOAT_EQ(targets[1]->localScale().x, 1.0f);
    EXPECT_NEAR(targets[2]->localScale().x, 1.5f, 0.03f);
    EXPECT_FLOAT_EQ(targets[10]->localScale().x, 1.0f);
}

TEST_F(SmallUi, TweenCustomObjectKeepsItsLatestZoom) {
    vk::GameObject& holder = scene().createObject("Screen");
    auto* zoomer = holder.addComponent<TweenCustomObject>();
    EXPECT_FALSE(zoomer->currentZoom.isActive());
    vk::Transform& first = widget("First");
    vk::Transform& second = widget("Second");
    zoomer->Zoom(first, 0.2f, 1.125f, 0.4f);
    zoomer->Zoom(second, 0.2f, 1.125f, 0.4f);
    ASSERT_TRUE(zoomer->currentZoom.isActive());
    // The second Zoom replaced the handle of the first, so this pause reaches the second target
    // alone.
    zoomer->currentZoom.pause();
    // Twelve frames are the 0.2 s of growth, so the first target is at its peak of 1.125; the 60
    // frames further down outlast its 0.4 s return.
    frames(12);
    EXPECT_NEAR(first.localScale().x, 1.125f, 0.01f);
    EXPECT_FLOAT_EQ(second.localScale().x, 1.0f) << "the kept handle is the latest one";
    frames(60);
    EXPECT_FLOAT_EQ(first.localScale().x, 1.0f);
}

TEST_F(SmallUi, ButtonScalerSizesTheSecondaryFromTheMain) {
    struct Row {
        const char* name;
        bool mainStretched, secondaryStretched;
        float modX, modY;
        Vec2 expected;
    } rows[] = {
        {"fixed sizes, wider and flatter", false, false, 1.5f, 0.5f, {180.0f, 30.0f}},
        {"unchanged", false, false, 1.0f, 1.0f, {120.0f, 60.0f}},
        {"main stretched over half the panel", true, false, 0.5f, 1.0f, {100.0f, 100.0f}},
        {"secondary stretched: its anchors' part kept", false, true, 2.0f, 2.0f, {240.0f, 120.0f}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        scene().clearAll();
        vk::GameObject& panel = scene().createObject("Panel");
        auto* panelRect = panel.addComponent<vk::ui::RectTransform>();
        panelRect->sizeDelta = {400.0f, 200.0f};
        auto rect = [&](const char* name, bool stretched) {
            vk::GameObject& g = scene().createObject(name, &panel.transform());
            auto* rt = g.addComponent<vk::ui::RectTransform>();
            // With anchors from 0 to 0.5 and no sizeDelta, the size comes wholly from the parent:
            // 200 x 100 here. Otherwise sizeDelta is the size itself.
            if (stretched) {
                rt->anchorMin = {0.0f, 0.0f};
                rt->anchorMax = {0.5f, 0.5f};
                rt->sizeDelta = {0.0f, 0.0f};
            } else {
                rt->sizeDelta = {120.0f, 60.0f};
            }
            return rt;
        };
        vk::ui::RectTransform* main = rect("Main", r.mainStretched);
        vk::ui::RectTransform* secondary = rect("Secondary", r.secondaryStretched);
        // The scaler sits on the panel, not on a button, so it has to work through its two
        // references. They are set before the first frame, in which it does its sizing.
        auto* scaler = panel.addComponent<ButtonScaler>();
        scaler->mainButton = main;
        scaler->secondaryButton = secondary;
        scaler->sizeModifierX = r.modX;
        scaler->sizeModifierY = r.modY;
        frames(1);
        // The check is on size() and not sizeDelta, as the two differ for a stretched rect: to
        // measure 240 x 120 on top of a 200 x 100 anchored part, the delta must be 40 x 20.
        EXPECT_NEAR(secondary->size().x, r.expected.x, 1e-3f);
        EXPECT_NEAR(secondary->size().y, r.expected.y, 1e-3f);
    }
}

// The main button stays unset while the modifier is 3, so a scaler that fell back on the
// secondary's own width would make it 30 instead of 10.
TEST_F(SmallUi, ButtonScalerWithAMissingButtonDoesNothing) {
    vk::GameObject& g = scene().createObject("Secondary");
    auto* rt = g.addComponent<vk::ui::RectTransform>();
    rt->sizeDelta = {10.0f, 20.0f};
    auto* scaler = g.addComponent<ButtonScaler>();
    scaler->secondaryButton = rt;
    scaler->sizeModifierX = 3.0f;
    frames(1);
    EXPECT_EQ(rt->sizeDelta, Vec2(10.0f, 20.0f));
}

TEST_F(SmallUi, CanvasToolPutsWorldSpaceCanvasesWithItsImagesLast) {
    vk::ui::UiSystem ui{engine};
    ui.setScreenSize(800, 600);
    // Builds a canvas with its order and, if asked, one image on a child object. The image is
    // below the canvas, not on it, so the tool has to search the tree.
    auto canvas = [&](const char* name, vk::Transform* parent, vk::ui::Canvas::RenderMode mode, int order,
                      bool withImage) {
        vk::GameObject& g = scene().createObject(name, parent);
        g.addComponent<vk::ui::RectTransform>()->sizeDelta = {100.0f, 100.0f};
        auto* c = g.addComponent<vk::ui::Canvas>();
        c->renderMode = mode;
        c->sortingOrder = order;
        if (withImage) {
            vk::GameObject& img = scene().createObject("Image", &g.transform());
            img.addComponent<vk::ui::RectTransform>();
            img.addComponent<vk::ui::Image>();
        }
        return c;
    };
    using Mode = vk::ui::Canvas::RenderMode;
    // The five canvases differ in what decides the lift: render mode, having an image, the order
    // they already have and whether they lie under the tool's object. Labels alone meets the
    // conditions for being raised.
    vk::GameObject& tools = scene().createObject("Tools");
    vk::ui::Canvas* labels = canvas("Labels", &tools.transform(), Mode::WorldSpace, 0, true);
    vk::ui::Canvas* late = canvas("AlreadyLate", &tools.transform(), Mode::WorldSpace, 6000, true);
    vk::ui::Canvas* screen = canvas("Screen", &tools.transform(), Mode::ScreenSpaceOverlay, 3, true);
    vk::ui::Canvas* bare = canvas("NoImages", &tools.transform(), Mode::WorldSpace, 1, false);
    vk::ui::Canvas* other = canvas("Elsewhere", nullptr, Mode::WorldSpace, 100, true);
    // Added last, so the tree is complete when the tool first runs in the frame below.
    tools.addComponent<CanvasTool>();
    frames(1);
    EXPECT_EQ(labels->sortingOrder, CanvasTool::kRenderQueue);
    EXPECT_EQ(late->sortingOrder, 6000) << "never lowered";
    EXPECT_EQ(screen->sortingOrder, 3) << "screen-space images never went by the queue";
    EXPECT_EQ(bare->sortingOrder, 1);
    EXPECT_EQ(other->sortingOrder, 100) << "not under the tool";

    // The world-space lists now end with the tool's canvases.
    std::vector<vk::ObjectId> world;
    // drawLists() gives the lists in drawing order, so the later an entry stands in world, the
    // later it is drawn. Screen-space lists are left out as they are no part of this comparison.
    for (const auto& list : ui.drawLists())
        if (list.worldSpace) world.push_back(list.canvas);
    // Must be fatal: size() is unsigned, and size() - 2 on a shorter list would wrap round to a
    // huge index.
    ASSERT_GE(world.size(), 2u);
    EXPECT_EQ(world[world.size() - 2], labels->id());
    EXPECT_EQ(world.back(), late->id());
}

// The HUD as the level builds it, with real sticks.
class StickHint : public HudFixture {
protected:
    // The base set-up comes first because it provides the engine and ui. Its scene is then cleared
    // and the HUD built again with a factory that puts a Joystick on the object it is handed.
    void SetUp() override {
        HudFixture::SetUp();
        engine.scene().clearAll();
        hud = ui::buildLevelHud(engine.scene(), [](vk::GameObject& g) { return g.addComponent<Joystick>(); });
        ui.drawLists();
    }
};

TEST_F(StickHint, TheHintThumbCirclesWhileItsAnimationRunsAndStopsOnEnd) {
    for (Joystick* stick : {hud->joystick.get(), hud->joystick2.get()}) {
        ASSERT_TRUE(stick);
        Animation2D* motion = stick->animationTransform.get();
        ASSERT_TRUE(motion) << "the template gives the hint thumb its motion";
        vk::ui::RectTransform* ghost = stick->ghostHandle.get();
        ASSERT_TRUE(ghost);
        // The motion moves its target and not necessarily its own object, so the reference must
        // lead to the very thumb whose anchoredPosition is read below.
        EXPECT_EQ(motion->targetTransform.get(), &ghost->transform());
        EXPECT_FALSE(ghost->gameObject().activeSelf());

        stick->startAnimation(40.0f, 0.5f);
        EXPECT_TRUE(ghost->gameObject().activeSelf());
        EXPECT_FLOAT_EQ(stick->animationAdjustment, 40.0f);
        std::vector<Vec2> path;
        for (int i = 0; i < 54; ++i) {  // 0.9 s at 100°/s: a quarter turn
            frames(1);
            path.push_back(ghost->anchoredPosition);
            // The radius is checked on each frame, so cutting across the circle fails even if the
            // end point is right.
            EXPECT_NEAR(glm::length(ghost->anchoredPosition), 40.0f, 1e-2f) << "at the adjustment from the centre";
        }
        // A quarter turn at radius 40 has a chord of about 56, well above the bound.
        EXPECT_GT(glm::distance(path.front(), path.back()), 40.0f) << "it moved";
        // One frame turns the thumb by about 1.67°, more than a unit along the circle, so the 0.05
        // tolerance would catch a single frame too many or too few.
        EXPECT_NEAR(path.back().x, 0.0f, 0.05f);
        EXPECT_NEAR(path.back().y, -40.0f, 0.05f);

        stick->endAnimation();
        EXPECT_FALSE(ghost->gameObject().activeSelf());
        EXPECT_FALSE(motion->isAnimating);
        ghost->gameObject().setActive(true);  // shown again by something else: it stays put
        const Vec2 held = ghost->anchoredPosition;
        // Twenty frames would turn it by about 33° if the motion were still running, so exact
        // equality is a real check.
        frames(20);
        EXPECT_EQ(ghost->anchoredPosition, held);
        ghost->gameObject().setActive(false);
    }
}

TEST_F(StickHint, StoppingAHintToAPointAlsoStopsTheCircling) {
    Joystick* stick = hud->joystick.get();
    ASSERT_TRUE(stick);
    vk::ui::RectTransform* ghost = stick->ghostHandle.get();
    stick->startAnimation(30.0f, 1.0f);
    frames(10);
    // The thumb is 30 units out when this is called. It must be centred on return, before another
    // frame, and a motion left running would carry it out to the circle again in the next frames.
    stick->stopAnimationToPoint(ghost);
    EXPECT_EQ(ghost->anchoredPosition, Vec2(0.0f));
    frames(10);
    EXPECT_EQ(ghost->anchoredPosition, Vec2(0.0f)) << "centred and still";
    EXPECT_FALSE(stick->animationTransform.get()->isAnimating);
}

TEST_F(StickHint, VictoryMarksPulseThroughTheirOwnZoom) {
    VictoryScreen* screen = hud->victoryScreen.get();
    ASSERT_TRUE(screen);
    QuestBox* box = screen->box1.get();
    ASSERT_TRUE(box);
    vk::GameObject* mark = box->completeBox.get();
    ASSERT_TRUE(mark);
    auto* zoom = mark->getComponent<TweenCustomObject>();
    ASSERT_TRUE(zoom);
    // The reveal's state is set by hand, with this mark as the sole icon, so the test need not
    // play through a victory to reach it.
    screen->newObjectiveIcons = {mark};
    screen->delayActive = true;
    screen->delayTimer = 0.4f;  // the reveal is due
    // Calling update() directly takes one step of the reveal, which must both switch the mark on
    // and start the zoom held by the mark's own component.
    screen->update();
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_TRUE(zoom->currentZoom.isActive());
    // Twelve frames are 0.2 s, by which time the mark must stand at the 1.125 peak.
    frames(12);
    EXPECT_NEAR(mark->transform().localScale().x, 1.125f, 0.01f);
}

}  // namespace
