// 50 agents re-pathing on a planet of the standard radius with obstacles:
// each asks for a new path (to a point elsewhere on the planet) as soon as
// its last one came back, so the service always has the whole crowd queued.
// One iteration is one frame pass of the navigation service; its time is
// what path finding adds to a frame, bounded by the expansion budget.
// Counters: paths answered and nodes expanded per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/nav/navigation.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"
#include "platform/random.h"

namespace {

using namespace vk;

constexpr float kRadius = 7.5f;
constexpr float kHeight = 0.25f;
constexpr int kAgents = 50;
constexpr int kObstacles = 40;

Vec3 onGround(const Vec3& dir) { return glm::normalize(dir) * (kRadius + kHeight); }

void NavRepath(benchmark::State& state) {
    Engine engine;
    PhysicsWorld::current();
    Navigation& nav = Navigation::current();
    nav.setBudget(static_cast<int>(state.range(0)));
    NavPlanetSettings s;
    s.height = kHeight;
    nav.addPlanet(Vec3(0.0f), kRadius, s);
    Random::seed(7);
    for (int i = 0; i < kObstacles; ++i) {
        Vec3 up = Random::onUnitSphere();
        GameObject& g = engine.scene().createObject("Obstacle");
        g.setLayer(layers::kObstacles);
        g.transform().setPosition(up * (kRadius + 0.5f));
        g.transform().setRotation(math::fromToRotation(math::kUp, up));
        g.addComponent<BoxCollider>()->setSize(Vec3(Random::range(0.5f, 2.5f), 1.0f, Random::range(0.3f, 1.0f)));
    }
    nav.scan(0.3f);

    std::vector<Vec3> at(kAgents);
    std::vector<bool> waiting(kAgents, false);
    long answered = 0;
    for (int i = 0; i < kAgents; ++i) at[static_cast<size_t>(i)] = onGround(Random::onUnitSphere());
    auto ask = [&](int i) {
        waiting[static_cast<size_t>(i)] = true;
        // Chasing someone a few units off, as enemies do.
        Vec3 to = onGround(at[static_cast<size_t>(i)] + Random::insideUnitSphere() * 6.0f);
        nav.request(at[static_cast<size_t>(i)], to, [&, i](const NavPathPtr& p) {
            waiting[static_cast<size_t>(i)] = false;
            ++answered;
            if (!p->error && p->vectorPath.size() > 2) at[static_cast<size_t>(i)] = p->vectorPath[2];
        });
    };
    long expanded = 0;
    for (auto _ : state) {
        for (int i = 0; i < kAgents; ++i)
            if (!waiting[static_cast<size_t>(i)]) ask(i);
        nav.tick();
        expanded += nav.expansionsLastTick();
    }
    state.counters["paths/frame"] = benchmark::Counter(static_cast<double>(answered) / state.iterations());
    state.counters["expansions/frame"] = benchmark::Counter(static_cast<double>(expanded) / state.iterations());
}

}  // namespace

BENCHMARK(NavRepath)->Arg(1000)->Arg(Navigation::kDefaultBudget)->Arg(10000)->Unit(benchmark::kMicrosecond);
