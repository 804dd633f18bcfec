// Enemies' path finding on a planet, through the level's navigation: the
// AstarSystem lays the graph over the planet and closes the nodes round an
// obstacle; an agent's AstarAI asks for paths and hands the path points to
// its character. A small walker stands in for the character's steering
// (which is not under test here): it walks the agent along the surface
// towards the character's path point.
#include <cmath>
#include <vector>

#include "characters/PlayerCharacter.h"
#include "combat/ObstacleHitbox.h"
#include "game/planet_world.h"
#include "planets/AstarAI.h"
#include "planets/AstarSystem.h"
#include "platform/core/time.h"
#include "platform/nav/navigation.h"
#include "platform/nav/seeker.h"

using namespace planet_world;

namespace {

// Runs path finding on one planet at the origin, frame by frame, and checks both the graph and the
// walked route. The fixture creates the navigation system; the tests then place walls, call
// setup() and wait for its delayed scan before they create an agent. From there the AI sets the
// character's path point, and Walker moves the object towards it and records a trail that the
// tests measure. The looped tests share one system, so they clear the objects, the graph and
// isSetup between cases.
constexpr float kWalk = 1.6f;  // a soldier's walking speed

// Walks its object over the planet's surface towards the character's path point.
class Walker : public vk::Component {
public:
    vk::Ref<PlayerCharacter> character;
    std::vector<vk::Vec3> trail;

    void fixedUpdate() override {
        PlayerCharacter* c = character.get();
        if (!c || !c->isFollowingPath) return;
        vk::Vec3 pos = transform().position();
        vk::Vec3 to = c->pathPosition - pos;
        vk::Vec3 up = glm::normalize(pos);
        // Drops the part of the direction that points up or down, so a path point at another
        // height than the ball does not shorten or tilt the step.
        to -= up * glm::dot(to, up);
        float len = glm::length(to);
        float step = kWalk * vk::Time::deltaTime();
        // The step is capped at the remaining distance so the walker cannot overshoot and jitter,
        // and the threshold avoids dividing by a length of zero.
        if (len > 1e-4f) pos += to / len * std::min(step, len);
        // A straight step along the tangent leaves the sphere slightly, so the position is pulled
        // back to radius 7.5 + 0.25 = 7.75.
        pos = glm::normalize(pos) * (kPlanetRadius + kBallRadius);
        transform().setPosition(pos);
        trail.push_back(pos);
    }
};

vk::Vec3 onGround(const vk::Vec3& dir) { return glm::normalize(dir) * (kPlanetRadius + kBallRadius); }

class NavigationWorld : public PlanetWorld {
protected:
    void SetUp() override {
        PlanetWorld::SetUp();
        // The planet must stay at the origin: Walker, onGround and offLine take a normalized
        // position as the up direction.
        addPlanet(vk::Vec3(0.0f));
        system = scene().createObject("Navigation").addComponent<AstarSystem>();
        level->aiSystem = system;
    }

    // A wall of the obstacle layer across the way from the top towards +z.
    vk::GameObject& wall(float length) {
        vk::Vec3 up = glm::normalize(vk::Vec3(0, 1, 0.5f));
        vk::GameObject& g = scene().createObject("Wall");
        g.setLayer(vk::layers::kObstacles);
        // The box is 1 high, so a centre 0.5 above the surface puts its base on the ground.
        g.transform().setPosition(up * (kPlanetRadius + 0.5f));
        // Forward is the tangent towards +z, so the thin 0.4 side lies along the way and the
        // length runs along x, across it.
        g.transform().setRotation(vk::math::lookRotation(glm::cross(vk::Vec3(1, 0, 0), up), up));
        g.addComponent<vk::BoxCollider>()->setSize(vk::Vec3(length, 1.0f, 0.4f));
        auto* hitbox = g.addComponent<ObstacleHitbox>();
        hitbox->isDestructable = true;
        return g;
    }

