/*
 * Serves path requests one at a time from the front of a queue, and marks graph nodes blocked or
 * free by asking the physics world. Each tick checks the request at head_, searches for it or
 * replays a kept answer, straightens the chain into points and passes the result on through
 * finish. running_, replay_, runningPath_ and search_ describe the request at head_ and outlive a
 * tick, so an unfinished one resumes where it stopped. The graph's version decides what still
 * holds: when it changes, tick starts the running request over and older kept answers no longer
 * match.
 */
#include "platform/nav/navigation.h"

#include <algorithm>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace vk {

namespace {

// Released paths kept for reuse; more in use at once are made and dropped.
constexpr size_t kPoolSize = 256;

}  // namespace

Navigation& Navigation::current() { return Engine::instance().service<Navigation>(); }

Navigation& Navigation::of(Scene& scene) { return scene.engine().service<Navigation>(); }

Navigation* Navigation::find(const Scene& scene) { return scene.engine().findService<Navigation>(); }

Navigation::Navigation(Engine& engine) : engine_(&engine) {
    // The hook captures this, so the destructor has to take it out again before the object goes.
    hook_ = engine.addHook(FrameHook::Tweens, [this] { tick(); });
}

Navigation::~Navigation() { engine_->removeHook(hook_); }

int Navigation::addPlanet(const Vec3& centre, float radius, const NavPlanetSettings& settings) {
    // Fails the waiting requests before the graph changes, as a half-done search holds node
    // numbers of the old one. The blocker list is indexed by node number too; once emptied, the
    // next retest sizes it anew.
    failAll("Navigation: the graph was rebuilt while the path was being looked for");
    blockers_.clear();
    return graph_.addPlanet(centre, radius, settings);
}

void Navigation::clearGraph() {
    failAll("Navigation: the graph was cleared while the path was being looked for");
    blockers_.clear();
    graph_.clear();
}

bool Navigation::retest(NavNode n, float clearance, uint32_t layerMask) {
    PhysicsWorld& world = engine_->service<PhysicsWorld>();
    if (blockers_.size() != static_cast<size_t>(graph_.nodeCount())) {
        blockers_.clear();
        blockers_.resize(static_cast<size_t>(graph_.nodeCount()));
    }
    Blocker& known = blockers_[static_cast<size_t>(n)];
    // The shortcut needs the same clearance and mask, as another sphere or other layers could give
    // another answer, and a stamp other than 0, which marks nothing to rely on. It covers blocked
    // nodes alone: a free node is queried each time, since something may have moved onto it.
    if (known.stamp != 0 && known.clearance == clearance && known.layerMask == layerMask)
        if (Collider* c = known.collider.get(); c && world.steadyStamp(*c) == known.stamp) {
            // Written even though the last test found the node blocked: scan or setWalkable may
            // have set the flag to true since.
            graph_.setWalkable(n, false);
            return false;
        }
    QueryFilter filter;
    filter.layerMask = layerMask;
    Collider* blocker = world.firstOverlap(graph_.position(n), clearance, filter);
    if (blocker)
        known = {Ref<Collider>(blocker), world.steadyStamp(*blocker), clearance, layerMask};
    else
        known = {};
    graph_.setWalkable(n, blocker == nullptr);
    return blocker == nullptr;
}

int Navigation::updateArea(const Vec3& centre, float radius, float clearance, uint32_t layerMask,
                           std::vector<NavNode>* blocked) {
    int count = 0;
    const float r2 = radius * radius;
    for (int p = 0; p < graph_.planetCount(); ++p)
        graph_.forNodesInBox(p, centre - Vec3(radius), centre + Vec3(radius), [&](NavNode n) {
            Vec3 d = graph_.position(n) - centre;
            // The box also takes in nodes near its corners. With a radius of 2, an offset of (1.5,
            // 1.5, 0) lies in the box, but its square 4.5 is more than 4, so that node keeps its
            // flag.
            if (glm::dot(d, d) > r2) return;
            if (!retest(n, clearance, layerMask)) {
                ++count;
                if (blocked) blocked->push_back(n);
            }
        });
    return count;
}

