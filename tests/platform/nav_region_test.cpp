// Region labels follow the walkable flags as they change: after every
// change, two walkable nodes share a region exactly when a walk over
// walkable nodes joins them, and only a closed node that may cut a region
// in two costs a flood of the whole graph. The fixture is a bare graph on a
// small planet whose flags the cases set node by node, checked against a
// flood of its own after each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/nav/nav_graph.h"

namespace {

using namespace vk;

class NavRegions : public ::testing::Test {
protected:
    void SetUp() override {
        NavPlanetSettings s;
        s.spacing = 0.15f;
        graph.addPlanet(Vec3(0.0f), 1.0f, s);
    }

    // The nodes within `angle` (radians) of `dir`, and those on the band
    // between `inner` and `outer`, nearest to `dir` first.
    std::vector<NavNode> cap(const Vec3& dir, float angle) const { return band(dir, -1.0f, angle); }
    std::vector<NavNode> band(const Vec3& dir, float inner, float outer) const {
        std::vector<NavNode> out;
        const Vec3 d = glm::normalize(dir);
        for (NavNode n = 0; n < graph.nodeCount(); ++n) {
            float a = std::acos(glm::clamp(glm::dot(graph.direction(n), d), -1.0f, 1.0f));
            if (a > inner && a <= outer) out.push_back(n);
        }
        std::stable_sort(out.begin(), out.end(), [&](NavNode a, NavNode b) {
            return glm::dot(graph.direction(a), d) > glm::dot(graph.direction(b), d);
        });
        return out;
    }
    void setAll(const std::vector<NavNode>& nodes, bool walkable) {
        for (NavNode n : nodes) graph.setWalkable(n, walkable);
    }

    // Whether the labels match the walkable components a flood finds.
    ::testing::AssertionResult labelsMatchFlood() {
        std::vector<int32_t> comp(static_cast<size_t>(graph.nodeCount()), -1);
        int32_t next = 0;
        for (NavNode s = 0; s < graph.nodeCount(); ++s) {
            if (!graph.walkable(s) || comp[static_cast<size_t>(s)] >= 0) continue;
            std::vector<NavNode> stack{s};
            comp[static_cast<size_t>(s)] = next;
            while (!stack.empty()) {
                NavNode n = stack.back();
                stack.pop_back();
                for (int i = 0; i < NavGraph::kMaxNeighbours; ++i) {
                    NavNode m = graph.neighbours(n)[i];
                    if (m == kNoNavNode || !graph.walkable(m) || comp[static_cast<size_t>(m)] >= 0) continue;
                    comp[static_cast<size_t>(m)] = next;
                    stack.push_back(m);
                }
            }
            ++next;
        }
        std::map<int32_t, int32_t> regionOfComp, compOfRegion;
        for (NavNode n = 0; n < graph.nodeCount(); ++n) {
            const int32_t r = graph.region(n);
            const int32_t c = comp[static_cast<size_t>(n)];
            if ((r < 0) != (c < 0)) return ::testing::AssertionFailure() << "node " << n << " region " << r;
            if (c < 0) continue;
            auto [a, newA] = regionOfComp.try_emplace(c, r);
            auto [b, newB] = compOfRegion.try_emplace(r, c);
            if (a->second != r || b->second != c)
                return ::testing::AssertionFailure() << "node " << n << " has region " << r << " but is joined to region "
                                                     << a->second << "'s nodes (or apart from its own)";
        }
        return ::testing::AssertionSuccess();
    }

    NavGraph graph;
};

TEST_F(NavRegions, LabelsFollowEveryChangeOfTheFlags) {
    const Vec3 up(0, 1, 0), side(1, 0, 0), other(0, -0.3f, 1);
    // A ring closes a pocket round `up`; a gap in it opens the pocket again.
    const std::vector<NavNode> ring = band(up, 0.45f, 0.62f);
    const std::vector<NavNode> gap = cap(up * std::cos(0.53f) + side * std::sin(0.53f), 0.2f);
    struct Step {
        const char* name;
        std::vector<NavNode> nodes;
        bool walkable;
        bool floods;  // whether the change may cost a flood of the graph
    };
    const std::vector<Step> steps = {
        {"a blob closed: nothing cut", cap(other, 0.3f), false, false},
        {"the blob opened again", cap(other, 0.3f), true, false},
        {"a ring closed: the pocket inside is cut off", ring, false, true},
        {"a gap opened in the ring: the pocket joins again", gap, true, false},
        {"the gap closed again", gap, false, true},
        {"the ring opened", ring, true, false},
        {"a node alone opened in a closed blob", {}, true, false},
    };
    ASSERT_TRUE(labelsMatchFlood());
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        std::vector<NavNode> nodes = s.nodes;
        if (nodes.empty()) {
            // A walled-in single node: a blob closed, then its centre freed.
            nodes = cap(side, 0.35f);
            setAll(nodes, false);
            ASSERT_TRUE(labelsMatchFlood());
            nodes = {nodes.front()};
        }
        ASSERT_FALSE(nodes.empty());
        const uint64_t before = graph.relabels();
        setAll(nodes, s.walkable);
        EXPECT_TRUE(labelsMatchFlood());
        if (!s.floods) {
            EXPECT_EQ(graph.relabels(), before);
        }
    }
    // The pocket really was cut off while the ring was closed.
    setAll(ring, false);
    const NavNode inside = graph.nearestNode(up), outside = graph.nearestNode(-up);
    EXPECT_NE(graph.region(inside), graph.region(outside));
    setAll(ring, true);
    EXPECT_EQ(graph.region(inside), graph.region(outside));
}

}  // namespace
