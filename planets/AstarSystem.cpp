/*
 * Lays a node graph over the level's planets and closes the nodes near obstacles. setup builds the
 * graph at once, but the obstacle scan waits for a timer run by update and then fills
 * disabledNodes. refreshNodes starts a second timer, after which just those nodes are tested
 * again, so a refresh has nothing to do before the first scan.
 */
#include "planets/AstarSystem.h"

#include <algorithm>

#include "level/LevelManager.h"
#include "planets/Magnet.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/log.h"
#include "platform/nav/navigation.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"

namespace {

constexpr float kScanDelay = 0.35f;
constexpr float kRefreshDelay = 0.1f;
constexpr uint32_t kObstacleMask = vk::layers::mask(vk::layers::kObstacles);

}  // namespace

vk::Navigation& AstarSystem::graph() { return vk::Navigation::of(gameObject().scene()); }

void AstarSystem::setup() {
    buildGraph();
    setupPending = true;
    delayTimer = 0.0f;
}

void AstarSystem::buildGraph() {
    vk::Navigation& nav = graph();
    // An existing graph is kept, so calling setup again does not lay the planets twice.
    if (nav.hasGraph()) return;
    LevelManager* m = LevelManager::instance.get();
    if (!m) return;
    vk::NavPlanetSettings settings;
    settings.spacing = kNodeSpacing;
    settings.height = kNodeHeight;
    for (const vk::Ref<Magnet>& ref : m->magnetsOnLevel) {
        Magnet* magnet = ref.get();
        if (!magnet) continue;
        // The planet's ground is its solid sphere (the trigger round it is a child).
        vk::SphereCollider* ground = nullptr;
        for (vk::SphereCollider* s : magnet->gameObject().getComponents<vk::SphereCollider>())
            if (!s->isTrigger()) ground = s;
        if (!ground) {
            vk::log::warn("AstarSystem: planet {} has no ground sphere, no paths on it", magnet->gameObject().name);
            continue;
        }
        // The world radius takes the largest axis, and abs keeps a mirrored scale from making it
        // negative. A radius of 0.5 at scale 15 gives 7.5.
        vk::Vec3 scale = glm::abs(ground->transform().lossyScale());
        float radius = ground->radius() * std::max({scale.x, scale.y, scale.z});
        nav.addPlanet(ground->transform().position(), radius, settings);
    }
}

// The argument is ignored in favour of kRefreshDelay. Each call restarts the timer, so a burst of
// calls ends in one refresh 0.1 s after the last.
void AstarSystem::refreshNodes(float /*delay*/) {
    refreshPending = true;
    refreshTimer = 0.0f;
}

void AstarSystem::update() {
    const float dt = vk::Time::deltaTime();
    if (setupPending) {
        delayTimer += dt;
        if (delayTimer >= kScanDelay) {
            setupPending = false;
            scanNodes();
        }
    }
    if (refreshPending) {
        refreshTimer += dt;
        if (refreshTimer >= kRefreshDelay) {
            refreshPending = false;
            refresh();
        }
    }
}

void AstarSystem::fixedUpdate() {
    // Schedules a scan when a graph exists but none has succeeded yet, and leaves a scan already
    // waiting alone.
    if (isSetup || setupPending) return;
    if (!graph().hasGraph()) return;
    setupPending = true;
    delayTimer = 0.0f;
}

void AstarSystem::scanNodes() {
    vk::Navigation& nav = graph();
    // An empty graph leaves isSetup false, so fixedUpdate can try again later.
    isSetup = nav.nodeCount() > 0;
    disabledNodes.clear();
    // Every node against the obstacle layer; the service looks only near the
    // obstacles, which gives the same flags as testing node by node.
    nav.scan(kClearance, kObstacleMask, &disabledNodes);
}

void AstarSystem::refresh() {
    vk::Navigation& nav = graph();
    // Nodes that reopen stay in the list and are skipped by the isWalkable test on later passes.
    for (vk::NavNode n : disabledNodes)
        if (nav.graph().valid(n) && !nav.isWalkable(n)) nav.retest(n, kClearance, kObstacleMask);
}