int Navigation::scan(float clearance, uint32_t layerMask, std::vector<NavNode>* blocked) {
    // Nodes that no collider comes near are not tested below, so this is where they become
    // walkable.
    for (NavNode n = 0; n < graph_.nodeCount(); ++n) graph_.setWalkable(n, true);
    PhysicsWorld& world = engine_->service<PhysicsWorld>();
    QueryFilter filter;
    filter.layerMask = layerMask;
    int count = 0;
    for (int p = 0; p < graph_.planetCount(); ++p) {
        const NavPlanet& planet = graph_.planet(p);
        // Only a collider that reaches the shell of the nodes can block one;
        // its box, grown by the clearance, holds every node it may block.
        for (Collider* c : world.overlapSphere(planet.centre, planet.nodeRadius() + clearance, filter)) {
            Bounds b = c->bounds();
            graph_.forNodesInBox(p, b.min() - Vec3(clearance), b.max() + Vec3(clearance), [&](NavNode n) {
                // The boxes of two colliders can overlap. A node already found blocked is skipped,
                // so it is counted and listed once.
                if (!graph_.walkable(n)) return;
                if (!retest(n, clearance, layerMask)) {
                    ++count;
                    if (blocked) blocked->push_back(n);
                }
            });
        }
    }
    return count;
}

Navigation::RequestId Navigation::request(const Vec3& start, const Vec3& end, Callback callback) {
    // Done before the push, so that a used front can make room before the queue has to grow.
    compact();
    Request r;
    r.id = nextId_++;
    r.start = start;
    r.end = end;
    r.callback = std::move(callback);
    queue_.push_back(std::move(r));
    return queue_.back().id;
}

void Navigation::cancel(RequestId id) {
    if (id == kNoRequest) return;
    for (size_t i = head_; i < queue_.size(); ++i) {
        if (queue_[i].id != id) continue;
        // Stops the search but leaves runningPath_ in place: tick resets it and uses it for the
        // next request it starts.
        if (i == head_ && running_) {
            running_ = false;
            replay_ = nullptr;
            search_.reset();
        }
        // The entry stays in the queue with its id cleared, so head_ and the order of the others
        // hold; tick and failAll step over it.
        queue_[i].id = kNoRequest;
        queue_[i].callback = nullptr;
        return;
    }
}

// Already false inside the request's own callback, as finish clears the id first.
bool Navigation::pending(RequestId id) const {
    if (id == kNoRequest) return false;
    for (size_t i = head_; i < queue_.size(); ++i)
        if (queue_[i].id == id) return true;
    return false;
}

// With a budget of 0 the loop in tick would not be entered and no request would move on.
void Navigation::setBudget(int expansionsPerFrame) { budget_ = std::max(1, expansionsPerFrame); }

void Navigation::compact() {
    // Requests are taken from the front; the used front is dropped when the
    // queue runs empty or the front grows long, so the queue's storage is
    // reused rather than regrown. A running request keeps its place: it is
    // always the one at head_.
    if (head_ == 0 || (head_ < 64 && head_ < queue_.size())) return;
    // With head_ at 10 of 12 entries nothing moves; at 10 of 10 the queue is emptied; at 64 of 200
    // the remaining 136 move to the front.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
}

// A use count of 1 means the pool alone holds the path. The returned copy raises the count, so the
// path is not handed out twice. reset leaves the start and end points as they were, so the callers
// set them.
NavPathPtr Navigation::takePath() {
    for (NavPathPtr& p : pool_)
        if (p.use_count() == 1) {
            p->reset();
            return p;
        }
    auto p = std::make_shared<NavPath>();
    if (pool_.size() < kPoolSize) pool_.push_back(p);
    return p;
}

bool Navigation::prepare(Request& r, NavPath& path, NavNode& startNode, NavNode& goalNode) {
    path.startPoint = r.start;
    path.endPoint = r.end;
    auto fail = [&](const char* why) {
        path.error = true;
        path.errorLog = why;
        return false;
    };
    if (!hasGraph()) return fail("Navigation: there is no graph to find a path on");
    if (graph_.nearestPlanet(r.start) != graph_.nearestPlanet(r.end))
        return fail("Navigation: no path, the start and the end are on different planets");
    // A point on a blocked node is moved to a walkable one, so the path's first point can differ
    // from startPoint.
    startNode = graph_.nearestWalkableNode(r.start);
    if (startNode == kNoNavNode) return fail("Navigation: no walkable node near the start");
    goalNode = graph_.nearestWalkableNode(r.end);
    if (goalNode == kNoNavNode) return fail("Navigation: no walkable node near the end");
    // Without this test, a search for a goal out of reach would close all the nodes it can get to
    // before it failed.
    if (graph_.region(startNode) != graph_.region(goalNode))
        return fail("Navigation: no path, the end cannot be reached from the start");
    return true;
}

void Navigation::finish(NavPathPtr path) {
    // Moved out of the queue first: a callback that calls request can compact or regrow queue_,
    // which would destroy the function while it runs.
    Callback callback = std::move(queue_[head_].callback);
    queue_[head_].id = kNoRequest;
    ++head_;
    running_ = false;
    ++lastCompleted_;
    // Last: the callback may ask for the next path at once.
    if (callback) callback(path);
}

