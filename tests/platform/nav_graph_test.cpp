// The geodesic grid: its nodes cover the planet evenly, close enough that a
// soldier fits between obstacles kept 0.3 apart, and the node queries answer
// from the grid itself.
#include <algorithm>
#include <set>

#include "platform/nav_fixture.h"

using namespace nav_test;

TEST_F(NavPlanetTest, GridCoversTheSphereEvenly) {
    const NavGraph& g = nav.graph();
    const NavPlanet& p = g.planet(0);
    ASSERT_EQ(nav.nodeCount(), 10 * p.frequency * p.frequency + 2);
    float shortest = 1e9f, longest = 0.0f;
    int fives = 0;
    nav.forEachNode([&](NavNode n) {
        EXPECT_NEAR(glm::length(nav.nodePosition(n)), kRadius + kHeight, 1e-3f);
        EXPECT_TRUE(nav.isWalkable(n));
        int count = 0;
        for (int s = 0; s < NavGraph::kMaxNeighbours; ++s) {
            NavNode m = g.neighbours(n)[s];
            if (m == kNoNavNode) continue;
            ++count;
            float d = glm::distance(nav.nodePosition(n), nav.nodePosition(m));
            shortest = std::min(shortest, d);
            longest = std::max(longest, d);
            // Links go both ways.
            const NavNode* back = g.neighbours(m);
            EXPECT_TRUE(std::find(back, back + NavGraph::kMaxNeighbours, n) != back + NavGraph::kMaxNeighbours);
        }
        EXPECT_TRUE(count == 5 || count == 6) << count;
        fives += count == 5;
    });
    EXPECT_EQ(fives, 12);  // the icosahedron's corners
    EXPECT_LE(longest, 0.16f);
    EXPECT_GT(shortest, longest * 0.5f);
}

TEST_F(NavPlanetTest, NearestNodeIsTheClosestOne) {
    const Vec3 points[] = {
        at(Vec3(0, 1, 0)),                    // on the node shell
        Vec3(0.3f, 7.5f, -0.2f),              // on the ground
        Vec3(3.0f, 4.0f, 6.0f) * 2.0f,        // far above
        Vec3(0.01f, -0.02f, 0.03f),           // near the centre
        glm::normalize(Vec3(1, 1, 1)) * 7.0f  // under the ground
    };
    for (const Vec3& p : points) {
        NavNode best = kNoNavNode;
        float bestD = 1e9f;
        Vec3 foot = glm::normalize(p) * (kRadius + kHeight);
        nav.forEachNode([&](NavNode n) {
            float d = glm::distance(nav.nodePosition(n), foot);
            if (d < bestD) bestD = d, best = n;
        });
        NavNode got = nav.nearestNode(p);
        ASSERT_NE(got, kNoNavNode);
        EXPECT_NEAR(glm::distance(nav.nodePosition(got), foot), bestD, 1e-4f) << p.x << "," << p.y << "," << p.z;
        EXPECT_LT(bestD, 0.15f);
        (void)best;
    }
}

TEST_F(NavPlanetTest, ScanBlocksOnlyNodesWithinClearanceOfAnObstacle) {
    wall(Vec3(0, 1, 0), Vec3(1, 0, 0), 2.0f);
    wall(Vec3(1, 0, 0), Vec3(0, 0, 1), 1.0f);
    // An object on another layer blocks nothing.
    GameObject& other = wall(Vec3(0, 0, 1), Vec3(1, 0, 0), 2.0f);
    other.setLayer(layers::kDefault);
    std::vector<NavNode> blocked;
    int count = nav.scan(kClearance, layers::mask(layers::kObstacles), &blocked);
    EXPECT_GT(count, 0);
    EXPECT_EQ(static_cast<size_t>(count), blocked.size());
    std::set<NavNode> listed(blocked.begin(), blocked.end());
    EXPECT_EQ(listed.size(), blocked.size());
    // The result of testing every node one by one.
    nav.forEachNode([&](NavNode n) {
        bool expect = blockedAt(nav.nodePosition(n));
        EXPECT_EQ(!nav.isWalkable(n), expect) << n;
        EXPECT_EQ(listed.count(n) == 1, expect) << n;
    });
}
