// Navigation: the path-finding service of one engine. It holds the level's
// NavGraph (one geodesic grid per planet), answers node queries, keeps the
// walkable flags in step with the obstacle colliders (through the physics
// world's queries) and finds paths with A*.
//
// Paths are never found inside the call that asks: a request joins a queue
// and the service works the queue once a frame (Tweens hook) within a budget
// of node expansions, going on with an unfinished search in the next frame.
// Many agents re-pathing in one frame therefore spread over frames instead
// of stalling one. Every request that is not cancelled gets its callback,
// with a path or with an error, from inside that frame pass.
//
// Agents that stand still re-ask for the same way over and over (a soldier
// wedged against a wall, one waiting for his target to come round a crate).
// The last answers are kept by start node, goal node and graph version: an
// answer on the same graph is the same answer, and it is handed out again
// without the search. It is still charged the expansions and straightening
// the search took, frame by frame, so that every other request is answered
// in the very frame it would have been.
//
// A service of its engine (Engine::service), like the physics world. Main
// thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/nav/nav_graph.h"
#include "platform/nav/nav_path.h"
#include "platform/nav/nav_search.h"
#include "platform/physics/layers.h"

namespace vk {

class Collider;
class Engine;
class Scene;

class Navigation {
public:
    using RequestId = uint64_t;
    using Callback = std::function<void(const NavPathPtr&)>;
    static constexpr RequestId kNoRequest = 0;
    static constexpr int kDefaultBudget = 1500;
    // Points along a straight leg of a path are at most this far apart.
    static constexpr float kLegStep = 0.75f;

    static Navigation& current();
    static Navigation& of(Scene& scene);
    static Navigation* find(const Scene& scene);

    explicit Navigation(Engine& engine);
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // The graph. Building or clearing it drops every queued request (their
    // callbacks get an error), since their nodes mean nothing any more.
    int addPlanet(const Vec3& centre, float radius, const NavPlanetSettings& settings = {});
    void clearGraph();
    NavGraph& graph() { return graph_; }
    const NavGraph& graph() const { return graph_; }
    bool hasGraph() const { return graph_.nodeCount() > 0; }

    // Node queries.
    int32_t nodeCount() const { return graph_.nodeCount(); }
    template <class F>
    void forEachNode(F&& fn) const {
        for (NavNode n = 0; n < graph_.nodeCount(); ++n) fn(n);
    }
    Vec3 nodePosition(NavNode n) const { return graph_.position(n); }
    bool isWalkable(NavNode n) const { return graph_.walkable(n); }
    void setWalkable(NavNode n, bool walkable) { graph_.setWalkable(n, walkable); }
    NavNode nearestNode(const Vec3& p) const { return graph_.nearestNode(p); }

    // Walkable flags from the physics world: a node is blocked while a
    // collider of `layerMask` overlaps a sphere of `clearance` at it.
    // updateArea re-tests the nodes within `radius` of `centre` (round a
    // moved or destroyed obstacle; give the old place too); scan tests them
    // all, looking only near the colliders that are there. Both return the
    // nodes they left blocked through `blocked` when given.
    int updateArea(const Vec3& centre, float radius, float clearance, uint32_t layerMask = layers::mask(layers::kObstacles),
                   std::vector<NavNode>* blocked = nullptr);
    int scan(float clearance, uint32_t layerMask = layers::mask(layers::kObstacles),
             std::vector<NavNode>* blocked = nullptr);
    // One node against the physics world; returns whether it is walkable now.
    // A node found blocked by a collider that stands on its own remembers
    // it, and while that collider has not changed (PhysicsWorld::
    // steadyStamp) the same test is known to find it again: the level
    // re-tests every blocked node each time something breaks, and nearly
    // all of them are still under the rock or wall that blocked them.
    bool retest(NavNode n, float clearance, uint32_t layerMask = layers::mask(layers::kObstacles));

    // Paths. The callback runs in a later frame pass (never inside request).
    RequestId request(const Vec3& start, const Vec3& end, Callback callback);
    // Drops a queued or running request; its callback is never called.
    void cancel(RequestId id);
    bool pending(RequestId id) const;
    size_t queued() const { return queue_.size() - head_; }

    // Node expansions allowed per frame (at least 1).
    void setBudget(int expansionsPerFrame);
    int budget() const { return budget_; }
    // The frame pass (the Tweens hook runs it); public for tools and benches.
    void tick();
    int expansionsLastTick() const { return lastExpansions_; }
    int completedLastTick() const { return lastCompleted_; }
    // Requests answered from the kept answers (a tool's and a test's view).
    uint64_t answersReused() const { return answersReused_; }

private:
    struct Request {
        RequestId id = kNoRequest;
        Vec3 start{0.0f};
        Vec3 end{0.0f};
        Callback callback;
    };

    // A found way as the search and the straightening left it.
    struct Answer {
        NavNode start = kNoNavNode;
        NavNode goal = kNoNavNode;
        uint64_t version = 0;
        int expansions = 0;
        int straightenSteps = 0;
        std::vector<NavNode> nodes;
        std::vector<Vec3> vectorPath;
        uint64_t used = 0;  // when it was last handed out or made
    };
    static constexpr size_t kKeptAnswers = 32;
    // Room each kept answer gets: more than a way half round a planet takes.
    static constexpr size_t kKeptNodes = 320;
    static constexpr size_t kKeptPoints = 96;

    bool prepare(Request& r, NavPath& path, NavNode& startNode, NavNode& goalNode);
    const Answer* keptAnswer(NavNode start, NavNode goal);
    void keepAnswer(const NavPath& path, int straightenSteps);
    NavPathPtr takePath();
    void finish(NavPathPtr path);
    void failAll(const char* why);
    void compact();
    // Straightens a found node chain into the fewest corners that see each
    // other, then lays points along each straight leg; returns the work done.
    int straighten(NavPath& path);

    Engine* engine_;
    int hook_ = 0;
    NavGraph graph_;
    NavSearch search_;
    NavNode runningStart_ = kNoNavNode;
    NavNode runningGoal_ = kNoNavNode;
    // The kept answer the running request replays, with the expansions of it
    // still to charge; null while a real search runs.
    const Answer* replay_ = nullptr;
    int replayLeft_ = 0;
    std::vector<Answer> answers_;
    uint64_t answerClock_ = 0;
    uint64_t answersReused_ = 0;
    std::vector<Request> queue_;
    size_t head_ = 0;
    bool running_ = false;      // queue_[head_] is being searched
    uint64_t runningVersion_ = 0;
    NavPathPtr runningPath_;
    RequestId nextId_ = 1;
    int budget_ = kDefaultBudget;
    int lastExpansions_ = 0;
    int lastCompleted_ = 0;
    std::vector<NavPathPtr> pool_;
    std::vector<NavNode> corners_;

    // What blocked a node at its last test, by node (grown on first use,
    // dropped with the graph).
    struct Blocker {
        Ref<Collider> collider;
        uint64_t stamp = 0;
        float clearance = 0.0f;
        uint32_t layerMask = 0;
    };
    std::vector<Blocker> blockers_;
};

}  // namespace vk