void Navigation::failAll(const char* why) {
    running_ = false;
    // replay_ points into answers_, so it has to go when they are cleared.
    replay_ = nullptr;
    answers_.clear();
    search_.reset();
    while (head_ < queue_.size()) {
        if (queue_[head_].id == kNoRequest) {
            ++head_;
            continue;
        }
        NavPathPtr path = takePath();
        path->startPoint = queue_[head_].start;
        path->endPoint = queue_[head_].end;
        path->error = true;
        path->errorLog = why;
        // The callback runs here and now, so these errors arrive inside addPlanet or clearGraph,
        // while the old graph still stands.
        finish(std::move(path));
    }
    runningPath_.reset();
}

int Navigation::straighten(NavPath& path) {
    const std::vector<NavNode>& nodes = path.nodes;
    int steps = 0;
    corners_.clear();
    if (nodes.empty()) return 0;
    corners_.push_back(nodes.front());
    // From each corner, the farthest node of the chain it sees: doubling the
    // reach while it sees, then halving back between the last seen and the
    // first unseen.
    size_t anchor = 0;
    const size_t last = nodes.size() - 1;
    while (anchor < last) {
        // The next node is a neighbour and counts as seen untested, so each round moves on. Say
        // anchor is 0, last is 10 and nodes up to 6 are visible: 2 and 4 are seen, 8 is not, then
        // halving tries 6 (seen) and 7 (unseen), and 6 becomes the corner.
        size_t seen = anchor + 1, reach = 2;
        size_t unseen = last + 1;
        while (anchor + reach <= last) {
            if (!graph_.lineWalkable(nodes[anchor], nodes[anchor + reach], steps)) {
                unseen = anchor + reach;
                break;
            }
            seen = anchor + reach;
            reach *= 2;
        }
        // The doubling ran past the end without meeting an unseen node. From 0 with last at 10 it
        // saw 8 and would try 16, so the end itself is tried before any halving.
        if (unseen == last + 1 && seen != last) {
            if (graph_.lineWalkable(nodes[anchor], nodes[last], steps))
                seen = last;
            else
                unseen = last;
        }
        while (unseen - seen > 1) {
            size_t mid = (seen + unseen) / 2;
            if (graph_.lineWalkable(nodes[anchor], nodes[mid], steps))
                seen = mid;
            else
                unseen = mid;
        }
        corners_.push_back(nodes[seen]);
        anchor = seen;
    }
    const NavPlanet& planet = graph_.planet(graph_.planetOf(nodes.front()));
    path.vectorPath.push_back(graph_.position(corners_.front()));
    for (size_t i = 1; i < corners_.size(); ++i) {
        const Vec3& a = graph_.direction(corners_[i - 1]);
        const Vec3& b = graph_.direction(corners_[i]);
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives no
        // number.
        float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
        // A leg 2.0 long gives 2.0 / 0.75 = 2.67, so 3 pieces of about 0.67 each.
        int pieces = std::max(1, static_cast<int>(std::ceil(angle * planet.nodeRadius() / kLegStep)));
        float s = std::sin(angle);
        // Starts at 1 because the corner that opens the leg is already in the path as the end of
        // the one before.
        for (int k = 1; k <= pieces; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(pieces);
            // Turns evenly from a to b along the great circle; for a tiny sine the division would
            // blow up, so a plain mix stands in.
            Vec3 d = s > 1e-5f ? (a * std::sin((1.0f - t) * angle) + b * std::sin(t * angle)) / s : glm::mix(a, b, t);
            path.vectorPath.push_back(planet.centre + glm::normalize(d) * planet.nodeRadius());
        }
    }
    return steps;
}

const Navigation::Answer* Navigation::keptAnswer(NavNode start, NavNode goal) {
    for (Answer& a : answers_)
        if (a.start == start && a.goal == goal && a.version == graph_.version()) {
            a.used = ++answerClock_;
            return &a;
        }
    return nullptr;
}

