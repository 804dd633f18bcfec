// One A* search over a NavGraph that can stop when its share of the frame is
// spent and go on in the next frame. Everything it keeps per node (cost so
// far, parent, heuristic, place in the open list) sits in one flat record
// per node, stamped with the search it belongs to instead of cleared, and
// the open list is a binary heap that knows where each node sits in it, so
// a better way to an open node moves it up rather than adding a stale copy.
// Once the arrays have grown to the graph's size a search allocates nothing.
//
// Cost of a step: its great-circle length, stretched a little by how far the
// step lies off the great circle from start to goal. Of the many equally
// short ways across a lattice this picks the one that hugs the straight
// line; the heuristic (a lower bound of the great-circle distance to the
// goal that never falls faster than one step's length) stays admissible and
// consistent because costs only grow.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/nav/nav_graph.h"

namespace vk {

class NavSearch {
public:
    enum class State { Idle, Running, Found, Failed };

    void begin(const NavGraph& graph, NavNode start, NavNode goal);
    // Closes at most `budget` nodes; `used` gets how many it closed.
    State run(const NavGraph& graph, int budget, int& used);
    void reset() { state_ = State::Idle; }
    State state() const { return state_; }
    int expansions() const { return expansions_; }
    // Heap work of the running or last search: entries moved up or down.
    long heapMoves() const { return heapMoves_; }
    // Start to goal, after Found.
    void collect(std::vector<NavNode>& out) const;

    // The heuristic's lower bound of the angle between two unit directions,
    // from their chord: never above the true angle, and never changing
    // faster than it, so that A* stays exact.
    static float angleBelow(const Vec3& a, const Vec3& b);

private:
    static constexpr int32_t kClosed = -1;

    struct Mark {
        float g = 0.0f;
        float h = 0.0f;
        float pull = 1.0f;      // how much this search stretches steps into the node
        NavNode parent = kNoNavNode;
        uint32_t stamp = 0;     // == stamp_: the rest, and heapPos_, belong to this search
    };
    struct Open {
        float f;
        float g;
        NavNode node;
    };
    // Lower f first; of equal f the one further along, which walks straight
    // down a line of ties instead of widening over it.
    static bool before(const Open& a, const Open& b) { return a.f < b.f || (a.f == b.f && a.g > b.g); }
    void touch(const NavGraph& graph, NavNode n);
    void siftUp(size_t at);
    void siftDown(size_t at);
    void place(size_t at, const Open& e) {
        open_[at] = e;
        heapPos_[static_cast<size_t>(e.node)] = static_cast<int32_t>(at);
    }

    State state_ = State::Idle;
    NavNode start_ = kNoNavNode;
    NavNode goal_ = kNoNavNode;
    Vec3 goalDir_{0.0f};
    Vec3 lineNormal_{0.0f};
    float lineScale_ = 0.0f;
    float radius_ = 1.0f;
    int expansions_ = 0;
    long heapMoves_ = 0;
    uint32_t stamp_ = 0;
    std::vector<Open> open_;
    std::vector<Mark> marks_;
    // Each node's place in open_, or kClosed once closed: apart from the
    // marks, as every move in the heap writes one and this list is small
    // enough to stay in the cache.
    std::vector<int32_t> heapPos_;
};

}  // namespace vk