    struct Agent {
        vk::GameObject* root;
        PlayerCharacter* character;
        AstarAI* ai;
        Walker* walker;
    };
    Agent agent(const vk::Vec3& dir) {
        Agent a;
        vk::GameObject& g = scene().createObject("Agent");
        g.transform().setPosition(onGround(dir));
        a.root = &g;
        a.character = g.addComponent<PlayerCharacter>();
        a.character->isPlayer = false;
        a.ai = g.addComponent<AstarAI>();
        a.ai->playerCharacter = a.character;
        a.ai->repathRate = 0.5f;
        a.ai->nextWaypointDistance = 0.4f;
        a.walker = g.addComponent<Walker>();
        a.walker->character = a.character;
        // Setup() comes after the character and the path settings are filled in.
        a.ai->Setup();
        return a;
    }

    vk::Transform& target(const vk::Vec3& dir) {
        vk::GameObject& g = scene().createObject("Target");
        g.transform().setPosition(onGround(dir));
        return g.transform();
    }

    // Rounds up, so a part of a frame is run as a whole one.
    void seconds(float s) { frames(static_cast<int>(std::ceil(s / kFrame))); }

    bool touchesObstacle(const vk::Vec3& p) {
        vk::QueryFilter f;
        f.layerMask = vk::layers::mask(vk::layers::kObstacles);
        // The walker cuts corners by up to the path point distance, as a
        // soldier does; the ball's physics would slide it along the wall.
        return world.checkSphere(p, 0.1f, f);
    }
    // Sums the straight pieces between neighbouring points; fewer than two points give 0.
    static float length(const std::vector<vk::Vec3>& pts) {
        float l = 0.0f;
        for (size_t i = 1; i < pts.size(); ++i) l += glm::distance(pts[i - 1], pts[i]);
        return l;
    }
    // Distance of p from the great circle through a and b: the sine of its angle to that plane,
    // times 7.75. The directions of a and b must not be parallel, or the plane has no normal.
    static float offLine(const vk::Vec3& p, const vk::Vec3& a, const vk::Vec3& b) {
        vk::Vec3 n = glm::normalize(glm::cross(glm::normalize(a), glm::normalize(b)));
        return std::abs(glm::dot(glm::normalize(p), n)) * (kPlanetRadius + kBallRadius);
    }

    AstarSystem* system = nullptr;
};

}  // namespace

TEST_F(NavigationWorld, SetUpLaysTheGraphAndClosesNodesRoundObstacles) {
    wall(2.0f);
    system->setup();
    vk::Navigation& nav = system->graph();
    ASSERT_TRUE(nav.hasGraph());
    EXPECT_FALSE(system->isSetup);
    seconds(0.3f);
    EXPECT_FALSE(system->isSetup);  // the scan waits 0.35 s
    seconds(0.1f);
    ASSERT_TRUE(system->isSetup);
    EXPECT_FALSE(system->disabledNodes.empty());
    for (vk::NavNode n : system->disabledNodes) EXPECT_FALSE(nav.isWalkable(n));
    // The same direction as the wall's centre, so this node lies under the wall.
    vk::NavNode under = nav.nearestNode(onGround(vk::Vec3(0, 1, 0.5f)));
    EXPECT_FALSE(nav.isWalkable(under));
    EXPECT_NEAR(glm::length(nav.nodePosition(under)), kPlanetRadius + AstarSystem::kNodeHeight, 1e-3f);
}

