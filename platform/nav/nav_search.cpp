#include "platform/nav/nav_search.h"

#include <algorithm>
#include <cmath>

namespace vk {

namespace {

// How much a step costs more per unit it lies off the straight line: small
// enough that a detour round a wall is still the shortest way round.
constexpr float kLinePull = 0.02f;

// asin(x) for x in [0, 1] by its series cut after the x^11 term. Every term
// is positive, so the cut sum stays below asin and so does its slope: the
// angle 2·asin(chord / 2) it gives is a lower bound that changes no faster
// than the true angle, which keeps the heuristic consistent. Up to a right
// angle it is off by less than a thousandth.
float asinBelow(float x) {
    const float x2 = x * x;
    float s = 63.0f / 2816.0f;
    s = s * x2 + 35.0f / 1152.0f;
    s = s * x2 + 5.0f / 112.0f;
    s = s * x2 + 3.0f / 40.0f;
    s = s * x2 + 1.0f / 6.0f;
    s = s * x2 + 1.0f;
    return s * x;
}

}  // namespace

float NavSearch::angleBelow(const Vec3& a, const Vec3& b) {
    const Vec3 d = a - b;
    const float half = 0.5f * std::sqrt(glm::dot(d, d));
    return 2.0f * asinBelow(std::min(half, 1.0f));
}

void NavSearch::begin(const NavGraph& graph, NavNode start, NavNode goal) {
    const size_t count = static_cast<size_t>(graph.nodeCount());
    if (marks_.size() != count) {
        marks_.assign(count, Mark{});
        heapPos_.assign(count, kClosed);
        stamp_ = 0;
    }
    if (++stamp_ == 0) {
        for (Mark& m : marks_) m.stamp = 0;
        stamp_ = 1;
    }
    start_ = start;
    goal_ = goal;
    goalDir_ = graph.direction(goal);
    expansions_ = 0;
    heapMoves_ = 0;
    radius_ = graph.planet(graph.planetOf(start)).nodeRadius();
    Vec3 normal = glm::cross(graph.direction(start), goalDir_);
    float len = glm::length(normal);
    // Start and goal (nearly) the same or opposite: no one line to keep to.
    lineNormal_ = len > 1e-4f ? normal / len : Vec3(0.0f);
    lineScale_ = len > 1e-4f ? kLinePull * radius_ : 0.0f;
    open_.clear();
    touch(graph, start);
    Mark& s = marks_[static_cast<size_t>(start)];
    s.g = 0.0f;
    open_.push_back({s.h, 0.0f, start});
    heapPos_[static_cast<size_t>(start)] = 0;
    state_ = State::Running;
}

void NavSearch::touch(const NavGraph& graph, NavNode n) {
    Mark& m = marks_[static_cast<size_t>(n)];
    const Vec3& dir = graph.direction(n);
    m.stamp = stamp_;
    m.parent = kNoNavNode;
    heapPos_[static_cast<size_t>(n)] = kClosed;
    m.h = radius_ * angleBelow(dir, goalDir_);
    m.pull = 1.0f + lineScale_ * std::abs(glm::dot(dir, lineNormal_));
}

void NavSearch::siftUp(size_t at) {
    const Open e = open_[at];
    while (at > 0) {
        const size_t up = (at - 1) / 2;
        if (!before(e, open_[up])) break;
        place(at, open_[up]);
        at = up;
        ++heapMoves_;
    }
    place(at, e);
}

void NavSearch::siftDown(size_t at) {
    const Open e = open_[at];
    const size_t size = open_.size();
    for (;;) {
        size_t child = 2 * at + 1;
        if (child >= size) break;
        if (child + 1 < size && before(open_[child + 1], open_[child])) ++child;
        if (!before(open_[child], e)) break;
        place(at, open_[child]);
        at = child;
        ++heapMoves_;
    }
    place(at, e);
}

NavSearch::State NavSearch::run(const NavGraph& graph, int budget, int& used) {
    used = 0;
    if (state_ != State::Running) return state_;
    while (used < budget) {
        if (open_.empty()) {
            state_ = State::Failed;
            return state_;
        }
        const Open top = open_.front();
        heapPos_[static_cast<size_t>(top.node)] = kClosed;
        if (open_.size() > 1) {
            open_.front() = open_.back();
            open_.pop_back();
            siftDown(0);
        } else {
            open_.pop_back();
        }
        const NavNode n = top.node;
        ++used;
        ++expansions_;
        if (n == goal_) {
            state_ = State::Found;
            return state_;
        }
        const NavNode* nb = graph.neighbours(n);
        const float* cost = graph.stepCosts(n);
        // The neighbours' records are far apart on a big planet: asking for
        // them all before the first is needed lets the misses overlap.
        for (int s = 0; s < NavGraph::kMaxNeighbours && nb[s] != kNoNavNode; ++s)
            __builtin_prefetch(&marks_[static_cast<size_t>(nb[s])]);
        // Likewise the links of the node most likely to be closed next.
        if (!open_.empty()) __builtin_prefetch(graph.neighbours(open_.front().node));
        for (int s = 0; s < NavGraph::kMaxNeighbours && nb[s] != kNoNavNode; ++s) {
            const NavNode m = nb[s];
            if (!graph.walkable(m)) continue;
            Mark& mark = marks_[static_cast<size_t>(m)];
            const bool fresh = mark.stamp != stamp_;
            if (fresh) {
                touch(graph, m);
            } else if (heapPos_[static_cast<size_t>(m)] == kClosed) {
                continue;
            }
            const float g = top.g + cost[s] * mark.pull;
            if (!fresh && g >= mark.g) continue;
            mark.g = g;
            mark.parent = n;
            const Open e{g + mark.h, g, m};
            int32_t& pos = heapPos_[static_cast<size_t>(m)];
            if (fresh) {
                open_.push_back(e);
                pos = static_cast<int32_t>(open_.size() - 1);
            } else {
                open_[static_cast<size_t>(pos)] = e;
            }
            siftUp(static_cast<size_t>(pos));
        }
    }
    return state_;
}

void NavSearch::collect(std::vector<NavNode>& out) const {
    out.clear();
    if (state_ != State::Found) return;
    for (NavNode n = goal_; n != kNoNavNode; n = marks_[static_cast<size_t>(n)].parent) out.push_back(n);
    std::reverse(out.begin(), out.end());
}

}  // namespace vk
