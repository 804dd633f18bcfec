// The A* search: its heuristic is a lower bound of the great-circle angle
// that never changes faster than the angle itself (so the search stays
// exact), and the chain it finds costs what the cheapest chain costs, found
// here by a plain Dijkstra over the same step costs on a small planet with
// walls, also when the search is cut into one expansion per call.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <queue>
#include <vector>

#include "platform/nav/nav_graph.h"
#include "platform/nav/nav_search.h"

namespace {

using namespace vk;

Vec3 dirAt(float polar, float azimuth) {
    return Vec3(std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth));
}

TEST(NavSearchHeuristic, AngleBoundStaysBelowAndChangesNoFaster) {
    const float angles[] = {0.0f, 1e-3f, 0.02f, 0.3f, 1.0f, 1.5707964f, 2.2f, 3.0f, 3.1415925f};
    const Vec3 goal = dirAt(0.0f, 0.0f);
    for (float a : angles) {
        SCOPED_TRACE(a);
        const Vec3 n = dirAt(a, 0.4f);
        const glm::dvec3 nd(n), gd(goal);
        const float truth = static_cast<float>(std::atan2(glm::length(glm::cross(nd, gd)), glm::dot(nd, gd)));
        const float bound = NavSearch::angleBelow(n, goal);
        EXPECT_LE(bound, truth + 1e-6f);
        // Tight where paths are looked for: within a thousandth up to a right angle.
        if (a <= 1.5707964f) {
            EXPECT_GE(bound, truth * 0.999f - 1e-6f);
        }
        // A step of 0.02 changes the bound by no more than the step.
        for (float step : {0.02f, -0.02f}) {
            const Vec3 m = dirAt(a + step, 0.4f);
            const float stepAngle = std::acos(glm::clamp(glm::dot(n, m), -1.0f, 1.0f));
            EXPECT_LE(std::abs(NavSearch::angleBelow(m, goal) - bound), stepAngle + 1e-5f);
        }
    }
}

class NavSearchOnPlanet : public ::testing::Test {
protected:
    static constexpr float kRadius = 2.0f;

    void SetUp() override {
        NavPlanetSettings s;
        s.spacing = 0.15f;
        graph.addPlanet(Vec3(0.0f), kRadius, s);
    }
    void closeWhere(const std::function<bool(const Vec3&)>& inside) {
        for (NavNode n = 0; n < graph.nodeCount(); ++n)
            if (inside(graph.direction(n))) graph.setWalkable(n, false);
    }
    // What the search pays for a step into `m` on the way from start to goal.
    float stepCost(NavNode start, NavNode goal, NavNode n, int slot) const {
        Vec3 normal = glm::cross(graph.direction(start), graph.direction(goal));
        float len = glm::length(normal);
        float scale = len > 1e-4f ? 0.02f * kRadius : 0.0f;
        normal = len > 1e-4f ? normal / len : Vec3(0.0f);
        NavNode m = graph.neighbours(n)[slot];
        return graph.stepCosts(n)[slot] * (1.0f + scale * std::abs(glm::dot(graph.direction(m), normal)));
    }
    float chainCost(NavNode start, NavNode goal, const std::vector<NavNode>& chain) const {
        float total = 0.0f;
        for (size_t i = 1; i < chain.size(); ++i) {
            int slot = -1;
            for (int s = 0; s < NavGraph::kMaxNeighbours; ++s)
                if (graph.neighbours(chain[i - 1])[s] == chain[i]) slot = s;
            if (slot < 0 || !graph.walkable(chain[i])) return -1.0f;  // not a walk
            total += stepCost(start, goal, chain[i - 1], slot);
        }
        return total;
    }
    // The cheapest cost from start to goal, or -1 when there is no walk.
    float dijkstra(NavNode start, NavNode goal) const {
        std::vector<float> best(static_cast<size_t>(graph.nodeCount()), 1e30f);
        using Item = std::pair<float, NavNode>;
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
        best[static_cast<size_t>(start)] = 0.0f;
        open.push({0.0f, start});
        while (!open.empty()) {
            auto [g, n] = open.top();
            open.pop();
            if (g > best[static_cast<size_t>(n)]) continue;
            if (n == goal) return g;
            for (int s = 0; s < NavGraph::kMaxNeighbours; ++s) {
                NavNode m = graph.neighbours(n)[s];
                if (m == kNoNavNode || !graph.walkable(m)) continue;
                float next = g + stepCost(start, goal, n, s);
                if (next < best[static_cast<size_t>(m)]) {
                    best[static_cast<size_t>(m)] = next;
                    open.push({next, m});
                }
            }
        }
        return -1.0f;
    }

