#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "anim_fixture.h"

using namespace anim_test;

namespace {

// Plays the part of the game's figure code: sets the speed parameter in
// update and carries the figure along its heading while it walks.
class WalkDriver : public Component {
public:
    float speed = 0.0f;
    void update() override {
        Animator* a = getComponent<Animator>();
        a->setFloat("Speed_f", speed);
        transform().translate(Vec3(0, 0, 1.2f * speed * Time::deltaTime()));
    }
};

std::shared_ptr<AnimatorController> figureController() {
    auto c = std::make_shared<AnimatorController>();
    c->addFloat("Speed_f");
    c->addState("Idle", idleClip());
    c->addState("Walk", walkClip(1.0f));
    c->addTransition("Idle", "Walk", 0.2f).when("Speed_f", AnimatorCondition::Greater, 0.1f);
    c->addTransition("Walk", "Idle", 0.2f).when("Speed_f", AnimatorCondition::Less, 0.1f);
    return c;
}

// +1 while the left foot is ahead along the figure's heading, -1 while the
// right one is, 0 while they are about level.
int leadingFoot(const Figure& f, float* gap = nullptr) {
    Transform& root = f.root->transform();
    Vec3 between = f.joint(kLeftFoot).position() - f.joint(kRightFoot).position();
    float d = glm::dot(between, root.forward());
    if (gap) *gap = d;
    if (d > 0.2f) return 1;
    if (d < -0.2f) return -1;
    return 0;
}

}  // namespace

TEST(AnimFigure, AWalkingFiguresFeetAlternate) {
    Engine engine;
    Figure fig = makeFigure(engine.scene());
    // Turned and placed away from the origin, so the feet are compared along
    // the figure's own heading, not the world's.
    fig.root->transform().setPosition({4, 0, -3});
    fig.root->transform().setEulerAngles({0, 90, 0});
    auto* driver = fig.root->addComponent<WalkDriver>();
    fig.animator->setController(figureController());

    engine.runFrames(30);
    float gap = 0;
    EXPECT_EQ(leadingFoot(fig, &gap), 0) << "standing: feet level, gap " << gap;

    driver->speed = 0.5f;
    // Runs of the same leading foot over 4 s of walking (1 s step cycle).
    std::vector<std::pair<int, int>> runs;  // foot, frames
    for (int frame = 0; frame < 240; ++frame) {
        engine.runFrames(1);
        int foot = leadingFoot(fig);
        if (foot == 0) continue;
        if (runs.empty() || runs.back().first != foot)
            runs.push_back({foot, 1});
        else
            ++runs.back().second;
    }
    EXPECT_EQ(fig.animator->currentState().name, "Walk");
    ASSERT_GE(runs.size(), 7u) << "left, right, left, ... twice a second";
    for (size_t i = 1; i + 1 < runs.size(); ++i) {
        // Each foot leads for most of half a cycle (30 frames), never one
        // foot twice in a row, never a stumble of a frame or two.
        EXPECT_GE(runs[i].second, 18) << "run " << i;
        EXPECT_LE(runs[i].second, 30) << "run " << i;
    }
    float widest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        engine.runFrames(1);
        leadingFoot(fig, &gap);
        widest = std::max(widest, std::abs(gap));
    }
    EXPECT_NEAR(widest, 2 * std::sin(30 * math::kDeg2Rad), 0.02f) << "a full stride, legs swinging 30 degrees each way";
    Vec3 moved = fig.root->transform().position() - Vec3(4, 0, -3);
    EXPECT_GT(moved.x, 2.0f) << "the figure walked along its heading (+X after the turn)";

    driver->speed = 0.0f;
    engine.runFrames(30);
    EXPECT_EQ(fig.animator->currentState().name, "Idle");
    EXPECT_EQ(leadingFoot(fig, &gap), 0) << "stopped: feet together again, gap " << gap;
}