TEST_F(NavigationWorld, AgentWalksRoundAnObstacle) {
    struct Case {
        const char* name;
        float wallLength;
    };
    const Case cases[] = {{"short wall", 1.5f}, {"long wall", 3.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vk::GameObject& w = wall(c.wallLength);
        system->setup();
        seconds(0.4f);
        ASSERT_TRUE(system->isSetup);
        Agent a = agent(vk::Vec3(0, 1, 0));
        vk::Transform& goal = target(vk::Vec3(0, 1, 1));
        a.ai->beginPath(&goal, false);
        EXPECT_TRUE(a.character->isFollowingPath);
        // 8 s at 1.6 is 12.8 units of walking, while the direct arc of 45 degrees is about 6.1,
        // which leaves ample room for the detour.
        seconds(8.0f);
        ASSERT_FALSE(a.walker->trail.empty());
        EXPECT_LT(glm::distance(a.root->transform().position(), goal.position()), 0.5f);
        for (const vk::Vec3& p : a.walker->trail) ASSERT_FALSE(touchesObstacle(p)) << p.x << "," << p.y << "," << p.z;
        // This is the chord, about 5.93. The direct arc is about 6.09, so the 0.3 margin below is
        // more than the curve alone could add.
        float straight = glm::distance(onGround(vk::Vec3(0, 1, 0)), goal.position());
        EXPECT_GT(length(a.walker->trail), straight + 0.3f);
        scene().destroy(*a.root);
        scene().destroy(w);
        scene().destroy(goal.gameObject());
        frames(2);
        system->graph().clearGraph();
        // Otherwise the next case's isSetup check could pass on the flag left by this one.
        system->isSetup = false;
    }
}

TEST_F(NavigationWorld, RePathAfterTheObstacleGoesStraight) {
    struct Case {
        const char* name;
        bool destroy;
    };
    const Case cases[] = {{"obstacle destroyed", true}, {"obstacle stays", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vk::GameObject& w = wall(3.0f);
        system->setup();
        seconds(0.4f);
        // Start, wall centre and goal all have x = 0, so the direct route runs through the middle
        // of the wall.
        Agent a = agent(vk::Vec3(0, 1, -0.3f));
        vk::Transform& goal = target(vk::Vec3(0, 1, 1.2f));
        a.ai->beginPath(&goal, false);
        seconds(0.3f);
        ASSERT_TRUE(a.ai->path);
        if (c.destroy) {
            scene().destroy(w);
            system->refreshNodes(0.1f);
        }
        // One second after beginPath the agent has walked at most 1.6 of the roughly 5.9 units to
        // the wall, so the new path still has the wall's place ahead of it.
        seconds(0.7f);  // the refresh (0.1 s) and the next re-path (0.5 s)
        ASSERT_TRUE(a.ai->path);
        const vk::NavPath& p = *a.ai->path;
        ASSERT_FALSE(p.error);
        vk::Vec3 from = p.vectorPath.front(), to = p.vectorPath.back();
        // Arc length, angle times radius. The clamp keeps rounding from pushing the dot product
        // past 1, where acos gives NaN.
        float straight = (kPlanetRadius + kBallRadius) *
                         std::acos(glm::clamp(glm::dot(glm::normalize(from), glm::normalize(to)), -1.0f, 1.0f));
        float worst = 0.0f;
        for (const vk::Vec3& q : p.vectorPath) worst = std::max(worst, offLine(q, from, to));
        if (c.destroy) {
            EXPECT_LT(worst, 0.2f);
            EXPECT_LT(length(p.vectorPath), straight * 1.02f + 0.05f);
            for (vk::NavNode n : system->disabledNodes) EXPECT_TRUE(system->graph().isWalkable(n));
        } else {
            // The wall reaches 1.5 to either side of the line, so a path round it must leave the
            // line clearly.
            EXPECT_GT(worst, 0.5f);
            EXPECT_GT(length(p.vectorPath), straight + 0.3f);
        }
        // In the other case the wall was already destroyed above, and its reference must not be
        // used again.
        if (!c.destroy) scene().destroy(w);
        scene().destroy(*a.root);
        scene().destroy(goal.gameObject());
        frames(2);
        system->graph().clearGraph();
        system->isSetup = false;
    }
}

TEST_F(NavigationWorld, SideStepPointIsDroppedAfterItsTime) {
    system->setup();
    seconds(0.4f);
    Agent a = agent(vk::Vec3(0, 1, 0));
    a.ai->beginPathVector(onGround(vk::Vec3(0.1f, 1, 0.1f)));
    EXPECT_TRUE(a.ai->isFollowingVector);
    EXPECT_FALSE(a.ai->targetPosition);
    EXPECT_TRUE(a.character->isFollowingPath);
    seconds(0.2f);
    EXPECT_TRUE(a.ai->isFollowingVector);
    ASSERT_TRUE(a.ai->path);
    EXPECT_FALSE(a.ai->path->error);
    // Set by hand, so the check below shows that dropping the point clears this flag too.
    a.character->isAvoidingObstacle = true;
    seconds(0.3f);
    EXPECT_FALSE(a.ai->isFollowingVector);
    EXPECT_FALSE(a.character->isAvoidingObstacle);
}
