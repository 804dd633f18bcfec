// A request asked again on an unchanged graph gets the answer kept from the
// search before: the same chain, the same way and the same expansions, and
// the frames charge the same work, so that a request queued behind it is
// answered in the very frame it was the first time. A changed graph, or
// another start or goal node, searches afresh.
#include "platform/nav_fixture.h"

using namespace nav_test;

namespace {

struct Trip {
    Vec3 from;
    Vec3 to;
};

// What one round of queued requests gave: every path, the frame each came
// in, and the expansions charged frame by frame.
struct Round {
    std::vector<NavPathPtr> paths;
    // Index of the frame whose tick gave the answer, matching the index into charged; -1 stays
    // where no answer came.
    std::vector<int> answeredAt;
    std::vector<int> charged;
};

}  // namespace

// Each case plays its trips twice on the fixture's one planet, changing nothing, one node or one
// start in between. The second round is then judged twice: by how far the count of reused answers
// rose, and by comparing its Round with the first.
TEST_F(NavPlanetTest, AnswerAskedAgainIsKeptAndChargedAsTheSearch) {
    enum class Between { Nothing, BlockTheWay, OtherStart };
    struct Case {
        const char* name;
        int budget;
        std::vector<Trip> trips;
        Between between;
        uint64_t reused;  // requests of the second round answered from kept answers
    };
    const Vec3 a = at(Vec3(0, 1, 0)), b = at(Vec3(1, 0.2f, 0.3f)), c = at(Vec3(-0.4f, 0.3f, 1)), d = at(Vec3(0.2f, -1, 0.1f));
    // The last column follows from what changed: with nothing changed every trip is reused, a
    // blocked node spoils the only trip, and a new start for the first of two trips leaves one.
    const Case cases[] = {
        {"two trips, default budget", Navigation::kDefaultBudget, {{a, b}, {c, d}}, Between::Nothing, 2},
        {"spread over many frames", 40, {{a, b}, {c, d}, {b, c}}, Between::Nothing, 3},
        {"one expansion a frame", 1, {{a, at(Vec3(0.03f, 1, 0.02f))}, {c, d}}, Between::Nothing, 2},
        {"a node of the way blocked in between", Navigation::kDefaultBudget, {{a, b}}, Between::BlockTheWay, 0},
        {"another start", Navigation::kDefaultBudget, {{a, b}, {c, d}}, Between::OtherStart, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        nav.setBudget(k.budget);
        auto play = [&](const std::vector<Trip>& trips) {
            Round r;
            r.paths.resize(trips.size());
            r.answeredAt.assign(trips.size(), -1);
            int frame = 0;
            for (size_t i = 0; i < trips.size(); ++i)
                nav.request(trips[i].from, trips[i].to, [&r, &frame, i](const NavPathPtr& p) {
                    // A deep copy, so the first round's nodes and points stay as they were for the
                    // later comparisons, whatever becomes of the object handed to the callback.
                    r.paths[i] = std::make_shared<NavPath>(*p);
                    r.answeredAt[i] = frame;
                });
            // The cap ends a round whose queue never drains; a trip left unanswered keeps its null
            // path and fails the checks below.
            while (nav.queued() > 0 && frame < 20000) {
                engine.frame(1.0 / 60.0);
                r.charged.push_back(nav.expansionsLastTick());
                ++frame;
            }
            return r;
        };
        const Round first = play(k.trips);
        for (const NavPathPtr& p : first.paths) {
            ASSERT_TRUE(p);
            ASSERT_FALSE(p->error) << p->errorLog;
        }
        std::vector<Trip> again = k.trips;
        if (k.between == Between::BlockTheWay) {
            // The middle of the chain, so that the block falls between the ends: of 9 nodes, index
            // 4.
            const std::vector<NavNode>& way = first.paths[0]->nodes;
            nav.setWalkable(way[way.size() / 2], false);
        }
        // About 8 degrees away from a, far enough for another start node, which the check on the
        // front nodes confirms.
        if (k.between == Between::OtherStart) again[0].from = at(Vec3(0.1f, 1, -0.1f));
        // Read after the first round, because the count runs on through the cases and that round
        // may itself reuse answers of an earlier case.
        const uint64_t reusedBefore = nav.answersReused();
        const Round second = play(again);
        EXPECT_EQ(nav.answersReused() - reusedBefore, k.reused);
        ASSERT_EQ(second.paths.size(), first.paths.size());
        for (size_t i = 0; i < first.paths.size(); ++i) {
            ASSERT_TRUE(second.paths[i]);
            EXPECT_FALSE(second.paths[i]->error) << second.paths[i]->errorLog;
        }
        if (k.between == Between::Nothing) {
            // Comparing whole vectors also demands the same number of frames, not just the same
            // total.
            EXPECT_EQ(second.charged, first.charged);
            EXPECT_EQ(second.answeredAt, first.answeredAt);
            for (size_t i = 0; i < first.paths.size(); ++i) {
                EXPECT_EQ(second.paths[i]->nodes, first.paths[i]->nodes) << i;
                EXPECT_EQ(second.paths[i]->vectorPath, first.paths[i]->vectorPath) << i;
                EXPECT_EQ(second.paths[i]->expansions, first.paths[i]->expansions) << i;
                EXPECT_EQ(second.paths[i]->startPoint, again[i].from) << i;
                EXPECT_EQ(second.paths[i]->endPoint, again[i].to) << i;
            }
        }
        if (k.between == Between::BlockTheWay) {
            const std::vector<NavNode>& way = first.paths[0]->nodes;
            const NavNode blocked = way[way.size() / 2];
            for (NavNode n : second.paths[0]->nodes) EXPECT_NE(n, blocked) << "the kept way went through a blocked node";
            // The planet is shared by the cases, so the node must be open again before the next
            // one.
            nav.setWalkable(blocked, true);
        }
        if (k.between == Between::OtherStart) {
            EXPECT_NE(second.paths[0]->nodes.front(), first.paths[0]->nodes.front());
            EXPECT_EQ(second.paths[1]->nodes, first.paths[1]->nodes);
        }
        nav.setBudget(Navigation::kDefaultBudget);
    }
}

TEST_F(NavPlanetTest, KeptAnswerGoesWithTheGraph) {
    const Vec3 from = at(Vec3(0, 1, 0)), to = at(Vec3(1, 0.2f, 0.3f));
    Heard before = path(from, to);
    ASSERT_TRUE(before.path && !before.path->error);
    // Kept by value to compare node numbers across the rebuild.
    const std::vector<NavNode> nodes = before.path->nodes;
    nav.clearGraph();
    Heard none = path(from, to);
    ASSERT_TRUE(none.path);
    EXPECT_TRUE(none.path->error) << "a kept answer outlived its graph";
    // The same centre, radius and settings must give the same numbering, or the final comparison
    // of nodes fails.
    NavPlanetSettings s;
    s.spacing = 0.15f;
    s.height = kHeight;
    nav.addPlanet(Vec3(0.0f), kRadius, s);
    // Read after the failed request, so only the request on the rebuilt graph can move the count.
    const uint64_t reused = nav.answersReused();
    Heard after = path(from, to);
    ASSERT_TRUE(after.path && !after.path->error);
    EXPECT_EQ(nav.answersReused(), reused) << "a rebuilt graph is searched afresh";
    EXPECT_EQ(after.path->nodes, nodes);
}
