// One A* search over a NavGraph that can stop when its share of the frame is
// spent and go on in the next frame. Its open list and per-node marks are
// kept between searches (marks are stamped, never cleared), so a search
// allocates nothing once the lists have grown to their working size.
//
// Cost of a step: its great-circle length, stretched a little by how far the
// step lies off the great circle from start to goal. Of the many equally
// short ways across a lattice this picks the one that hugs the straight
// line; the heuristic (great-circle distance to the goal) stays admissible
// and consistent because costs only grow.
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
    // Start to goal, after Found.
    void collect(std::vector<NavNode>& out) const;

private:
    struct Open {
        float f;
        float g;
        NavNode node;
    };
    static bool later(const Open& a, const Open& b) { return a.f > b.f || (a.f == b.f && a.g < b.g); }
    float heuristic(const NavGraph& graph, NavNode n) const;

    State state_ = State::Idle;
    NavNode start_ = kNoNavNode;
    NavNode goal_ = kNoNavNode;
    Vec3 lineNormal_{0.0f};
    float lineScale_ = 0.0f;
    float radius_ = 1.0f;
    int expansions_ = 0;
    uint32_t stamp_ = 0;
    std::vector<Open> open_;
    std::vector<float> g_;
    std::vector<NavNode> parent_;
    std::vector<uint32_t> opened_;  // == stamp_: g_ and parent_ hold this search's values
    std::vector<uint32_t> closed_;  // == stamp_: closed in this search
};

}  // namespace vk
