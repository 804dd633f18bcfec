// The small motion and utility components on a bare engine: spinning props
// turn at their rates about the right axes, the tumbling piece resets, the
// flat hint motion slides to and fro between its turning points and circles
// its centre, a hidden-at-creation part is hidden, a wall holder's pieces
// pass through each other but not through others, and the colour, angle and
// debug-line helpers give what their tables say.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/log.h"
#include "platform/physics_fixture_test.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "visuals/AngleTool.h"
#include "visuals/AnimateRotate.h"
#include "visuals/Animation2D.h"
#include "visuals/ColorUtil.h"
#include "visuals/DebugLog.h"
#include "visuals/HideOnAwake.h"
#include "visuals/LightTimer.h"
#include "visuals/Radar.h"
#include "visuals/Rotate.h"
#include "visuals/WallHolder.h"

namespace {

using vk::Quat;
using vk::Vec3;
constexpr float kFrame = 1.0f / 60.0f;

// The axis may have any length because it is normalised here, but it must not be zero, which would
// turn the whole quaternion into NaN.
Quat turn(float degrees, const Vec3& axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

// The same orientation (q and -q are one rotation).
::testing::AssertionResult sameRotation(const Quat& a, const Quat& b) {
    // The dot product of two unit quaternions is the cosine of half the angle between them, and
    // its absolute value folds q and -q together. The limit of 2e-5 below 1 lets through about 0.7
    // degrees. A NaN fails the comparison and so counts as different.
    const float d = std::abs(glm::dot(a, b));
    if (d > 1.0f - 2e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << glm::degrees(2.0f * std::acos(std::min(d, 1.0f)))
                                         << " degrees";
}

// gtest builds a new fixture object for each test, so each one gets its own engine and scene and
// nothing carries over. Tests that loop over a table share one engine between rows and clear the
// scene themselves.
class SmallVisuals : public ::testing::Test {
protected:
    vk::Scene& scene() { return engine.scene(); }
    // Passes the same delta to each step, so the simulated time is n / 60 s however long the test
    // really takes.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    vk::Engine engine;
};

// Every spinner starts tilted (30° about X, so its own up is not the world's)
// and placed off the origin, then runs for 0.9 s.
TEST_F(SmallVisuals, SpinnersTurnAtTheirRatesAboutTheirAxes) {
    const Quat tilt = turn(30.0f, {1, 0, 0});
    // The spinner's own up in world terms, about (0, 0.87, 0.5) after the 30° tilt. It differs
    // enough from the world's up to tell a turn about one from a turn about the other.
    const Vec3 tiltedUp = tilt * Vec3(0, 1, 0);
    const Vec3 ownAxis = glm::normalize(Vec3(60, 60, 60));
    struct Row {
        const char* name;
        std::function<void(vk::GameObject&)> add;
        // The side of the product says which space the axis is in: turn * q0 rotates about a world
        // axis, q0 * turn about one of the object's own. Radar's row uses the world form with the
        // tilted up, which equals turning about its own Y.
        std::function<Quat(const Quat& start)> expected;  // after 0.9 s
    } rows[] = {
        {"Rotate: 100°/s about the world's up", [](vk::GameObject& g) { g.addComponent<Rotate>(); },
         [](const Quat& q0) { return turn(90.0f, {0, 1, 0}) * q0; }},
        {"Radar: 125°/s about its own up", [](vk::GameObject& g) { g.addComponent<Radar>(); },
         [&](const Quat& q0) { return turn(112.5f, tiltedUp) * q0; }},
        {"AnimateRotate: 100°/s about (60, 60, 60) in its own space",
         [](vk::GameObject& g) { g.addComponent<AnimateRotate>(); },
         [&](const Quat& q0) { return q0 * turn(90.0f, ownAxis); }},
        {"AnimateRotate retuned by init: 50°/s about its own X",
         [](vk::GameObject& g) { g.addComponent<AnimateRotate>()->init(50.0f, 1.0f, 0.0f, 0.0f); },
         [](const Quat& q0) { return q0 * turn(45.0f, {1, 0, 0}); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Removes the last row's spinner, so a single object named Spinner is being stepped.
        scene().clearAll();
        vk::GameObject& g = scene().createObject("Spinner");
        g.transform().setPosition({3, 1, -2});
        g.transform().setRotation(tilt);
        r.add(g);
        const Quat q0 = g.transform().rotation();  // AnimateRotate picks its own heading at creation
        // 54 frames are 0.9 s, so 100°/s gives 90°, 125°/s gives 112.5° and 50°/s gives 45°.
        frames(54);
        EXPECT_TRUE(sameRotation(g.transform().rotation(), r.expected(q0)));
        EXPECT_NEAR(glm::distance(g.transform().position(), Vec3(3, 1, -2)), 0.0f, 1e-4f) << "turns in place";
    }
}

TEST_F(SmallVisuals, RotateRemembersWhereItStarted) {
    vk::GameObject& g = scene().createObject("Prop");
    g.transform().setEulerAngles({0, 40, 0});
    auto* r = g.addComponent<Rotate>();
    // Half a second at 100°/s adds 50° to the 40° heading, which makes the 90° expected below,
    // while startRotation must still read 40.
    frames(30);
    EXPECT_NEAR(r->startRotation.y, 40.0f, 1e-3f);
    EXPECT_NEAR(g.transform().eulerAngles().y, 90.0f, 0.05f);
}

TEST_F(SmallVisuals, AnimateRotateStartsAtAWholeRandomHeadingAndResetsToItsInitRotation) {
    vk::GameObject& g = scene().createObject("Piece");
    g.transform().setLocalEulerAngles({20, 0, 0});
    auto* a = g.addComponent<AnimateRotate>();
    const Vec3 e = g.transform().localEulerAngles();
    EXPECT_NEAR(e.x, 20.0f, 1e-3f) << "only the heading is drawn";
    EXPECT_GE(e.y, 0.0f);
    EXPECT_LT(e.y, 360.0f);
    // The angle has been through a quaternion and back, so a whole number of degrees returns with
    // a small rounding error.
    EXPECT_NEAR(e.y, std::round(e.y), 2e-3f) << "whole degrees";

    // The pose is changed between creation and init, so the reset below can tell the two apart: it
    // has to return to this 10° roll and not to the heading drawn at creation.
    g.transform().setLocalRotation(turn(10.0f, {0, 0, 1}));
    a->init(200.0f, 0.0f, 1.0f, 1.0f);
    const Quat atInit = g.transform().localRotation();
    // 20 frames at 200°/s turn the piece by about 67°, far beyond the tolerance of sameRotation,
    // so the check that it has moved cannot fail through rounding.
    frames(20);
    EXPECT_FALSE(sameRotation(g.transform().localRotation(), atInit));
    a->resetRotation();
    EXPECT_TRUE(sameRotation(g.transform().localRotation(), atInit));
}

TEST_F(SmallVisuals, AnimateRotateWithNoAxisStaysPut) {
    vk::GameObject& g = scene().createObject("Piece");
    auto* a = g.addComponent<AnimateRotate>();
    // The first argument is the speed and the other three are the axis. Normalising a zero axis
    // would divide by zero and spread NaN into the rotation, hence the finite check at the end.
    a->init(100.0f, 0.0f, 0.0f, 0.0f);
    const Quat q0 = g.transform().localRotation();
    frames(10);
    EXPECT_TRUE(sameRotation(g.transform().localRotation(), q0));
    EXPECT_TRUE(std::isfinite(g.transform().localRotation().w));
}

// MOVE: 10 units a second along the right vector, turning round past
// start ± distance; ROTATE: the point goes round the centre.
TEST_F(SmallVisuals, Animation2DMoveTurnsAtStartPlusAndMinusTheDistance) {
    // The distance covered in one frame, 10 / 60 or about 0.167 units. It is also the furthest the
    // slide may run past a turning point before it is seen to have crossed it.
    constexpr float kStep = Animation2D::kMoveUnitsPerSecond * kFrame;
    struct Row {
        const char* name;
        bool ui;  // an interface element (anchored position) or a plain object (local position)
        float startX;
        float distance;
    } rows[] = {
        {"plain object from x 1, 2 either side", false, 1.0f, 2.0f},
        {"interface element from x -3, 1.5 either side", true, -3.0f, 1.5f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        scene().clearAll();
        vk::GameObject& g = scene().createObject("Thumb");
        // A null rt marks the plain object throughout the row: the start, the reading of x and the
        // check of y each pick the anchored or the local position by it.
        vk::ui::RectTransform* rt = r.ui ? g.addComponent<vk::ui::RectTransform>() : nullptr;
        if (rt)
            rt->anchoredPosition = {r.startX, 4.0f};
        else
            g.transform().setLocalPosition({r.startX, 4.0f, 0.0f});
        auto* a = g.addComponent<Animation2D>();
        a->animationType = Animation2D::AnimationTypes::MOVE;
        a->targetTransform = g.transform();
        a->animationDistance = r.distance;
        // The target, type and distance are set first because starting is what fixes the start
        // position and targetX, as the two checks below confirm.
        a->startAnimation();
        EXPECT_NEAR(a->startPosition.x, r.startX, 1e-6f) << "the current position, none being set";
        EXPECT_NEAR(a->targetX, r.distance, 1e-6f);

        // Reads whichever position the animation is expected to move for this kind of object.
        auto x = [&] { return rt ? rt->anchoredPosition.x : g.transform().localPosition().x; };
        std::vector<float> xs;
        // 2.5 s at 10 units a second is 25 units of travel. A full lap is four times the distance,
        // 8 units in the first row and 6 in the second.
        for (int i = 0; i < 150; ++i) {  // 2.5 s: over two laps either way
            frames(1);
            xs.push_back(x());
        }
        const float hi = *std::max_element(xs.begin(), xs.end());
        const float lo = *std::min_element(xs.begin(), xs.end());
        // The slide turns after passing the limit, so each extreme lies between the limit and one
        // step beyond it. In the first row the highest x is from 3 to about 3.17 and the lowest
        // from about -1.17 to -1.
        EXPECT_GE(hi, r.startX + r.distance - 1e-4f);
        EXPECT_LE(hi, r.startX + r.distance + kStep + 1e-4f);
        EXPECT_LE(lo, r.startX - r.distance + 1e-4f);
        EXPECT_GE(lo, r.startX - r.distance - kStep - 1e-4f);
        int turns = 0;
        // Two neighbouring differences of opposite sign give a negative product, which marks a
        // change of direction. It takes three samples, so the count begins at index 2.
        for (size_t i = 2; i < xs.size(); ++i)
            turns += (xs[i] - xs[i - 1]) * (xs[i - 1] - xs[i - 2]) < 0.0f;
        EXPECT_GE(turns, 3);
        // Each frame moves by a whole step, the turning ones included: the position is neither
        // clamped to the limit nor does it pause there.
        for (size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(std::abs(xs[i] - xs[i - 1]), kStep, 1e-4f);
        const float y = rt ? rt->anchoredPosition.y : g.transform().localPosition().y;
        EXPECT_FLOAT_EQ(y, 4.0f) << "slides along the right vector only";

        a->stopAnimation();
        const float held = x();
        frames(10);
        EXPECT_FLOAT_EQ(x(), held) << "stopped";
    }
}

TEST_F(SmallVisuals, Animation2DMoveKeepsAStartPositionItWasGiven) {
    vk::GameObject& g = scene().createObject("Thumb");
    g.transform().setLocalPosition({7, 0, 0});
    auto* a = g.addComponent<Animation2D>();
    a->animationType = Animation2D::AnimationTypes::MOVE;
    a->targetTransform = g.transform();
    a->animationDistance = 1.0f;
    a->startPosition = {5, 0, 0};
    // Without this flag the start would be taken from the current x of 7, as in the test before,
    // and the slide would run between 6 and 8 without coming down to 4.
    a->hasStartPosition = true;
    a->startAnimation();
    EXPECT_FLOAT_EQ(a->startPosition.x, 5.0f);
    frames(1);
    // Already past 5 + 1: it turns at once and heads back to 5 - 1.
    float lo = 7.0f;
    // One second covers 10 units, ample for the 3 units from 7 down to 4. Reaching 4 also shows
    // that the slide does not reverse again on each frame while it is still beyond 6.
    for (int i = 0; i < 60; ++i) {
        frames(1);
        lo = std::min(lo, g.transform().localPosition().x);
    }
    EXPECT_LE(lo, 4.0f + 1e-4f);
    EXPECT_GE(lo, 4.0f - Animation2D::kMoveUnitsPerSecond * kFrame - 1e-4f);
}

TEST_F(SmallVisuals, Animation2DRotateCarriesThePointRoundTheCentre) {
    struct Row {
        const char* name;
        // Multiplies a base rate of 200°/s, and its sign picks the direction: 0.5 for 0.9 s is
        // 90°, which takes (3, 1) to (1, -1), while -0.5 takes it to (1, 3).
        float speed;
        int frames;
        Vec3 expected;  // the point, from (3, 1) round (1, 1)
    } rows[] = {
        // About the backward axis: +X goes to -Y (clockwise on the screen).
        {"speed 0.5: 100°/s, a quarter turn in 0.9 s", 0.5f, 54, {1, -1, 0}},
        {"speed 1: 200°/s, a half turn in 0.9 s", 1.0f, 54, {-1, 1, 0}},
        {"speed -0.5: the other way round", -0.5f, 54, {1, 3, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        scene().clearAll();
        // Centre, point and thumb are siblings under one holder, so their anchored positions share
        // a frame and can be compared directly.
        vk::GameObject& holder = scene().createObject("Holder");
        vk::GameObject& centre = scene().createObject("Centre", &holder.transform());
        vk::GameObject& point = scene().createObject("Point", &holder.transform());
        vk::GameObject& thumb = scene().createObject("Thumb", &holder.transform());
        for (vk::GameObject* g : {&centre, &point, &thumb}) g->addComponent<vk::ui::RectTransform>();
        // Centre and point are 2 units apart, the radius checked on each frame below. The thumb is
        // given no position of its own, so its being on the circle is the animation's doing.
        centre.getComponent<vk::ui::RectTransform>()->anchoredPosition = {1, 1};
        point.getComponent<vk::ui::RectTransform>()->anchoredPosition = {3, 1};
        auto* a = thumb.addComponent<Animation2D>();
        a->animationType = Animation2D::AnimationTypes::ROTATE;
        a->centerPoint = centre.transform();
        a->rotationPoint = point.transform();
        a->targetTransform = thumb.transform();
        a->animationSpeed = r.speed;
        a->startAnimation();
        vk::ui::RectTransform* t = thumb.getComponent<vk::ui::RectTransform>();
        for (int i = 0; i < r.frames; ++i) {
            frames(1);
            // Checked on each frame because a point drifting inwards or outwards could still end
            // near the right place. ASSERT leaves at the first bad frame instead of reporting the
            // same fault for all that follow.
            ASSERT_NEAR(glm::distance(vk::Vec2(t->anchoredPosition), vk::Vec2(1, 1)), 2.0f, 1e-3f) << "frame " << i;
        }
        EXPECT_NEAR(t->anchoredPosition.x, r.expected.x, 1e-3f);
        EXPECT_NEAR(t->anchoredPosition.y, r.expected.y, 1e-3f);
        EXPECT_EQ(point.getComponent<vk::ui::RectTransform>()->anchoredPosition, t->anchoredPosition)
            << "the target sits on the point";
        a->stopAnimation();
        frames(5);
        EXPECT_NEAR(t->anchoredPosition.x, r.expected.x, 1e-3f) << "stopped";
    }
}

TEST_F(SmallVisuals, HideOnAwakeHidesItsObjectWhenMade) {
    {
        // The inner block matters: hiding waits until this scope closes, so the part is still
        // active at the check inside it and must be off by the lookups after it.
        vk::Scene::BuildScope building(scene());
        vk::GameObject& root = scene().createObject("Template");
        vk::GameObject& part = scene().createObject("Part", &root.transform());
        scene().createObject("Inner", &part.transform());
        part.addComponent<HideOnAwake>();
        EXPECT_TRUE(part.activeSelf()) << "still being built";
    }
    vk::GameObject* root = scene().find("Template");
    ASSERT_TRUE(root);
    vk::Transform* part = root->transform().find("Part");
    ASSERT_TRUE(part);
    // Just the part itself is switched off. Its parent stays active, and Inner is inactive in the
    // hierarchy because its parent is.
    EXPECT_TRUE(root->activeSelf());
    EXPECT_FALSE(part->gameObject().activeSelf());
    EXPECT_FALSE(part->find("Inner")->gameObject().activeInHierarchy());

    vk::GameObject& loose = scene().createObject("Loose");
    // No build scope is open here, so the object must be hidden by the time addComponent returns.
    loose.addComponent<HideOnAwake>();
    EXPECT_FALSE(loose.activeSelf());
}

TEST_F(SmallVisuals, LightTimerIsAMarkerOnly) {
    vk::GameObject& g = scene().createObject("Flash");
    g.transform().setPosition({1, 2, 3});
    EXPECT_TRUE(g.addComponent<LightTimer>());
    frames(5);
    EXPECT_TRUE(g.activeSelf());
    // Compared exactly, without a tolerance, since nothing should have written to the position at
    // all.
    EXPECT_EQ(g.transform().position(), Vec3(1, 2, 3));
}

TEST(AngleToolTable, AngleSignedIsSignedByTheSideOfN) {
    // The sign is that of n · (v1 × v2) and the size is the plain angle between the vectors. In
    // the last row z × (-1, 0, -1) is -y, against n = +y, so the 135° between them comes out as
    // -135.
    struct Row {
        Vec3 v1, v2, n;
        float degrees;
    } rows[] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, -90.0f},     // x × z = -y
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 90.0f},      // the engine's +Y turn: +Z towards +X
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 90.0f},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, -90.0f},    // the same pair seen from the other side
        {{1, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.0f},
        {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, 180.0f},    // straight back: no side, full angle
        {{2, 0, 0}, {0, 0, 5}, {0, 3, 0}, -90.0f},     // lengths do not matter
        {{1, 0, 0}, {1, 0, 1}, {0, 1, 0}, -45.0f},
        {{1, 0, 0}, {0, 0, 1}, {0, 0, 1}, 0.0f},       // n in the plane: no side
        {{0, 0, 1}, {-1, 0, -1}, {0, 1, 0}, -135.0f},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(AngleTool::AngleSigned(r.v1, r.v2, r.n), r.degrees, 1e-3f)
            << "(" << r.v1.x << "," << r.v1.y << "," << r.v1.z << ") to (" << r.v2.x << "," << r.v2.y << ","
            << r.v2.z << ") about (" << r.n.x << "," << r.n.y << "," << r.n.z << ")";
}

TEST(ColorUtilTable, ChangeColorBrightness) {
    // A positive factor moves each channel that share of the way to 1: 0.2 + (1 - 0.2) × 0.5 =
    // 0.6. A negative one multiplies by 1 + factor: 0.2 × 0.5 = 0.1. Black therefore brightens but
    // cannot darken, and white the reverse.
    struct Row {
        vk::Color in;
        float factor;
        vk::Color out;
    } rows[] = {
        {{0.2f, 0.4f, 0.6f, 0.5f}, 0.0f, {0.2f, 0.4f, 0.6f, 0.5f}},
        {{0.2f, 0.4f, 0.6f, 0.5f}, 0.5f, {0.6f, 0.7f, 0.8f, 0.5f}},  // half way to white, alpha kept
        {{0.2f, 0.4f, 0.6f, 0.5f}, 1.0f, {1.0f, 1.0f, 1.0f, 0.5f}},
        {{0.2f, 0.4f, 0.6f, 0.5f}, -0.5f, {0.1f, 0.2f, 0.3f, 0.5f}},  // scaled by 1 + factor
        {{0.2f, 0.4f, 0.6f, 0.5f}, -1.0f, {0.0f, 0.0f, 0.0f, 0.5f}},
        {{1.0f, 1.0f, 1.0f, 1.0f}, 0.3f, {1.0f, 1.0f, 1.0f, 1.0f}},  // white stays white
        {{0.0f, 0.0f, 0.0f, 1.0f}, 0.25f, {0.25f, 0.25f, 0.25f, 1.0f}},
        {{0.0f, 0.0f, 0.0f, 1.0f}, -0.25f, {0.0f, 0.0f, 0.0f, 1.0f}},
    };
    for (const Row& r : rows) {
        const vk::Color c = ColorUtil::ChangeColorBrightness(r.in, r.factor);
        SCOPED_TRACE(testing::Message() << "factor " << r.factor << " on (" << r.in.r << "," << r.in.g << ","
                                        << r.in.b << ")");
        EXPECT_NEAR(c.r, r.out.r, 1e-6f);
        EXPECT_NEAR(c.g, r.out.g, 1e-6f);
        EXPECT_NEAR(c.b, r.out.b, 1e-6f);
        EXPECT_FLOAT_EQ(c.a, r.out.a);
    }
}

TEST(ColorUtilTable, FromArgb) {
    // The arguments run alpha, red, green, blue while vk::Color lists alpha last. Each is divided
    // by 255, so 51, 102 and 204 become 0.2, 0.4 and 0.8.
    struct Row {
        int a, r, g, b;
        vk::Color out;
    } rows[] = {
        {255, 255, 0, 0, {1, 0, 0, 1}},
        {0, 0, 0, 0, {0, 0, 0, 0}},
        {128, 51, 102, 204, {0.2f, 0.4f, 0.8f, 128.0f / 255.0f}},  // alpha first, then red, green, blue
        {255, 300, -5, 255, {1, 0, 1, 1}},                          // outside a byte: clamped
    };
    for (const Row& r : rows) {
        const vk::Color c = ColorUtil::FromArgb(r.a, r.r, r.g, r.b);
        SCOPED_TRACE(testing::Message() << r.a << " " << r.r << " " << r.g << " " << r.b);
        EXPECT_NEAR(c.r, r.out.r, 1e-6f);
        EXPECT_NEAR(c.g, r.out.g, 1e-6f);
        EXPECT_NEAR(c.b, r.out.b, 1e-6f);
        EXPECT_NEAR(c.a, r.out.a, 1e-6f);
    }
}

TEST_F(SmallVisuals, ColorUtilFadesAButtonAndARendererWithoutTouchingTheirHuesOrOthers) {
    vk::GameObject& btnObject = scene().createObject("Button");
    btnObject.addComponent<vk::ui::RectTransform>();
    auto* image = btnObject.addComponent<vk::ui::Image>();
    image->color = {0.2f, 0.3f, 0.4f, 1.0f};
    auto* button = btnObject.addComponent<vk::ui::Button>();
    vk::GameObject& label = scene().createObject("Label", &btnObject.transform());
    label.addComponent<vk::ui::RectTransform>();
    auto* text = label.addComponent<vk::ui::Text>();
    text->color = {0.9f, 0.8f, 0.7f, 1.0f};
    // One call has to reach both the button's own image and the text on its child. The two start
    // with different hues so that a colour copied from one to the other would show.
    ColorUtil::setButtonAlpha(*button, 0.25f);
    EXPECT_EQ(image->color, (vk::Color{0.2f, 0.3f, 0.4f, 0.25f}));
    EXPECT_EQ(text->color, (vk::Color{0.9f, 0.8f, 0.7f, 0.25f}));

    auto shared = vk::makeMaterial("Shared", {0.5f, 0.6f, 0.7f, 1.0f});
    vk::GameObject& a = scene().createObject("A");
    vk::GameObject& b = scene().createObject("B");
    auto* ra = a.addComponent<vk::MeshRenderer>();
    auto* rb = b.addComponent<vk::MeshRenderer>();
    ra->setSharedMaterial(shared);
    rb->setSharedMaterial(shared);
    // Both renderers hold the same material, so writing the alpha into it would fade B as well. A
    // ends at 0.4 while the shared one stays at 1, so the fade must land on a material of A's own.
    ColorUtil::setRendererAlpha(*ra, 0.4f);
    EXPECT_EQ(ra->material()->color, (vk::Color{0.5f, 0.6f, 0.7f, 0.4f}));
    EXPECT_FLOAT_EQ(shared->color.a, 1.0f) << "the shared material is left to the others";
    EXPECT_FLOAT_EQ(rb->sharedMaterial()->color.a, 1.0f);
}

TEST(DebugLogLines, ArgumentsAndSequencesJoinedByCommas) {
    std::vector<std::pair<vk::log::Level, std::string>> lines;
    // The sink receives a view, so the line is copied into a string that outlives the call. The
    // lambda also holds a reference to the local vector, which ties its life to this test.
    const int sink = vk::log::addSink([&](vk::log::Level level, std::string_view line) {
        lines.emplace_back(level, std::string(line));
    });
    DebugLog::a("speed", 2.5f, 3, std::string("x"));
    DebugLog::a(7);
    DebugLog::a("", "after an empty one");
    DebugLog::b(std::vector<int>{1, 2, 3});
    DebugLog::b(std::array<std::string, 0>{});
    // Removed before the first ASSERT, which returns from the test on failure. A sink left
    // registered would go on writing to a vector that no longer exists.
    vk::log::removeSink(sink);
    // Five calls must give five lines, the empty sequence included. This is an ASSERT because the
    // checks below index the vector.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].second, "speed, 2.5, 3, x");
    EXPECT_EQ(lines[1].second, "7");
    EXPECT_EQ(lines[2].second, ", after an empty one");
    EXPECT_EQ(lines[3].second, "1, 2, 3");
    EXPECT_EQ(lines[4].second, "");
    for (const auto& l : lines) EXPECT_EQ(l.first, vk::log::Level::Debug);
}

}  // namespace

// A wall holder's pieces: two balls under it fly through each other; a ball
// outside it bounces off one of them.
namespace {

using physics_test::PhysicsScene;

// Adds nothing to PhysicsScene; it gives the test below its own suite name.
class WallHolderPhysics : public PhysicsScene {};

TEST_F(WallHolderPhysics, PiecesIgnoreEachOtherButNotTheRest) {
    vk::Rigidbody* left = nullptr;
    vk::Rigidbody* right = nullptr;
    vk::GameObject* holderObject = nullptr;
    {
        vk::Scene::BuildScope building(scene());
        holderObject = &object("Walls", Vec3(0, 0, 0));
        vk::GameObject& l = object("Left", Vec3(-2, 0, 0), &holderObject->transform());
        sphere(l, 0.5f);
        left = &body(l);
        vk::GameObject& r = object("Right", Vec3(2, 0, 0), &holderObject->transform());
        sphere(r, 0.5f);
        right = &body(r);
        vk::GameObject& off = object("Spare", Vec3(0, 5, 0), &holderObject->transform());
        sphere(off, 0.5f);
        // Switched off before the holder component is added, so the later check on this piece
        // shows that inactive children are covered too.
        off.setActive(false);
        holderObject->addComponent<WallHolder>();
    }
    // Below where the right piece will stop, out of the pieces' way until then.
    vk::Rigidbody& outsider = ball("Outsider", Vec3(-2, -3, 0));
    vk::Collider& lc = *left->gameObject().getComponent<vk::Collider>();
    vk::Collider& rc = *right->gameObject().getComponent<vk::Collider>();
    vk::Collider& spare = *holderObject->transform().find("Spare")->gameObject().getComponent<vk::Collider>();
    vk::Collider& oc = *outsider.gameObject().getComponent<vk::Collider>();
    // The rule is held per pair of colliders, so it is asked for two pieces, then for a piece and
    // the spare, then for each moving piece and the outsider.
    EXPECT_TRUE(world.getIgnoreCollision(lc, rc));
    EXPECT_TRUE(world.getIgnoreCollision(rc, spare)) << "a piece switched off still keeps the rule";
    EXPECT_FALSE(world.getIgnoreCollision(lc, oc));
    EXPECT_FALSE(world.getIgnoreCollision(rc, oc));

    left->setVelocity(Vec3(2, 0, 0));
    right->setVelocity(Vec3(-2, 0, 0));
    // The two swap places, about 4 units each. Had they met, spheres of radius 0.5 would have
    // touched with their centres 1 apart, near x -0.5 and 0.5, so passing 1.9 proves they went
    // through.
    steps(100);
    EXPECT_GT(left->position().x, 1.9f) << "passed through its neighbour";
    EXPECT_LT(right->position().x, -1.9f);

    // The right piece now stands near x -2; the outsider comes up at it.
    right->setVelocity(Vec3(0));
    left->setVelocity(Vec3(0));
    // Unhindered, the outsider would end well above the piece: the same 100 steps carried the
    // others 3.9 units or more at speed 2, so speed 3 would take it from y -3 to beyond 2.8.
    outsider.setVelocity(Vec3(0, 3, 0));
    steps(100);
    // Measured against the piece's present height rather than 0, since the blow may push the piece
    // upwards.
    EXPECT_LT(outsider.position().y, right->position().y) << "bounced off the piece instead of passing";
}

}  // namespace
