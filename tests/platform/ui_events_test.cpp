/*
 * Drives queued pointer input through a headless UI scene and checks which component hears it, in
 * what order, and what it does in response. The pointer calls on ui only queue input and frame()
 * dispatches it, so results are read after a frame; click() queues a down and an up at one point
 * and then runs that frame itself. Buttons count clicks into ints owned by the test, while
 * Recorder keeps the raw event sequence for bubbling and dragging. Tests that look at a tint also
 * call ui.drawLists() before reading it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/toggle.h"
#include "ui_test_scene.h"

namespace {

using namespace vk;
using namespace vk::ui;
using vk::ui::Image;

// Records every pointer event it hears, in order.
class Recorder final : public Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
public:
    // Holds copies of the event's values, so an entry can be read long after the dispatch that
    // produced it.
    struct Entry {
        std::string kind;
        int pointer;
        Vec2 position;
        Vec2 delta;
    };
    std::vector<Entry> log;

    // The six handlers differ only in the tag they store, and kinds() later joins those tags.
    void onPointerDown(const PointerEventData& e) override { log.push_back({"down", e.pointerId, e.position, e.delta}); }
    void onPointerUp(const PointerEventData& e) override { log.push_back({"up", e.pointerId, e.position, e.delta}); }
    void onPointerClick(const PointerEventData& e) override { log.push_back({"click", e.pointerId, e.position, e.delta}); }
    void onBeginDrag(const PointerEventData& e) override { log.push_back({"begin", e.pointerId, e.position, e.delta}); }
    void onDrag(const PointerEventData& e) override { log.push_back({"drag", e.pointerId, e.position, e.delta}); }
    void onEndDrag(const PointerEventData& e) override { log.push_back({"end", e.pointerId, e.position, e.delta}); }

    // Gives the whole history as one string, such as "down begin drag". The separator is chosen
    // while s still lacks the new tag, so the first entry gets no leading space.
    std::string kinds() const {
        std::string s;
        for (const Entry& e : log) s += (s.empty() ? "" : " ") + e.kind;
        return s;
    }
};

class UiEvents : public ui_test::UiScene {
protected:
    // The centre is measured from the parent's bottom-left corner. The listener keeps the raw
    // clicks pointer, so the int has to outlive the button's last click. targetGraphic is not set
    // here although the tint tests read through it, so Button has to pick up the Image, which is
    // added first.
    Button* button(GameObject& parent, Vec2 centre, Vec2 size, int* clicks, std::string name = "Button") {
        Image* img = image(parent, centre, size, std::move(name));
        auto* b = img->gameObject().addComponent<Button>();
        b->onClick.add([clicks] { ++*clicks; });
        return b;
    }
};

TEST_F(UiEvents, ButtonClickGoesThroughTheFrame) {
    GameObject& c = canvas();
    int clicks = 0;
    button(c, {100, 100}, {80, 40}, &clicks);

    ui.pointerDown(kMousePointer, {100, 100});
    ui.pointerUp(kMousePointer, {100, 100});
    EXPECT_EQ(clicks, 0) << "input waits for the frame's UI pointer point";
    frame();
    EXPECT_EQ(clicks, 1);

    // An 80 x 40 button centred at (100, 100) covers x 60 to 140 and y 80 to 120. This point is
    // one unit inside both edges, while x 141 and y 121 below each miss by one.
    click({139, 119});  // inside, near the corner
    EXPECT_EQ(clicks, 2);
    click({141, 100});  // just outside
    click({100, 121});
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiEvents, ReleasingElsewhereIsNoClick) {
    GameObject& c = canvas();
    int clicks = 0, otherClicks = 0;
    button(c, {100, 100}, {80, 40}, &clicks);
    button(c, {300, 100}, {80, 40}, &otherClicks);

    ui.pointerDown(kMousePointer, {100, 100});
    ui.pointerMove(kMousePointer, {300, 100});
    // The press belongs to the first button and the release to the second, so neither has both
    // halves of a click.
    ui.pointerUp(kMousePointer, {300, 100});
    frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(otherClicks, 0);

    // Down on the button, wander off and come back: still a click.
    ui.pointerDown(kMousePointer, {100, 100});
    ui.pointerMove(kMousePointer, {500, 500});
    // The release need not match the press point: (110, 95) still lies within x 60 to 140 and y 80
    // to 120.
    ui.pointerUp(kMousePointer, {110, 95});
    frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, LaterSiblingTakesTheClick) {
    GameObject& c = canvas();
    int under = 0, over = 0;
    // Both rects are identical, so sibling order alone decides which button is hit.
    Button* first = button(c, {100, 100}, {80, 40}, &under, "Under");
    button(c, {100, 100}, {80, 40}, &over, "Over");

    click({100, 100});
    EXPECT_EQ(under, 0);
    EXPECT_EQ(over, 1);

    // Moving the first to the end of the siblings puts it on top.
    first->transform().setAsLastSibling();
    click({100, 100});
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 1);
}

TEST_F(UiEvents, HigherSortingOrderCanvasIsOnTop) {
    int low = 0, high = 0;
    // The canvas that should win is created first, so hit testing that put the later canvas on
    // top, as it does with siblings, would fail here.
    GameObject& top = canvas(5);
    GameObject& bottom = canvas(0);
    button(top, {100, 100}, {80, 40}, &high);
    button(bottom, {100, 100}, {80, 40}, &low);
    click({100, 100});
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
}

TEST_F(UiEvents, RaycastFiltersTable) {
    // The four switches describe a cover laid over the button; reachesButton says whether a click
    // gets through it.
    struct Case {
        const char* name;
        bool raycastTarget;
        bool blocksRaycasts;
        bool groupEnabled;
        bool overlayActive;
        bool reachesButton;
    };
    // A group lets rays through only while blocksRaycasts is off and the group itself is enabled:
    // a disabled group has no say, so the third row blocks again.
    const Case cases[] = {
        {"overlay blocks", true, true, true, true, false},
        {"group lets rays through", true, false, true, true, true},
        {"group disabled", true, false, false, true, false},
        {"graphic not a target", false, true, true, true, true},
        {"overlay inactive", true, true, true, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Removes the previous row's canvas and overlay, which would otherwise still cover the
        // button.
        scene().clearAll();
        GameObject& c = canvas();
        int clicks = 0;
        button(c, {100, 100}, {80, 40}, &clicks);
        // Centred at (400, 300) and sized 800 x 600, this fills the whole canvas, and as the later
        // sibling it lies above the button.
        GameObject& overlayRoot = rect(c, {400, 300}, {800, 600}, "Overlay");
        auto* group = overlayRoot.addComponent<CanvasGroup>();
        group->blocksRaycasts = k.blocksRaycasts;
        group->setEnabled(k.groupEnabled);
        Image* shade = image(overlayRoot, {400, 300}, {800, 600}, "Shade");
        shade->raycastTarget = k.raycastTarget;
        overlayRoot.setActive(k.overlayActive);

        click({100, 100});
        EXPECT_EQ(clicks, k.reachesButton ? 1 : 0);
        // True in every row, because either the overlay or the button underneath takes the ray at
        // this point.
        EXPECT_EQ(ui.isPointerOverUi({100, 100}), true);
        // Only the overlay reaches (700, 500), so the answer is the opposite of whether the button
        // could be clicked.
        EXPECT_EQ(ui.isPointerOverUi({700, 500}), !k.reachesButton);
    }
}

TEST_F(UiEvents, NotInteractableTakesTheClickButDoesNothing) {
    struct Case {
        const char* name;
        bool buttonInteractable;
        bool groupInteractable;
        int clicks;
    };
    const Case cases[] = {
        {"both allow", true, true, 1},
        {"button off", false, true, 0},
        {"group off", true, false, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        scene().clearAll();
        GameObject& c = canvas();
        int behind = 0, clicks = 0;
        button(c, {100, 100}, {80, 40}, &behind, "Behind");
        // The panel has no graphic of its own and is there to put a CanvasGroup above the button.
        // Its 200 x 200 rect starts at the canvas origin, so (100, 100) is the same point in both
        // spaces.
        GameObject& panel = rect(c, {100, 100}, {200, 200}, "Panel");
        panel.addComponent<CanvasGroup>()->interactable = k.groupInteractable;
        Button* b = button(panel, {100, 100}, {80, 40}, &clicks);
        b->interactable = k.buttonInteractable;

        click({100, 100});
        EXPECT_EQ(clicks, k.clicks);
        EXPECT_EQ(behind, 0) << "a disabled button still covers what is below";
        ui.drawLists();
        // Switching off either the button or its group must show the disabled colour; the expected
        // click count, 1 or 0, doubles as the flag.
        EXPECT_EQ(b->targetGraphic.get()->tint, k.clicks ? b->normalColor : b->disabledColor);
    }
}

TEST_F(UiEvents, PressedButtonIsTinted) {
    GameObject& c = canvas();
    int clicks = 0;
    Button* b = button(c, {100, 100}, {80, 40}, &clicks);
    ui.pointerDown(kMousePointer, {100, 100});
    // Only the down has been queued, so the button is still held when the frame ends.
    frame();
    ui.drawLists();
    EXPECT_EQ(b->targetGraphic.get()->tint, b->pressedColor);
    ui.pointerUp(kMousePointer, {100, 100});
    frame();
    ui.drawLists();
    EXPECT_EQ(b->targetGraphic.get()->tint, b->normalColor);
}

TEST_F(UiEvents, EventsBubbleToTheNearestHandler) {
    GameObject& c = canvas();
    GameObject& stick = rect(c, {200, 200}, {200, 200}, "Stick");
    // The handler sits on the parent, which has no graphic. The two images take the hit but handle
    // nothing, so events have to climb from them to the stick.
    auto* rec = stick.addComponent<Recorder>();
    image(stick, {100, 100}, {200, 200}, "Background");
    image(stick, {100, 100}, {50, 50}, "Knob");

    // The press lands on Knob, which spans 175 to 225, and the release at x 230 lands on
    // Background. Both resolve to the stick, so a click is still sent.
    ui.pointerDown(3, {200, 200});
    ui.pointerMove(3, {210, 205});
    ui.pointerMove(3, {230, 205});
    ui.pointerUp(3, {230, 205});
    frame();
    // The first move produces both begin and drag, the second only a drag. On release the order is
    // up, click, end.
    EXPECT_EQ(rec->kinds(), "down begin drag drag up click end");
    ASSERT_EQ(rec->log.size(), 7u);
    EXPECT_EQ(rec->log[0].pointer, 3);
    // The delta is the step since the previous position, not since the press: (210, 205) - (200,
    // 200) here, then (230, 205) - (210, 205) = (20, 0).
    EXPECT_EQ(rec->log[2].delta, Vec2(10, 5));
    EXPECT_EQ(rec->log[3].delta, Vec2(20, 0));
    EXPECT_EQ(rec->log[3].position, Vec2(230, 205));
}

TEST_F(UiEvents, DragKeepsGoingOutsideAndPointersAreApart) {
    GameObject& c = canvas();
    GameObject& left = rect(c, {100, 100}, {100, 100}, "Left");
    image(left, {50, 50}, {100, 100});
    auto* l = left.addComponent<Recorder>();
    GameObject& right = rect(c, {600, 100}, {100, 100}, "Right");
    image(right, {50, 50}, {100, 100});
    auto* r = right.addComponent<Recorder>();

    // Both pointers are interleaved in one frame, so any state shared between them would show up
    // in the wrong log.
    ui.pointerDown(1, {100, 100});
    ui.pointerDown(2, {600, 100});
    ui.pointerMove(1, {400, 400});  // far outside the left stick
    ui.pointerMove(2, {610, 100});
    ui.pointerCancel(2);
    frame();
    // Pointer 1 is still down, so its log has no up or end yet, and cancelling pointer 2 must not
    // add one.
    EXPECT_EQ(l->kinds(), "down begin drag");
    EXPECT_EQ(r->kinds(), "down begin drag up end") << "a cancelled touch ends its drag without a click";
    EXPECT_TRUE(ui.isPointerPressed(1));
    EXPECT_FALSE(ui.isPointerPressed(2));
    ASSERT_EQ(l->log.size(), 3u);
    EXPECT_EQ(l->log[2].position, Vec2(400, 400));

    // The release is outside the left stick, so the drag ends there without a click.
    ui.pointerUp(1, {400, 400});
    frame();
    EXPECT_EQ(l->kinds(), "down begin drag up end");
}

TEST_F(UiEvents, ListenerThatDestroysItsButtonIsSafe) {
    GameObject& c = canvas();
    int clicks = 0;
    Button* b = button(c, {100, 100}, {80, 40}, &clicks);
    // A Ref can still be asked after the object is destroyed, which the raw pointer b cannot.
    Ref<GameObject> target = b->gameObject();
    // Destroys the button from inside its own onClick call, while the click is still being
    // delivered.
    b->onClick.add([target] {
        if (GameObject* g = target.get()) destroy(*g);
    });
    click({100, 100});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(target.isNone());
    // Nothing is left at this point to hit, so the counter has to stay at 1.
    click({100, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, ThrowingListenerDoesNotStopTheOthers) {
    GameObject& c = canvas();
    int clicks = 0;
    Button* b = button(c, {100, 100}, {80, 40}, &clicks);
    b->onClick.add([] { throw std::runtime_error("boom"); });
    int after = 0;
    Button* other = button(c, {300, 100}, {80, 40}, &after);
    (void)other;
    // Both clicks are queued before the one frame, so the exception is thrown while the second
    // click is still waiting to be delivered.
    ui.pointerDown(kMousePointer, {100, 100});
    ui.pointerUp(kMousePointer, {100, 100});
    ui.pointerDown(kMousePointer, {300, 100});
    ui.pointerUp(kMousePointer, {300, 100});
    frame();
    EXPECT_EQ(after, 1);
}

TEST_F(UiEvents, ToggleFlipsAndShowsItsMark) {
    GameObject& c = canvas();
    Image* box = image(c, {100, 100}, {40, 40}, "Toggle");
    auto* toggle = box->gameObject().addComponent<Toggle>();
    Image* mark = image(box->gameObject(), {20, 20}, {30, 30}, "Checkmark");
    // From here the toggle controls the mark's enabled state, which follows isOn.
    toggle->graphic = mark;
    std::vector<bool> heard;
    toggle->onValueChanged.add([&](bool on) { heard.push_back(on); });
    frame();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(mark->enabled());

    click({100, 100});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(mark->enabled());
    click({110, 110});  // on the (hidden) mark's area: still the toggle
    EXPECT_TRUE(toggle->isOn());
    // Changes the value from true to false silently. The setIsOn(false) that follows finds it
    // already false and reports nothing, so heard holds only the results of the two clicks.
    toggle->setIsOnWithoutNotify(false);
    toggle->setIsOn(false);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

}  // namespace
