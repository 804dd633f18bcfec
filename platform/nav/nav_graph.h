// NavGraph: the walkable nodes laid over the planets of one level. Each
// planet gets a geodesic grid (a subdivided icosahedron pushed out to the
// planet's sphere plus a walking height), so nodes sit evenly over the whole
// surface with no seams or poles; every node links to its five or six
// neighbours with the great-circle length of the step as its cost.
//
// Nodes of all planets live in one flat list; a node is its index there. A
// cube grid of buckets per planet answers "nearest node" without a scan.
// Walkable flags change with the obstacles; connected regions of walkable
// nodes are labelled, so a request into a walled-in pocket fails at once
// instead of flooding the planet. The labels follow the flags as they
// change: a freed node joins the regions round it, a closed node whose open
// neighbours still touch each other splits nothing; only a closed node that
// may cut a region in two has the whole graph labelled again (lazily, at
// the next question), since that takes a flood of every node.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace vk {

using NavNode = int32_t;
inline constexpr NavNode kNoNavNode = -1;

struct NavPlanetSettings {
    float spacing = 0.15f;  // longest wanted step between neighbours
    float height = 0.0f;    // nodes sit this far above the planet's sphere
};

struct NavPlanet {
    Vec3 centre{0.0f};
    float radius = 0.0f;   // of the planet's sphere
    float height = 0.0f;
    float spacing = 0.0f;  // the longest step actually built
    NavNode firstNode = 0;
    int32_t nodeCount = 0;
    int32_t frequency = 0;  // subdivisions of each icosahedron edge

    float nodeRadius() const { return radius + height; }
    // Bucket grid: dim³ cubes of `cell` side from `origin`, nodes listed per cube.
    Vec3 origin{0.0f};
    float cell = 0.0f;
    int32_t dim = 0;
    std::vector<int32_t> cellStart;  // dim³ + 1 offsets into cellNodes
    std::vector<NavNode> cellNodes;
};

class NavGraph {
public:
    static constexpr int kMaxNeighbours = 6;

    // Lays a grid over the sphere (centre, radius); returns the planet's index.
    int addPlanet(const Vec3& centre, float radius, const NavPlanetSettings& settings = {});
    void clear();

    int planetCount() const { return static_cast<int>(planets_.size()); }
    const NavPlanet& planet(int p) const { return planets_[static_cast<size_t>(p)]; }

    int32_t nodeCount() const { return static_cast<int32_t>(position_.size()); }
    bool valid(NavNode n) const { return n >= 0 && n < nodeCount(); }
    const Vec3& position(NavNode n) const { return position_[static_cast<size_t>(n)]; }
    // Unit direction from the planet's centre.
    const Vec3& direction(NavNode n) const { return direction_[static_cast<size_t>(n)]; }
    int planetOf(NavNode n) const { return planetOf_[static_cast<size_t>(n)]; }
    bool walkable(NavNode n) const { return walkable_[static_cast<size_t>(n)] != 0; }
    // True when the flag changed.
    bool setWalkable(NavNode n, bool walkable);
    // Neighbour slots of a node; unused ones hold kNoNavNode.
    const NavNode* neighbours(NavNode n) const { return links_[static_cast<size_t>(n)].node; }
    const float* stepCosts(NavNode n) const { return links_[static_cast<size_t>(n)].cost; }

    // Great-circle distance between two nodes of one planet, at node height.
    float arc(NavNode a, NavNode b) const;

    // The planet whose node sphere is nearest to `p` (-1 without planets).
    int nearestPlanet(const Vec3& p) const;
    // The node nearest to `p` on the nearest planet (or on `planet`).
    NavNode nearestNode(const Vec3& p, int planet = -1) const;
    // The nearest walkable node, looked for ring by ring through the graph
    // from the nearest node, at most `maxNodes` nodes away; kNoNavNode if none.
    NavNode nearestWalkableNode(const Vec3& p, int maxNodes = 4096);

    // Calls fn(node) for every node of `planet` whose bucket meets the box.
    template <class F>
    void forNodesInBox(int planet, const Vec3& lo, const Vec3& hi, F&& fn) const;

    // Whether a walk along the great circle from a to b (same planet) meets
    // only walkable nodes: each step goes to the neighbour that gets nearer
    // to b while keeping closest to the line. `steps` grows by the steps taken.
    bool lineWalkable(NavNode a, NavNode b, int& steps) const;

    // Connected region of a walkable node (-1 for one not walkable). Two
    // walkable nodes are connected exactly when their regions are equal.
    int32_t region(NavNode n);
    // Times the whole graph was labelled (a tool's and a test's view of how
    // often a changed flag cost a flood).
    uint64_t relabels() const { return relabels_; }
    // Bumped by every change of a walkable flag.
    uint64_t version() const { return version_; }

private:
    void buildBuckets(NavPlanet& p);
    void labelRegions();
    int32_t rootOf(int32_t label);
    void joinRegions(NavNode freed);
    bool mayCut(NavNode closed) const;
    void cellOf(const NavPlanet& p, const Vec3& at, int32_t& x, int32_t& y, int32_t& z) const;

    std::vector<NavPlanet> planets_;
    std::vector<Vec3> position_;
    std::vector<Vec3> direction_;
    std::vector<int32_t> planetOf_;
    std::vector<uint8_t> walkable_;
    // A node's neighbours and the costs of the steps to them side by side:
    // a search reads both for every node it closes, and on a planet of tens
    // of thousands of nodes two separate lists cost two cache misses.
    struct Links {
        NavNode node[kMaxNeighbours];
        float cost[kMaxNeighbours];
    };
    std::vector<Links> links_;
    std::vector<int32_t> region_;
    // Labels merged since the last flood point to the label they joined.
    std::vector<int32_t> regionParent_;
    bool regionsDirty_ = true;
    uint64_t relabels_ = 0;
    uint64_t version_ = 0;
    // Scratch for the ring search and the region labels, kept between calls.
    std::vector<NavNode> scratch_;
    std::vector<NavNode> scratchNext_;
    std::vector<uint32_t> seen_;
    uint32_t seenStamp_ = 0;
};

template <class F>
void NavGraph::forNodesInBox(int planet, const Vec3& lo, const Vec3& hi, F&& fn) const {
    if (planet < 0 || planet >= planetCount()) return;
    const NavPlanet& p = planets_[static_cast<size_t>(planet)];
    int32_t x0, y0, z0, x1, y1, z1;
    cellOf(p, lo, x0, y0, z0);
    cellOf(p, hi, x1, y1, z1);
    for (int32_t z = z0; z <= z1; ++z)
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x) {
                size_t c = (static_cast<size_t>(z) * p.dim + y) * p.dim + x;
                for (int32_t i = p.cellStart[c]; i < p.cellStart[c + 1]; ++i) fn(p.cellNodes[static_cast<size_t>(i)]);
            }
}

}  // namespace vk
