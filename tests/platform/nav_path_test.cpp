// Paths over the planet: straight across open ground, round a wall, and an
// error (never silence) when the end cannot be reached.
#include <algorithm>
#include <string>

#include "platform/nav_fixture.h"
#include "platform/physics/rigidbody.h"

using namespace nav_test;

namespace {

struct Trip {
    const char* name;
    Vec3 from;
    Vec3 to;
};

// Off the great circle through both ends, measured along the surface.
float offLine(const Vec3& p, const Vec3& a, const Vec3& b) {
    Vec3 n = glm::normalize(glm::cross(glm::normalize(a), glm::normalize(b)));
    return std::abs(glm::dot(glm::normalize(p), n)) * (kRadius + kHeight);
}

}  // namespace

TEST_F(NavPlanetTest, StraightPathOnAnEmptyPlanet) {
    const Trip trips[] = {
        {"short hop", Vec3(0, 1, 0), Vec3(0.1f, 1, 0.1f)},
        {"quarter round", Vec3(0, 1, 0), Vec3(1, 0, 0)},
        {"over a corner of the grid", Vec3(-1, 1.618f, 0.1f), Vec3(1, 1.618f, -0.1f)},
        {"most of the way round", Vec3(0, 1, 0), Vec3(0.3f, -1, 0.2f)},
    };
    for (const Trip& t : trips) {
        SCOPED_TRACE(t.name);
        Heard h = path(at(t.from), at(t.to));
        ASSERT_EQ(h.calls, 1);
        ASSERT_FALSE(h.path->error) << h.path->errorLog;
        const auto& pts = h.path->vectorPath;
        ASSERT_FALSE(pts.empty());
        EXPECT_LT(glm::distance(pts.front(), at(t.from)), 0.15f);
        EXPECT_LT(glm::distance(pts.back(), at(t.to)), 0.15f);
        float straight = arc(t.from, t.to);
        EXPECT_LE(length(pts), straight * 1.06f + 0.2f);
        for (const Vec3& p : pts) EXPECT_LT(offLine(p, t.from, t.to), 0.2f);
        for (size_t i = 1; i < pts.size(); ++i) EXPECT_LE(glm::distance(pts[i - 1], pts[i]), Navigation::kLegStep + 1e-3f);
        // The chain underneath is one of neighbours.
        const NavGraph& g = nav.graph();
        for (size_t i = 1; i < h.path->nodes.size(); ++i) {
            const NavNode* nb = g.neighbours(h.path->nodes[i - 1]);
            EXPECT_TRUE(std::find(nb, nb + NavGraph::kMaxNeighbours, h.path->nodes[i]) != nb + NavGraph::kMaxNeighbours);
        }
    }
}

