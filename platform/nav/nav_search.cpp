#include "platform/nav/nav_search.h"

#include <algorithm>
#include <cmath>

namespace vk {

namespace {

// How much a step costs more per unit it lies off the straight line: small
// enough that a detour round a wall is still the shortest way round.
constexpr float kLinePull = 0.02f;

}  // namespace

void NavSearch::begin(const NavGraph& graph, NavNode start, NavNode goal) {
    const size_t count = static_cast<size_t>(graph.nodeCount());
    if (g_.size() != count) {
        g_.assign(count, 0.0f);
        parent_.assign(count, kNoNavNode);
        opened_.assign(count, 0u);
        closed_.assign(count, 0u);
        stamp_ = 0;
    }
    if (++stamp_ == 0) {
        std::fill(opened_.begin(), opened_.end(), 0u);
        std::fill(closed_.begin(), closed_.end(), 0u);
        stamp_ = 1;
    }
    start_ = start;
    goal_ = goal;
    expansions_ = 0;
    radius_ = graph.planet(graph.planetOf(start)).nodeRadius();
    Vec3 normal = glm::cross(graph.direction(start), graph.direction(goal));
    float len = glm::length(normal);
    // Start and goal (nearly) the same or opposite: no one line to keep to.
    lineNormal_ = len > 1e-4f ? normal / len : Vec3(0.0f);
    lineScale_ = len > 1e-4f ? kLinePull * radius_ : 0.0f;
    open_.clear();
    g_[start] = 0.0f;
    parent_[start] = kNoNavNode;
    opened_[start] = stamp_;
    open_.push_back({heuristic(graph, start), 0.0f, start});
    state_ = State::Running;
}

float NavSearch::heuristic(const NavGraph& graph, NavNode n) const {
    float c = std::clamp(glm::dot(graph.direction(n), graph.direction(goal_)), -1.0f, 1.0f);
    return radius_ * std::acos(c);
}

NavSearch::State NavSearch::run(const NavGraph& graph, int budget, int& used) {
    used = 0;
    if (state_ != State::Running) return state_;
    while (used < budget) {
        if (open_.empty()) {
            state_ = State::Failed;
            return state_;
        }
        std::pop_heap(open_.begin(), open_.end(), later);
        Open top = open_.back();
        open_.pop_back();
        const NavNode n = top.node;
        if (closed_[n] == stamp_ || top.g > g_[n]) continue;  // a stale entry
        closed_[n] = stamp_;
        ++used;
        ++expansions_;
        if (n == goal_) {
            state_ = State::Found;
            return state_;
        }
        const NavNode* nb = graph.neighbours(n);
        const float* cost = graph.stepCosts(n);
        for (int s = 0; s < NavGraph::kMaxNeighbours && nb[s] != kNoNavNode; ++s) {
            const NavNode m = nb[s];
            if (!graph.walkable(m) || closed_[m] == stamp_) continue;
            float step = cost[s] * (1.0f + lineScale_ * std::abs(glm::dot(graph.direction(m), lineNormal_)));
            float g = top.g + step;
            if (opened_[m] == stamp_ && g >= g_[m]) continue;
            opened_[m] = stamp_;
            g_[m] = g;
            parent_[m] = n;
            open_.push_back({g + heuristic(graph, m), g, m});
            std::push_heap(open_.begin(), open_.end(), later);
        }
    }
    return state_;
}

void NavSearch::collect(std::vector<NavNode>& out) const {
    out.clear();
    if (state_ != State::Found) return;
    for (NavNode n = goal_; n != kNoNavNode; n = parent_[n]) out.push_back(n);
    std::reverse(out.begin(), out.end());
}

}  // namespace vk