    NavGraph graph;
    NavSearch search;
};

TEST_F(NavSearchOnPlanet, FindsTheCheapestChain) {
    struct Case {
        const char* name;
        Vec3 from, to;
        std::function<bool(const Vec3&)> wall;
        int budget;  // expansions per call
        bool direct;  // nothing in the way: the search keeps near the line
    };
    auto none = [](const Vec3&) { return false; };
    // A wall across the way from the north pole southwards, open at both ends.
    auto across = [](const Vec3& d) { return std::abs(d.y - 0.3f) < 0.08f && std::abs(d.z) < 0.7f && d.x > 0.0f; };
    // A cup round the goal, open only on the far side.
    auto cup = [](const Vec3& d) {
        float a = std::acos(glm::clamp(glm::dot(d, dirAt(1.6f, 0.0f)), -1.0f, 1.0f));
        return a > 0.35f && a < 0.5f && d.y > -0.2f;
    };
    auto pocket = [](const Vec3& d) {
        float a = std::acos(glm::clamp(glm::dot(d, dirAt(1.6f, 0.0f)), -1.0f, 1.0f));
        return a > 0.35f && a < 0.5f;
    };
    const Case cases[] = {
        {"open planet, short way", dirAt(0.3f, 0.0f), dirAt(0.9f, 0.5f), none, 1000000, true},
        {"open planet, far side", dirAt(0.2f, 0.0f), dirAt(2.8f, 2.0f), none, 1000000, false},
        {"round a wall", dirAt(0.0f, 0.0f), dirAt(1.6f, 0.1f), across, 1000000, false},
        {"into a cup from behind", dirAt(0.1f, 0.0f), dirAt(1.6f, 0.0f), cup, 1000000, false},
        {"round a wall, one expansion a call", dirAt(0.0f, 0.0f), dirAt(1.6f, 0.1f), across, 1, false},
        {"walled-in goal", dirAt(0.1f, 0.0f), dirAt(1.6f, 0.0f), pocket, 1000000, false},
        {"start is the goal", dirAt(0.5f, 0.5f), dirAt(0.5f, 0.5f), none, 1000000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (NavNode n = 0; n < graph.nodeCount(); ++n) graph.setWalkable(n, true);
        closeWhere(c.wall);
        const NavNode start = graph.nearestNode(c.from * kRadius), goal = graph.nearestNode(c.to * kRadius);
        ASSERT_TRUE(graph.walkable(start) && graph.walkable(goal));
        search.begin(graph, start, goal);
        NavSearch::State state = NavSearch::State::Running;
        for (int calls = 0; state == NavSearch::State::Running && calls < 100000; ++calls) {
            int used = 0;
            state = search.run(graph, c.budget, used);
            EXPECT_LE(used, c.budget);
        }
        const float cheapest = dijkstra(start, goal);
        if (cheapest < 0.0f) {
            EXPECT_EQ(state, NavSearch::State::Failed);
            continue;
        }
        ASSERT_EQ(state, NavSearch::State::Found);
        std::vector<NavNode> chain;
        search.collect(chain);
        ASSERT_FALSE(chain.empty());
        EXPECT_EQ(chain.front(), start);
        EXPECT_EQ(chain.back(), goal);
        EXPECT_NEAR(chainCost(start, goal, chain), cheapest, 1e-4f * (1.0f + cheapest));
        // Goal-directed: a short open way closes a small part of the planet.
        if (c.direct) {
            EXPECT_LT(search.expansions(), graph.nodeCount() / 10);
        }
    }
}

}  // namespace