void Navigation::keepAnswer(const NavPath& path, int straightenSteps) {
    // Steady re-pathing allocates nothing: each kept answer gets room for a
    // long way once, and a later one takes the place of an old one that has
    // room for it (or is not kept).
    auto fits = [&](const Answer& a) {
        return a.nodes.capacity() >= path.nodes.size() && a.vectorPath.capacity() >= path.vectorPath.size();
    };
    Answer* slot = nullptr;
    if (answers_.size() < kKeptAnswers) {
        // Reserving all the slots at once keeps the answers at their addresses, so the pointer in
        // replay_ stays good as more are added.
        answers_.reserve(kKeptAnswers);
        slot = &answers_.emplace_back();
        slot->nodes.reserve(std::max(path.nodes.size(), kKeptNodes));
        slot->vectorPath.reserve(std::max(path.vectorPath.size(), kKeptPoints));
    } else {
        // One of a graph that has changed, else the one handed out longest ago.
        for (Answer& a : answers_) {
            // A slot too small for this way is passed over even if its graph version is old, as
            // filling it would allocate.
            if (!fits(a)) continue;
            if (a.version != graph_.version()) {
                slot = &a;
                break;
            }
            if (!slot || a.used < slot->used) slot = &a;
        }
        if (!slot) return;
    }
    slot->start = runningStart_;
    slot->goal = runningGoal_;
    slot->version = graph_.version();
    slot->expansions = path.expansions;
    slot->straightenSteps = straightenSteps;
    slot->nodes.assign(path.nodes.begin(), path.nodes.end());
    slot->vectorPath.assign(path.vectorPath.begin(), path.vectorPath.end());
    slot->used = ++answerClock_;
}

void Navigation::tick() {
    lastExpansions_ = 0;
    lastCompleted_ = 0;
    int left = budget_;
    while (left > 0 && head_ < queue_.size()) {
        // Stepping over a cancelled entry costs no budget.
        if (queue_[head_].id == kNoRequest) {
            ++head_;
            continue;
        }
        if (!running_ || runningVersion_ != graph_.version()) {
            // A new request, or one whose search began before walkable flags
            // changed: (re)start it on the graph as it is now.
            if (!runningPath_) runningPath_ = takePath();
            runningPath_->reset();
            // Preparing costs one unit even when it is refused, so a long row of hopeless requests
            // still ends with the frame's budget.
            --left;
            NavNode s = kNoNavNode, g = kNoNavNode;
            if (!prepare(queue_[head_], *runningPath_, s, g)) {
                log::debug("{}", runningPath_->errorLog);
                finish(std::move(runningPath_));
                continue;
            }
            runningStart_ = s;
            runningGoal_ = g;
            replay_ = keptAnswer(s, g);
            if (replay_) {
                replayLeft_ = replay_->expansions;
                ++answersReused_;
            } else {
                search_.begin(graph_, s, g);
            }
            running_ = true;
            runningVersion_ = graph_.version();
        }
        // A request that waited for its straightening comes through here again: either branch then
        // uses 0 and reports Found.
        int used = 0;
        NavSearch::State state = NavSearch::State::Found;
        if (replay_) {
            // Closes what the search closed, in the same frames.
            used = std::min(left, replayLeft_);
            // With 2000 kept expansions and a budget of 1500, the first frame charges 1499 after
            // the unit for preparing, and the next one the remaining 501.
            replayLeft_ -= used;
            if (replayLeft_ > 0) state = NavSearch::State::Running;
        } else {
            state = search_.run(graph_, left, used);
        }
        left -= used;
        lastExpansions_ += used;
        if (state == NavSearch::State::Running) break;
        NavPath& path = *runningPath_;
        path.expansions = replay_ ? replay_->expansions : search_.expansions();
        if (state == NavSearch::State::Found) {
            if (replay_)
                path.nodes = replay_->nodes;
            else
                search_.collect(path.nodes);
            // Straightening costs about a step of line walk per node, four of
            // which cost what one expansion does; too little left of this
            // frame and it waits for the next (the search stays found).
            const int estimate = static_cast<int>(path.nodes.size()) / 2 + 8;
            // An untouched budget goes ahead whatever the estimate: 100 nodes give 58, and with a
            // budget of 20 the request would otherwise wait forever.
            if (left < estimate && left < budget_) break;
            int steps = 0;
            if (replay_) {
                steps = replay_->straightenSteps;
                path.vectorPath = replay_->vectorPath;
            } else {
                steps = straighten(path);
                keepAnswer(path, steps);
            }
            // Capped at what is left so that left cannot turn negative; 90 steps cost 22.
            int work = std::min(left, steps / 4);
            left -= work;
            lastExpansions_ += work;
        } else {
            path.error = true;
            path.errorLog = "Navigation: no path found between the start and the end";
        }
        // Search and replay are let go before finish, because the callback may clear the graph and
        // the kept answers with it.
        search_.reset();
        replay_ = nullptr;
        finish(std::move(runningPath_));
    }
    compact();
}

}  // namespace vk
