// Many agents asking for paths in one frame: the work is spread over frames
// within the expansion budget, every request is answered once, in the order
// asked, and seekers that cancel or go away are never called back.
#include "platform/nav/seeker.h"
#include "platform/nav_fixture.h"

using namespace nav_test;

namespace {

// Start and end of agent i: spread round the planet, each a long walk.
Vec3 agentStart(int i) {
    // Steps of 0.7 radians go once round in about nine agents. Agent 9, at 6.3, starts close to
    // agent 0 but not on the same spot.
    float a = static_cast<float>(i) * 0.7f;
    return glm::normalize(Vec3(std::cos(a), 0.6f, std::sin(a)));
}
Vec3 agentEnd(int i) {
    // The end lies 2 radians further round and on the other side of the equator, so each path has
    // to cross it.
    float a = static_cast<float>(i) * 0.7f + 2.0f;
    return glm::normalize(Vec3(std::cos(a), -0.4f, std::sin(a)));
}

}  // namespace

TEST_F(NavPlanetTest, BudgetSpreadsManyRequestsOverFrames) {
    struct Case {
        const char* name;
        int budget;
        int agents;
        bool walls;
    };
    const Case cases[] = {
        {"fifty agents, default budget", Navigation::kDefaultBudget, 50, true},
        {"ten agents, small budget", 300, 10, false},
        {"one agent, one expansion a frame", 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GameObject*> walls;
        if (c.walls)
            for (int i = 0; i < 12; ++i) {
                // Twelve steps of 0.52 make 6.24 radians, almost the full circle. The walls run
                // north to south with centres nearly 3.9 apart on the ground (0.52 * 7.5), which
                // leaves gaps to pass through.
                float a = static_cast<float>(i) * 0.52f;
                walls.push_back(&wall(Vec3(std::cos(a), 0.1f, std::sin(a)), Vec3(0, 1, 0), 2.0f));
            }
        // Scanned for each case, and only once its walls stand, because the walls decide which
        // nodes are walkable.
        nav.scan(kClearance);
        nav.setBudget(c.budget);
        std::vector<int> order;
        std::vector<int> calls(static_cast<size_t>(c.agents), 0);
        for (int i = 0; i < c.agents; ++i) {
            // One expansion a frame would take far too long over a long walk, so that case goes
            // only about 0.55 from the pole, a few nodes away.
            Vec3 from = at(c.budget == 1 ? Vec3(0, 1, 0) : agentStart(i));
            Vec3 to = at(c.budget == 1 ? Vec3(0.05f, 1, 0.05f) : agentEnd(i));
            // `i` is copied because the callback runs in a later frame, when the loop has moved
            // on.
            nav.request(from, to, [&, i](const NavPathPtr& p) {
                EXPECT_FALSE(p->error) << p->errorLog;
                ++calls[static_cast<size_t>(i)];
                order.push_back(i);
            });
        }
        int frames = 0, framesWithWork = 0;
        long total = 0;
        // The frame limit ends the loop if an answer never comes, and the size check below then
        // fails.
        while (order.size() < static_cast<size_t>(c.agents) && frames < 5000) {
            engine.frame(1.0 / 60.0);
            ++frames;
            EXPECT_LE(nav.expansionsLastTick(), c.budget);
            total += nav.expansionsLastTick();
            framesWithWork += nav.expansionsLastTick() > 0;
        }
        ASSERT_EQ(order.size(), static_cast<size_t>(c.agents));
        for (int i = 0; i < c.agents; ++i) {
            EXPECT_EQ(calls[static_cast<size_t>(i)], 1) << i;
            EXPECT_EQ(order[static_cast<size_t>(i)], i);
        }
        // More work than one frame allows was asked for, so it took frames;
        // and the frames it took were (but for the last) used to the full.
        EXPECT_GT(total, c.budget);
        EXPECT_GT(frames, 1);
        // Allows one spare expansion per agent and two frames for rounding. With a budget of 300,
        // 10 agents and 6000 expansions, that is 6010 / 300 + 2 = 22 frames at most.
        EXPECT_LE(frames, static_cast<int>((total + c.agents) / c.budget) + 2);
        EXPECT_EQ(nav.queued(), 0u);
        for (GameObject* w : walls) engine.scene().destroy(*w);
        engine.frame(1.0 / 60.0);
        nav.setBudget(Navigation::kDefaultBudget);
    }
}

TEST_F(NavPlanetTest, SeekerKeepsOneRequestAndForgetsItWhenGone) {
    // What happens to the seeker while its first request is still waiting, before any frame has
    // run.
    enum class Then { Nothing, Cancel, Replace, Disable, Destroy, RemoveCallback };
    struct Case {
        const char* name;
        Then then;
        int firstCalls;
        int secondCalls;
        bool doneAfter;
    };
    const Case cases[] = {
        {"answered", Then::Nothing, 1, 0, true},
        {"cancelled", Then::Cancel, 0, 0, true},
        {"replaced by a new path", Then::Replace, 0, 1, true},
        {"seeker disabled", Then::Disable, 0, 0, true},
        {"seeker destroyed", Then::Destroy, 0, 0, true},
        {"callback removed", Then::RemoveCallback, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& agent = engine.scene().createObject("Agent");
        auto* seeker = agent.addComponent<Seeker>();
        int first = 0, second = 0;
        seeker->startPath(at(Vec3(0, 1, 0)), at(Vec3(1, 0, 0)), [&](const NavPathPtr&) { ++first; });
        // startPath only queues the request, so the step below acts on one that is still open.
        EXPECT_FALSE(seeker->isDone());
        switch (c.then) {
            case Then::Nothing: break;
            case Then::Cancel: seeker->cancelCurrentPathRequest(); break;
            case Then::Replace:
                // The second request takes the place of the first, whose callback must then stay
                // silent.
                seeker->startPath(at(Vec3(0, 1, 0)), at(Vec3(0, 0, 1)), [&](const NavPathPtr&) { ++second; });
                break;
            case Then::Disable: seeker->setEnabled(false); break;
            case Then::Destroy: engine.scene().destroy(agent); break;
            case Then::RemoveCallback: seeker->removeCallback(); break;
        }
        for (int i = 0; i < 10; ++i) engine.frame(1.0 / 60.0);
        EXPECT_EQ(first, c.firstCalls);
        EXPECT_EQ(second, c.secondCalls);
        // A request that was dropped must also leave the queue, not just lose its callback.
        EXPECT_EQ(nav.queued(), 0u);
        // After Destroy, `seeker` and `agent` may point to freed objects and must not be touched.
        if (c.then != Then::Destroy) {
            EXPECT_EQ(seeker->isDone(), c.doneAfter);
            engine.scene().destroy(agent);
            engine.frame(1.0 / 60.0);
        }
    }
}

TEST_F(NavPlanetTest, CallbackMayAskForTheNextPath) {
    GameObject& agent = engine.scene().createObject("Agent");
    auto* seeker = agent.addComponent<Seeker>();
    int calls = 0;
    // The lambda hands itself on by reference, so it needs a named std::function that outlives the
    // frames below.
    std::function<void(const NavPathPtr&)> again = [&](const NavPathPtr& p) {
        EXPECT_FALSE(p->error);
        // Calls 1 and 2 ask again, with 0.2 and 0.4 as the new x, and call 3 stops. The new
        // request is made inside the callback of the old one, so the seeker must be ready for it
        // by then.
        if (++calls < 3) seeker->startPath(at(Vec3(0, 1, 0)), at(Vec3(0.2f * calls, 1, 0)), again);
    };
    seeker->startPath(at(Vec3(0, 1, 0)), at(Vec3(0.1f, 1, 0)), again);
    for (int i = 0; i < 10; ++i) engine.frame(1.0 / 60.0);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(seeker->isDone());
}