TEST_F(NavPlanetTest, DetourRoundAWall) {
    struct Case {
        const char* name;
        float length;   // of the wall, across the straight line
        float offset;   // of the wall's middle from the line, along the wall
    };
    const Case cases[] = {
        {"short wall in the middle", 1.5f, 0.0f},
        {"long wall", 4.0f, 0.0f},
        {"wall off to one side", 3.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start on top, end a quarter of the way down towards +z; the wall
        // stands half way, across the line (along x).
        Vec3 from(0, 1, 0), to(0, 1, 1);
        Vec3 mid = glm::normalize(glm::normalize(from) + glm::normalize(to));
        Vec3 wallDir = mid * (kRadius + kHeight) + Vec3(c.offset, 0, 0);
        GameObject& w = wall(wallDir, Vec3(1, 0, 0), c.length);
        nav.scan(kClearance);
        Heard h = path(at(from), at(to));
        ASSERT_EQ(h.calls, 1);
        ASSERT_FALSE(h.path->error) << h.path->errorLog;
        const auto& pts = h.path->vectorPath;
        // Legs pass the wall's ends with the clearance, give or take a step of the grid.
        for (const Vec3& p : pts) EXPECT_FALSE(blockedAt(p, kClearance - 0.1f)) << p.x << "," << p.y << "," << p.z;
        for (size_t i = 1; i < pts.size(); ++i)
            EXPECT_FALSE(blockedAt(glm::normalize(pts[i - 1] + pts[i]) * (kRadius + kHeight), kClearance - 0.1f));
        EXPECT_LT(glm::distance(pts.back(), at(to)), 0.15f);
        float straight = arc(from, to);
        EXPECT_GT(length(pts), straight + 0.05f);
        // Round the nearer end of the wall, not a long way off.
        float around = c.length * 0.5f - std::abs(c.offset) + 1.0f;
        EXPECT_LT(length(pts), straight + 2.0f * around);
        engine.scene().destroy(w);
        engine.frame(1.0 / 60.0);
    }
}

TEST_F(NavPlanetTest, NoPathStillCallsBackWithAnError) {
    struct Case {
        const char* name;
        bool enclose;       // a ring of walls round the end
        bool otherPlanet;   // the end on a second planet
        bool noGraph;
        const char* says;
    };
    const Case cases[] = {
        {"end walled in", true, false, false, "cannot be reached"},
        {"end on another planet", false, true, false, "different planets"},
        {"no graph", false, false, true, "no graph"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        Navigation& n = Navigation::current();
        PhysicsWorld::current();
        NavPlanetSettings s;
        s.height = kHeight;
        if (!c.noGraph) n.addPlanet(Vec3(0.0f), kRadius, s);
        if (c.otherPlanet) n.addPlanet(Vec3(0, 0, 30), kRadius, s);
        Vec3 end = at(Vec3(0, 0.5f, 1));
        if (c.enclose) {
            // A square of four walls 1.6 wide round the end.
            Vec3 up = glm::normalize(end);
            Vec3 x = glm::normalize(glm::cross(up, Vec3(1, 0, 0)));
            Vec3 z = glm::cross(x, up);
            for (int side = 0; side < 4; ++side) {
                Vec3 out = (side % 2 == 0 ? x : z) * (side < 2 ? 0.8f : -0.8f);
                Vec3 along = side % 2 == 0 ? z : x;
                Vec3 dir = glm::normalize(up * (kRadius + kHeight) + out);
                Vec3 w = glm::normalize(along - dir * glm::dot(along, dir));
                GameObject& g = e.scene().createObject("Wall");
                g.setLayer(layers::kObstacles);
                g.transform().setPosition(dir * (kRadius + 0.5f));
                g.transform().setRotation(math::lookRotation(glm::cross(w, dir), dir));
                g.addComponent<BoxCollider>()->setSize(Vec3(1.9f, 1.0f, 0.3f));
            }
            n.scan(kClearance);
            ASSERT_TRUE(n.isWalkable(n.nearestNode(end)));
        }
        if (c.otherPlanet) end = Vec3(0, 0, 30) + Vec3(0, 1, 0) * (kRadius + kHeight);
        int calls = 0;
        NavPathPtr got;
        n.request(at(Vec3(0, 1, -1)), end, [&](const NavPathPtr& p) {
            ++calls;
            got = p;
        });
        EXPECT_EQ(calls, 0);  // never from inside the request
        e.frame(1.0 / 60.0);
        ASSERT_EQ(calls, 1);
        EXPECT_TRUE(got->error);
        EXPECT_NE(got->errorLog.find(c.says), std::string::npos) << got->errorLog;
        EXPECT_TRUE(got->vectorPath.empty());
        e.frame(1.0 / 60.0);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(NavPlanetTest, NodeFreedWhenItsObstacleGoes) {
    enum class Change { Destroyed, Disabled, Moved };
    struct Case {
        const char* name;
        Change change;
    };
    const Case cases[] = {
        {"destroyed", Change::Destroyed},
        {"collider disabled", Change::Disabled},
        {"moved away", Change::Moved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec3 place(0, 1, 0.3f);
        GameObject& w = wall(place, Vec3(1, 0, 0), 1.0f, 0.6f);
        std::vector<NavNode> blocked;
        nav.scan(kClearance, layers::mask(layers::kObstacles), &blocked);
        ASSERT_FALSE(blocked.empty());
        NavNode under = nav.nearestNode(at(place));
        ASSERT_FALSE(nav.isWalkable(under));
        Vec3 oldCentre = w.transform().position();
        Vec3 newPlace(1, 0, 0);
        if (c.change == Change::Destroyed) engine.scene().destroy(w);
        if (c.change == Change::Disabled) w.getComponent<BoxCollider>()->setEnabled(false);
        if (c.change == Change::Moved) w.transform().setPosition(glm::normalize(newPlace) * (kRadius + 0.5f));
        engine.frame(1.0 / 60.0);
        engine.frame(1.0 / 60.0);  // a physics step sees the move
        // Round the old place and the new one.
        nav.updateArea(oldCentre, 1.5f, kClearance);
        nav.updateArea(glm::normalize(newPlace) * (kRadius + 0.5f), 1.5f, kClearance);
        EXPECT_TRUE(nav.isWalkable(under));
        for (NavNode n : blocked) EXPECT_TRUE(nav.isWalkable(n)) << n;
        bool newBlocked = !nav.isWalkable(nav.nearestNode(at(newPlace)));
        EXPECT_EQ(newBlocked, c.change == Change::Moved);
        // A path now goes straight through where the obstacle stood.
        Heard h = path(at(Vec3(0, 1, -0.3f)), at(Vec3(0, 1, 0.8f)));
        ASSERT_EQ(h.calls, 1);
        ASSERT_FALSE(h.path->error);
        bool through = false;
        for (NavNode n : h.path->nodes) through |= glm::distance(nav.nodePosition(n), at(place)) < 0.2f;
        EXPECT_TRUE(through);
        EXPECT_LE(length(h.path->vectorPath), arc(Vec3(0, 1, -0.3f), Vec3(0, 1, 0.8f)) * 1.06f + 0.2f);
        if (c.change != Change::Destroyed) engine.scene().destroy(w);
        engine.frame(1.0 / 60.0);
        nav.scan(kClearance);
    }
}

// A node remembers the collider that blocked it; re-testing it after the
// collider changed in any way a query sees (or did not change at all) gives
// what a fresh overlap test gives, node by node, for every node the scan
// left blocked.
TEST_F(NavPlanetTest, RetestAgreesWithAFreshTestAfterTheBlockerChanges) {
    enum class Change { None, Destroyed, Disabled, MovedAway, Nudged, Shrunk, OtherLayer, Replaced, Carried };
    struct Case {
        const char* name;
        Change change;
        bool someFreed;  // the change frees some of the nodes it blocked
    };
    const Case cases[] = {
        {"unchanged", Change::None, false},
        {"destroyed", Change::Destroyed, true},
        {"collider disabled", Change::Disabled, true},
        {"moved away", Change::MovedAway, true},
        {"nudged along", Change::Nudged, true},
        {"shrunk", Change::Shrunk, true},
        {"moved to another layer", Change::OtherLayer, true},
        {"replaced by one just like it", Change::Replaced, false},
        {"carried by a body that stays put", Change::Carried, false},
    };
    const Vec3 place(0, 1, 0.3f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* w = &wall(place, Vec3(1, 0, 0), 1.0f, 0.6f);
        engine.frame(1.0 / 60.0);
        std::vector<NavNode> blocked;
        nav.scan(kClearance, layers::mask(layers::kObstacles), &blocked);
        ASSERT_FALSE(blocked.empty());
        switch (c.change) {
            case Change::None: break;
            case Change::Destroyed: engine.scene().destroy(*w); break;
            case Change::Disabled: w->getComponent<BoxCollider>()->setEnabled(false); break;
            case Change::MovedAway: w->transform().setPosition(at(Vec3(1, 0, 0))); break;
            case Change::Nudged:
                w->transform().setPosition(w->transform().position() + Vec3(0.4f, 0, 0));
                break;
            case Change::Shrunk: w->getComponent<BoxCollider>()->setSize(Vec3(0.3f, 1.0f, 0.2f)); break;
            case Change::OtherLayer: w->setLayer(layers::kDefault); break;
            case Change::Replaced:
                engine.scene().destroy(*w);
                engine.frame(1.0 / 60.0);
                w = &wall(place, Vec3(1, 0, 0), 1.0f, 0.6f);
                break;
            case Change::Carried: {
                auto* rb = w->addComponent<Rigidbody>();
                rb->setIsKinematic(true);
                rb->useGravity = false;
                break;
            }
        }
        engine.frame(1.0 / 60.0);
        engine.frame(1.0 / 60.0);  // a physics step sees moves and layers
        int freed = 0;
        for (NavNode n : blocked) {
            bool fresh = !blockedAt(nav.nodePosition(n));
            EXPECT_EQ(nav.retest(n, kClearance), fresh) << n;
            EXPECT_EQ(nav.isWalkable(n), fresh) << n;
            freed += fresh ? 1 : 0;
        }
        EXPECT_EQ(freed > 0, c.someFreed) << freed << " of " << blocked.size();
        // Twice in a row: the second answer comes from what the first found.
        for (NavNode n : blocked) EXPECT_EQ(nav.retest(n, kClearance), !blockedAt(nav.nodePosition(n))) << n;
        if (engine.scene().find("Wall")) engine.scene().destroy(*engine.scene().find("Wall"));
        engine.frame(1.0 / 60.0);
        nav.scan(kClearance);
    }
}
