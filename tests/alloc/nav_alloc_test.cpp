// Steady re-pathing must not allocate: a level's enemies ask for a new path
// every half second or so all game long, and each request, search, straightened
// path and callback would otherwise churn the heap. Paths come back to the
// service's pool once their holder lets go, the queue and the search keep
// their room, so after the first rounds a frame allocates nothing. The
// program's counting operator new (alloc_counter.cpp) tells.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "alloc/alloc_counter.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/nav/navigation.h"
#include "platform/nav/seeker.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"

namespace {

using namespace vk;

constexpr float kRadius = 7.5f;
constexpr float kHeight = 0.25f;
constexpr float kClearance = 0.3f;
constexpr int kAgents = 20;
// Every agent asks again this many frames after its last request.
constexpr int kRepathFrames = 30;

Vec3 onPlanet(float azimuth, float y) {
    return glm::normalize(Vec3(std::cos(azimuth), y, std::sin(azimuth))) * (kRadius + kHeight);
}

struct Agent {
    Seeker* seeker = nullptr;
    NavPathPtr path;  // the one it follows; replaced by the next
    int answers = 0;
    int errors = 0;
};

class NavAllocations : public ::testing::Test {
protected:
    void SetUp() override {
        NavPlanetSettings s;
        s.spacing = 0.15f;
        s.height = kHeight;
        nav.addPlanet(Vec3(0.0f), kRadius, s);
        // A ring of walls the paths must go round.
        for (int i = 0; i < 10; ++i) {
            float a = static_cast<float>(i) * 0.63f;
            Vec3 up = glm::normalize(Vec3(std::cos(a), 0.2f, std::sin(a)));
            GameObject& g = engine.scene().createObject("Wall");
            g.setLayer(layers::kObstacles);
            g.transform().setPosition(up * (kRadius + 0.5f));
            g.transform().setRotation(math::fromToRotation(math::kUp, up));
            g.addComponent<BoxCollider>()->setSize(Vec3(2.0f, 1.0f, 0.3f));
        }
        nav.scan(kClearance);
        agents.resize(kAgents);
        for (int i = 0; i < kAgents; ++i) {
            GameObject& g = engine.scene().createObject("Agent");
            agents[static_cast<size_t>(i)].seeker = g.addComponent<Seeker>();
        }
    }

    // Agent i re-paths on its own beat, between points that drift round the
    // planet so that no two searches are the same.
    void step(int frame) {
        for (int i = 0; i < kAgents; ++i) {
            if ((frame + i) % kRepathFrames != 0) continue;
            Agent& a = agents[static_cast<size_t>(i)];
            float t = static_cast<float>(frame) * 0.01f + static_cast<float>(i) * 0.7f;
            a.seeker->startPath(onPlanet(t, 0.5f), onPlanet(t + 0.9f, -0.1f), [&a](const NavPathPtr& p) {
                ++a.answers;
                a.errors += p->error ? 1 : 0;
                a.path = p;
            });
        }
        // The service's own frame pass alone: the rest of the engine's frame
        // is not what is measured here.
        nav.tick();
    }

    int answers() const {
        int n = 0;
        for (const Agent& a : agents) n += a.answers;
        return n;
    }

    Engine engine;
    Navigation& nav = Navigation::current();
    std::vector<Agent> agents;
};

TEST_F(NavAllocations, SteadyRepathingAllocatesNothingAfterWarmUp) {
    int frame = 0;
    // Warm-up: the pool, the queue and the search grow to what the load needs.
    size_t before = alloc_test::threadAllocations();
    for (; frame < 10 * kRepathFrames; ++frame) step(frame);
    EXPECT_GT(alloc_test::threadAllocations() - before, 0u) << "the counter sees the first rounds grow their room";

    const int answeredBefore = answers();
    before = alloc_test::threadAllocations();
    for (; frame < 30 * kRepathFrames; ++frame) step(frame);
    EXPECT_EQ(alloc_test::threadAllocations() - before, 0u);

    EXPECT_GE(answers() - answeredBefore, 19 * kAgents) << "the agents kept getting paths";
    for (const Agent& a : agents) {
        EXPECT_EQ(a.errors, 0);
        ASSERT_TRUE(a.path);
        EXPECT_GE(a.path->vectorPath.size(), 2u);
    }
}

}  // namespace
